#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledrimo {

// An amount of money rounded to whole cents, kept exactly: the rupees as a
// text of decimal digits, so that no size of amount loses a digit. The figures
// and the words of a cheque are both made from this one value, so they always
// state the same amount.
struct CentAmount {
  bool negative = false;
  std::string rupees = "0";  // digits without leading zeros
  int cents = 0;             // 0 to 99

  bool isZero() const { return rupees == "0" && cents == 0; }
  bool operator==(const CentAmount&) const = default;
};

// The amount rounded to two decimals, halves away from zero, taken from the
// shortest decimal text of the number (what the user typed). Nothing for
// not-a-number and infinities.
std::optional<CentAmount> roundToCents(double amount);

// Reads a non-negative decimal text with at most two decimals ("1234567.50",
// "5", "0.5"). Nothing for any other text.
std::optional<CentAmount> parseCentAmount(std::string_view text);

}  // namespace ledrimo
