#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ledrimo {

// Whether the two leading year boxes, where the bank pre-printed "20", stay blank.
enum class SkipYear { Off, On };

// Whether payee and amount lines are framed with asterisks.
enum class StarProtection { Off, On };

// The eight date boxes of the leaf: day, day, month, month, year ×4.
using DateBoxes = std::array<std::string, 8>;

// Splits a YYYY-MM-DD date into its eight boxes. A date without year, month
// or day gives eight empty boxes; with SkipYear::On boxes 5 and 6 hold a space.
DateBoxes dateDigitBoxes(std::string_view date, SkipYear skipYear = SkipYear::On);

// The text as it is printed on a protected line: trimmed, then framed with
// "** … **" when protection is on, or stripped of end asterisks when off.
// Blank text gives empty text.
std::string applyStarProtection(std::string_view text,
                                StarProtection protection = StarProtection::On);

// The figures of an amount: two decimals, "," between groups of three,
// "0.00" for no amount or not-a-number.
std::string formatAmount(std::optional<double> amount);

}  // namespace ledrimo
