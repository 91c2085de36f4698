#include "ledrimo/host/asset_request.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace ledrimo::host {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hexValue(text[i + 1]);
      const auto low = hexValue(text[i + 2]);
      if (high && low) {
        bytes.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  return bytes;
}

// The allowed range of the first continuation byte after a lead byte, and
// how many continuation bytes follow; excludes overlong forms, surrogates and
// code points above U+10FFFF, as the UTF-8 definition does.
struct LeadByte {
  size_t continuations;
  uint8_t firstLow;
  uint8_t firstHigh;
};

std::optional<LeadByte> classifyLead(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return LeadByte{1, 0x80, 0xBF};
  if (lead == 0xE0) return LeadByte{2, 0xA0, 0xBF};
  if (lead == 0xED) return LeadByte{2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return LeadByte{2, 0x80, 0xBF};
  if (lead == 0xF0) return LeadByte{3, 0x90, 0xBF};
  if (lead == 0xF4) return LeadByte{3, 0x80, 0x8F};
  if (lead >= 0xF1 && lead <= 0xF3) return LeadByte{3, 0x80, 0xBF};
  return std::nullopt;
}

// Length of the well-formed sequence at pos, or of its longest ill-formed
// prefix (at least one byte) when it is not well formed; the second member
// says which. Replacing each such prefix by one U+FFFD is the practice
// browsers follow.
std::pair<size_t, bool> scanSequence(std::string_view bytes, size_t pos) {
  const auto lead = static_cast<uint8_t>(bytes[pos]);
  if (lead < 0x80) return {1, true};
  const auto kind = classifyLead(lead);
  if (!kind) return {1, false};
  size_t length = 1;
  for (size_t k = 0; k < kind->continuations; ++k) {
    if (pos + length >= bytes.size()) return {length, false};
    const auto next = static_cast<uint8_t>(bytes[pos + length]);
    const uint8_t low = k == 0 ? kind->firstLow : 0x80;
    const uint8_t high = k == 0 ? kind->firstHigh : 0xBF;
    if (next < low || next > high) return {length, false};
    ++length;
  }
  return {length, true};
}

std::string replaceIllFormedUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const auto [length, wellFormed] = scanSequence(bytes, pos);
    if (wellFormed) {
      text.append(bytes.substr(pos, length));
    } else {
      text.append(kReplacementCharacter);
    }
    pos += length;
  }
  return text;
}

}  // namespace

std::string percentDecodeUtf8(std::string_view text) {
  return replaceIllFormedUtf8(percentDecodeBytes(text));
}

std::string assetKeyForRequest(std::string_view requestPath) {
  // The query is cut before decoding, so an encoded "%3F" stays part of the name.
  const size_t query = requestPath.find('?');
  std::string path = percentDecodeUtf8(requestPath.substr(0, query));
  if (path.ends_with('/')) path.pop_back();
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = "index.html";
  return "/" + path;
}

}  // namespace ledrimo::host
