/*
 * Checks the register's fast path, which writes amounts from whole cents, against the general
 * decimal writers. sampleAmounts mixes awkward doubles with two sweeps of cent values. For each
 * amount that exactCents accepts, appendCentsText with trimming must match shortestDecimalText,
 * and without trimming it must match the two-decimal figures from roundToCents.
 */
#include "../src/register/detail/exact_cents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ledrimo/cheque/cent_amount.hpp"
#include "ledrimo/text/decimal.hpp"

namespace ledrimo {
namespace {

// The register writes whole-cent amounts from their cents; the texts must be
// exactly what the general writers give.
std::vector<double> sampleAmounts() {
  std::vector<double> amounts = {0.1 + 0.2,   1.005,        2.675, 1e-7,  0.015, 1e13,
                                 1e13 - 0.01, 12345678.915, -0.0,  -12.5, -0.05, 9999999999999.99,
                                 1e21,        123.456,      0.29};
  // This sweep gives one value every 7 cents up to 2,000.00, about 28,572 values, and the count
  // check below relies on them.
  for (int64_t cents = 0; cents < 200000; cents += 7) {
    amounts.push_back(static_cast<double>(cents) / 100.0);
  }
  for (int64_t cents = 99999999990000; cents < 99999999990000 + 2000; cents += 3) {
    amounts.push_back(static_cast<double>(cents) / 100.0);
  }
  return amounts;
}

std::string centsFigures(const CentAmount& amount) {
  // Rebuilds the two-decimal text from the rounded parts. Cents below 10 get a leading zero, so 5
  // cents gives .05.
  return (amount.negative ? "-" : "") + amount.rupees + "." +
         static_cast<char>('0' + amount.cents / 10) + static_cast<char>('0' + amount.cents % 10);
}

TEST(ExactCents, WritesWhatTheGeneralWritersWrite) {
  size_t exact = 0;
  for (const double amount : sampleAmounts()) {
    const std::optional<int64_t> cents = detail::exactCents(amount);
    if (!cents) continue;
    ++exact;
    std::string shortest;
    detail::appendCentsText(shortest, *cents, /*trimZeros=*/true);
    EXPECT_EQ(shortestDecimalText(amount), shortest) << amount;
    std::string twoDecimals;
    detail::appendCentsText(twoDecimals, *cents, /*trimZeros=*/false);
    EXPECT_EQ(centsFigures(*roundToCents(amount)), twoDecimals) << amount;
  }
  // The first sweep alone gives about 28,572 amounts, so this fails if the fast path quietly turns
  // most of them away.
  EXPECT_GT(exact, 28000u);  // the sweep really went through the fast path
}

TEST(ExactCents, LeavesOtherAmountsToTheGeneralWriters) {
  // NaN and infinity must also be turned away, leaving them to the general writers.
  const double others[] = {0.1 + 0.2, 1e-7, 0.015 + 1e-9, 1e13, 1e21, 123.456, NAN, INFINITY};
  for (const double amount : others) {
    EXPECT_EQ(std::nullopt, detail::exactCents(amount)) << amount;
  }
}

}  // namespace
}  // namespace ledrimo
