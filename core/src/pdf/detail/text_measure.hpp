#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "printed_text.hpp"

namespace ledrimo::pdf::detail {

// A piece of a text that is never cut when lines are split: a character in
// a standard font, a shaped cluster in an embedded one (cutting inside a
// conjunct would print something else). Widths are in thousandths of the
// font size; with Kerning::With a standard font's piece includes the kerning
// with the character before it in the same run.
struct TextPiece {
  std::string_view text;
  double width;
};
std::vector<TextPiece> textPieces(std::string_view utf8, Font font, Kerning kerning);

// The advance of a text as text() draws it, in thousandths of the font size.
double drawnAdvance(std::string_view utf8, Font font);

// The advance of the common text of printable ASCII characters that the
// standard font has all of (one run, each byte a character and its own
// WinAnsi byte), with the kerning between them when asked (as textPieces
// sums it), measured without cutting it into characters; nothing for any
// other text.
std::optional<double> plainAdvance(std::string_view utf8, const FontMetrics& metrics,
                                   Kerning kerning = Kerning::Without);

}  // namespace ledrimo::pdf::detail
