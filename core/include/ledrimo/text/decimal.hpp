#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledrimo {

// The shortest decimal text that reads back as the same number, in plain
// notation without an exponent: 0.29 → "0.29", 1234567.5 → "1234567.5",
// 100 → "100", 1e21 → "1000000000000000000000". Independent of the C locale.
// Not-a-number and infinities give "NaN", "Infinity" and "-Infinity".
std::string shortestDecimalText(double value);

// The number a decimal text reads as, with "." as its point whatever the C
// locale: an optional sign, digits with at most one point (".5" and "5."
// included) and an optional exponent ("1e3", "2.5E-2"). Nothing for any other
// text, blanks included, or for a number beyond a double's range.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace ledrimo
