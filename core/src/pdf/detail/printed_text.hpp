#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font_metrics.hpp"

namespace ledrimo::pdf::detail {

// One character of a text as a standard font prints it.
struct PrintedCharacter {
  std::string_view utf8;  // the character as given (an invalid byte stands alone)
  uint8_t byte;           // its WinAnsiEncoding byte, or '?' when the font cannot show it
  bool printable;
};

// The code point of one character (as splitCharacters gives it), or nothing
// when its bytes are not a well-formed UTF-8 sequence (overlong forms and
// surrogates included).
std::optional<char32_t> decodeCharacter(std::string_view character);

// The characters of a UTF-8 text as they are printed in a font.
std::vector<PrintedCharacter> printedCharacters(std::string_view utf8, const FontMetrics& metrics);

// How an unprintable character is reported: itself, or U+FFFD for bytes that
// are not UTF-8 (so the report is always valid UTF-8).
std::string reportedCharacter(const PrintedCharacter& character);

// The width of each character in thousandths of the font size: its advance
// plus, with Kerning::With, the kerning with the character before it.
enum class Kerning { Without, With };
std::vector<int> characterWidths(const std::vector<PrintedCharacter>& characters,
                                 const FontMetrics& metrics, Kerning kerning);

}  // namespace ledrimo::pdf::detail
