#pragma once

#include <string>
#include <string_view>

namespace ledrimo {

// The text in lower case, for searching and matching. Covers ASCII, Latin-1,
// Latin Extended-A, Latin Extended Additional, basic Greek and Cyrillic, the
// Ohm, Kelvin and Angstrom signs, and full-width Latin letters; capitals of
// other scripts stay as they are (the register's own scripts, Sinhala and
// Tamil, have no case). Σ always becomes σ, never the final ς. Bytes that are
// not UTF-8 pass through unchanged.
std::string lowerCaseText(std::string_view text);
void appendLowerCase(std::string& out, std::string_view text);

// A dictionary-like, case-insensitive-first order for the register's sorting:
// first by letters with case and accents folded away ("ā" and "A" count as
// "a", "ß" as "ss"; blanks, then punctuation and symbols, then digits, then
// letters, then every other character by code point), then unaccented before
// accented, then lower case before upper case, then byte order. For
// YYYY-MM-DD texts it is date order.
// Returns a negative number, zero (only for equal texts) or a positive number.
int compareCollated(std::string_view a, std::string_view b);

// The first level of that order as bytes: comparing two keys byte by byte
// gives the first level's verdict, so sorting compares keys and calls
// compareCollated only for texts whose keys are equal.
std::string collationKey(std::string_view text);

}  // namespace ledrimo
