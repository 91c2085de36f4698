/*
 * Maps UTF-8 text onto the single WinAnsi bytes a standard font can print, and measures them. Each
 * user-visible character becomes one PrintedCharacter. A character with no WinAnsi byte, or no
 * glyph in the metrics, prints as '?' and is flagged as not printed. characterWidths then gives
 * one width per character, with any kerning added to the second character of each pair.
 */
#include "detail/printed_text.hpp"

#include <optional>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::pdf::detail {

// Succeeds only when the whole text is one well-formed code point. Extra bytes after it give
// nothing.
std::optional<char32_t> decodeCharacter(std::string_view character) {
  if (character.empty()) return std::nullopt;
  const Utf8Character decoded = decodeUtf8At(character, 0);
  if (!decoded.valid || decoded.length != character.size()) return std::nullopt;
  return decoded.codePoint;
}

std::vector<PrintedCharacter> printedCharacters(std::string_view utf8, const FontMetrics& metrics) {
  std::vector<PrintedCharacter> printed;
  printed.reserve(utf8.size());
  for (const std::string_view character : splitCharacters(utf8)) {
    const std::optional<char32_t> codePoint = decodeCharacter(character);
    const std::optional<uint8_t> byte = codePoint ? winAnsiByte(*codePoint) : std::nullopt;
    // The width table doubles as a glyph check, since kNoGlyph marks bytes the font cannot draw.
    if (byte && metrics.widths[*byte] != kNoGlyph) {
      printed.push_back({character, *byte, true});
    } else {
      // The original text is kept so the substitution can be reported.
      printed.push_back({character, static_cast<uint8_t>('?'), false});
    }
  }
  return printed;
}

std::string reportedCharacter(const PrintedCharacter& character) {
  // Text that does not decode is reported as a fixed fallback rather than as its raw bytes.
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
      // Putting the pair kerning on the later character lets the widths sum to the run's kerned
      // advance.
      width += kerningBetween(metrics, characters[i - 1].byte, characters[i].byte);
    }
    widths.push_back(width);
  }
  return widths;
}

}  // namespace ledrimo::pdf::detail
