#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ledrimo {

// One character of UTF-8 text as read at a position. A lead byte and the
// continuation bytes it asks for make one character; it is valid when it is
// well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF).
// A byte that starts no such run stands alone, invalid, so no input is lost.
struct Utf8Character {
  char32_t codePoint;  // the first byte when the character is not valid
  size_t length;       // the bytes it spans, at least 1
  bool valid;
};
Utf8Character decodeUtf8At(std::string_view text, size_t pos);

// True when the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

// The white space that a browser's String.prototype.trim removes: ASCII
// blanks, no-break and other Unicode spaces, line and paragraph separators
// and the byte-order mark.
bool isWhiteSpace(char32_t codePoint);

// Removes leading and trailing white space (isWhiteSpace).
std::string_view trimWhitespace(std::string_view text);
std::string_view trimLeadingWhitespace(std::string_view text);
std::string_view trimTrailingWhitespace(std::string_view text);

// True when the text is empty or holds only white space.
bool isBlank(std::string_view text);

// Splits UTF-8 text into its characters as decodeUtf8At reads them.
std::vector<std::string_view> splitCharacters(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (the WHATWG decoder's rule), so output read
// from outside programs can be shown whatever bytes it holds.
std::string toValidUtf8(std::string_view bytes);

}  // namespace ledrimo
