#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "font_metrics.hpp"

namespace ledrimo::pdf::detail {

// Splits a text into lines no wider than maxWidthMm, where one thousandth of
// the font size measures mmPerUnit. Lines break at line feeds (an optional
// carriage return before them is dropped); words, cut at every single space,
// fill lines greedily; a word wider than a whole line is cut between
// characters (between shaped clusters in an embedded font). Words measure
// their advance widths plus kerning inside the word.
std::vector<std::string> splitIntoLines(std::string_view utf8, Font font, double mmPerUnit,
                                        double maxWidthMm);

// The text cut at line feeds only, carriage returns before them dropped.
std::vector<std::string_view> splitAtLineBreaks(std::string_view utf8);

}  // namespace ledrimo::pdf::detail
