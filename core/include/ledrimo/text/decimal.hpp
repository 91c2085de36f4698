#pragma once

#include <string>

namespace ledrimo {

// The shortest decimal text that reads back as the same number, in plain
// notation without an exponent: 0.29 → "0.29", 1234567.5 → "1234567.5",
// 100 → "100", 1e21 → "1000000000000000000000". Independent of the C locale.
// Not-a-number and infinities give "NaN", "Infinity" and "-Infinity".
std::string shortestDecimalText(double value);

}  // namespace ledrimo
