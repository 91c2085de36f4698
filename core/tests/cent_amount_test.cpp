/*
 * Tests how amounts become a CentAmount, which holds a negative flag, the whole part as a digit
 * string, and the cents: roundToCents rounds a double, and parseCentAmount reads typed text.
 */
#include "ledrimo/cheque/cent_amount.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ledrimo {
namespace {

TEST(RoundToCents, RoundsHalvesAwayFromZero) {
  struct Case {
    double amount;
    CentAmount expected;
  };
  // Each case checks a rounding edge: 999.995 carries its cents into the whole part, 0.125 rounds
  // away from zero to 13 on either sign, -0.001 rounds to zero and loses its sign, and 1e21 still
  // gets every whole digit.
  const Case cases[] = {
      {0, {false, "0", 0}},
      {0.29, {false, "0", 29}},
      {1234567.5, {false, "1234567", 50}},
      {1.999, {false, "2", 0}},
      {999.995, {false, "1000", 0}},
      {0.125, {false, "0", 13}},
      {-0.125, {true, "0", 13}},
      {-0.001, {false, "0", 0}},
      {1e21, {false, "1000000000000000000000", 0}},
      {9999999999999.99, {false, "9999999999999", 99}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(c.expected, roundToCents(c.amount));
  }
  // Amounts that are not finite give no CentAmount at all, not a zero one.
  EXPECT_EQ(std::nullopt, roundToCents(NAN));
  EXPECT_EQ(std::nullopt, roundToCents(INFINITY));
}

TEST(ParseCentAmount, AcceptsNonNegativeDecimalsWithAtMostTwoPlaces) {
  EXPECT_EQ((CentAmount{false, "1234567", 50}), parseCentAmount("1234567.50"));
  EXPECT_EQ((CentAmount{false, "5", 0}), parseCentAmount("5"));
  EXPECT_EQ((CentAmount{false, "0", 50}), parseCentAmount("0.5"));
  // Leading zeros are dropped from the whole part, so "007" reads as 7.
  EXPECT_EQ((CentAmount{false, "7", 0}), parseCentAmount("007"));
  EXPECT_EQ((CentAmount{false, "123456789012345678901234567890", 1}),
            parseCentAmount("123456789012345678901234567890.01"));
  // Each of these is refused: a sign, a blank, a comma, an exponent, a hex prefix, a lone point,
  // or more than two decimal places.
  for (const char* bad :
       {"", "-1", "1.234", "1.", ".5", "1,000", "abc", "1e5", " 1", "1 ", "+1", "0x10", "1.2.3"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(std::nullopt, parseCentAmount(bad));
  }
}

}  // namespace
}  // namespace ledrimo
