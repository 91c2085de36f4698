#pragma once

#include <string_view>
#include <vector>

namespace ledrimo {

// Removes leading and trailing white space, Unicode spaces included (the same
// set that a browser's String.prototype.trim removes).
std::string_view trimWhitespace(std::string_view text);
std::string_view trimLeadingWhitespace(std::string_view text);
std::string_view trimTrailingWhitespace(std::string_view text);

// True when the text is empty or holds only white space.
bool isBlank(std::string_view text);

// Splits UTF-8 text into its characters (code points). A byte that does not
// start a valid sequence stands alone, so no input is ever lost.
std::vector<std::string_view> splitCharacters(std::string_view text);

}  // namespace ledrimo
