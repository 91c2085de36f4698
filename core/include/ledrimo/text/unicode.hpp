#pragma once

#include <string>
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

// The text with every invalid UTF-8 sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (the WHATWG decoder's rule), so output read
// from outside programs can be shown whatever bytes it holds.
std::string toValidUtf8(std::string_view bytes);

}  // namespace ledrimo
