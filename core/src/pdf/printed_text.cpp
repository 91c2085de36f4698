#include "detail/printed_text.hpp"

#include <optional>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::pdf::detail {

std::optional<char32_t> decodeCharacter(std::string_view character) {
  if (character.empty()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(character[0]);
  if (lead < 0x80) return character.size() == 1 ? std::optional<char32_t>(lead) : std::nullopt;
  size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (character.size() != length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(character[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF) return std::nullopt;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
  return codePoint;
}

std::vector<PrintedCharacter> printedCharacters(std::string_view utf8, const FontMetrics& metrics) {
  std::vector<PrintedCharacter> printed;
  printed.reserve(utf8.size());
  for (const std::string_view character : splitCharacters(utf8)) {
    const std::optional<char32_t> codePoint = decodeCharacter(character);
    const std::optional<uint8_t> byte = codePoint ? winAnsiByte(*codePoint) : std::nullopt;
    if (byte && metrics.widths[*byte] != kNoGlyph) {
      printed.push_back({character, *byte, true});
    } else {
      printed.push_back({character, static_cast<uint8_t>('?'), false});
    }
  }
  return printed;
}

std::string reportedCharacter(const PrintedCharacter& character) {
  if (decodeCharacter(character.utf8)) return std::string(character.utf8);
  return "\xEF\xBF\xBD";
}

std::vector<int> characterWidths(const std::vector<PrintedCharacter>& characters,
                                 const FontMetrics& metrics, Kerning kerning) {
  std::vector<int> widths;
  widths.reserve(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    int width = metrics.widths[characters[i].byte];
    if (kerning == Kerning::With && i > 0) {
      width += kerningBetween(metrics, characters[i - 1].byte, characters[i].byte);
    }
    widths.push_back(width);
  }
  return widths;
}

}  // namespace ledrimo::pdf::detail
