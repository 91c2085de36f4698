/*
 * Turns a web-view request path into a lookup key for the asset table. Percent-escapes are first
 * decoded to raw bytes, then the bytes are made valid UTF-8. assetKeyForRequest trims the slashes
 * and falls back to the index document.
 */
#include "ledrimo/host/asset_request.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::host {
namespace {

std::optional<int> hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string percentDecodeBytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // "i + 2 < size" makes sure both hex digits exist, so a trailing "%4" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hexValue(text[i + 1]);
      const auto low = hexValue(text[i + 2]);
      if (high && low) {
        // For example, "%4a" gives 4*16+10 = 74, the byte 'J'.
        bytes.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return bytes;
}

}  // namespace

std::string percentDecodeUtf8(std::string_view text) {
  return toValidUtf8(percentDecodeBytes(text));
}

std::string assetKeyForRequest(std::string_view requestPath) {
  // The query is cut before decoding, so an encoded "%3F" stays part of the name.
  const size_t query = requestPath.find('?');
  std::string path = percentDecodeUtf8(requestPath.substr(0, query));
  // Only one slash is trimmed at each end: "/docs/" becomes "/docs", and "//" becomes "/" and then
  // empty, which gives "/index.html".
  if (path.ends_with('/')) path.pop_back();
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";
  return "/" + path;
}

}  // namespace ledrimo::host
