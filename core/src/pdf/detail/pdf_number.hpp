#pragma once

#include <string>

namespace ledrimo::pdf::detail {

// Decimal places kept in the file: 0.0001 pt is under a ten-thousandth of a
// millimetre, far below what any printer resolves.
inline constexpr int kPdfNumberDecimals = 4;

// The largest magnitude written. PDF readers take a number without a
// fraction as an integer, and their integers end at 2^31 − 1; in points that
// is some 750 km, so only a caller's error gets near it.
inline constexpr double kLargestPdfNumber = 2147483647;

// A number as PDF content writes it: rounded to kPdfNumberDecimals places,
// trailing zeros and a bare point trimmed, never an exponent, never "-0",
// whatever the C locale. Callers pass finite numbers only; anything else
// gives "0" so that no "nan" or "inf" can reach a file.
std::string pdfNumber(double value);

// The same, appended to out.
void appendPdfNumber(std::string& out, double value);

}  // namespace ledrimo::pdf::detail
