#include "ledrimo/host/content_type.hpp"

#include <array>
#include <string>
#include <utility>

namespace ledrimo::host {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";

// Script must be served with a JavaScript type (module scripts are refused
// otherwise) and WebAssembly with application/wasm (streaming compilation
// requires it).
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypesByExtension{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json; charset=utf-8"},
    {"webmanifest", "application/manifest+json; charset=utf-8"},
    {"txt", "text/plain; charset=utf-8"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"ico", "image/x-icon"},
    {"pdf", "application/pdf"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
}};

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The text after the last "." of the last path part; empty when there is none.
std::string_view extensionOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::string_view contentTypeForPath(std::string_view path) {
  const std::string extension = lowerAscii(extensionOf(path));
  for (const auto& [known, type] : kTypesByExtension) {
    if (extension == known) return type;
  }
  return kOctetStream;
}

}  // namespace ledrimo::host
