#pragma once

#include <string_view>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo::pdf::detail {

// A stretch of a text drawn in one typeface. A stretch no font can draw has
// the standard font as its typeface (it is printed as "?" there).
struct FontRun {
  std::string_view text;
  Typeface typeface;
  bool printable;
};

// The typeface of a standard font.
Typeface standardTypeface(Font font);

// Cuts a text into runs as a browser picks fonts: character clusters (a
// character with the marks, joiners and variation selectors that follow it,
// and what a zero-width joiner binds to it) go to the first typeface that has
// every character of the cluster: the standard font, then its embedded
// fallbacks. Neighbouring clusters of one typeface form one run.
std::vector<FontRun> fontRuns(std::string_view utf8, Font font);

}  // namespace ledrimo::pdf::detail
