#include "ledrimo/text/unicode.hpp"

#include <cstdint>

namespace ledrimo {
namespace {

// Length of the UTF-8 sequence starting at text[pos], and its code point.
// An invalid or cut sequence counts as one byte with no code point.
struct Decoded {
  size_t length;
  char32_t codePoint;
  bool valid;
};

Decoded decodeAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<uint8_t>(text[pos]);
  size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) return {1, lead, true};
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return {1, 0, false};
  }
  if (pos + length > text.size()) return {1, 0, false};
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {1, 0, false};
    cp = (cp << 6) | (next & 0x3F);
  }
  return {length, cp, true};
}

bool isSpaceCodePoint(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

}  // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = decodeAt(text, pos).length;
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

std::string_view trimLeadingWhitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decodeAt(text, begin);
    if (!d.valid || !isSpaceCodePoint(d.codePoint)) break;
    begin += d.length;
  }
  return text.substr(begin);
}

std::string_view trimTrailingWhitespace(std::string_view text) {
  size_t end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const Decoded d = decodeAt(text, pos);
    pos += d.length;
    if (!d.valid || !isSpaceCodePoint(d.codePoint)) end = pos;
  }
  return text.substr(0, end);
}

std::string_view trimWhitespace(std::string_view text) {
  return trimTrailingWhitespace(trimLeadingWhitespace(text));
}

bool isBlank(std::string_view text) { return trimWhitespace(text).empty(); }

}  // namespace ledrimo
