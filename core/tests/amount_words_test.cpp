/*
 * Checks how cheque amounts are spelled in words, in the Western style (thousand, million,
 * billion) and the Indian style (thousand, lakh, crore). The rupee count is always followed by a
 * cent count and "Only". Each reference case goes through amountToWords both with and without a
 * scale, which shows that the default is Western. hundredsToWords and the two group spellers are
 * checked on their own. parseNumberingScale is checked to choose Indian only for one exact word.
 */
#include "ledrimo/cheque/amount_words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ledrimo {
namespace {

// One expected spelling per style for an amount. A null indian field makes the loop compare the
// Indian spelling against the western one.
struct WordsCase {
  double amount;
  const char* western;
  const char* indian;  // nullptr: the same as western
};

TEST(AmountToWords, SpellsTheReferenceAmountsInBothStyles) {
  // Up to 99999 both styles spell the same, so the Western and Indian strings differ only from
  // 100000 on. "Lakhs" and "Crores" take the plural once their count is above one. Whole amounts
  // still end in "Zero Cents".
  const WordsCase cases[] = {
      {0.50, "Zero Rupees and Fifty Cents Only", nullptr},
      {1, "One Rupees and Zero Cents Only", nullptr},
      {1.01, "One Rupees and One Cents Only", nullptr},
      {21.21, "Twenty One Rupees and Twenty One Cents Only", nullptr},
      {1100, "One Thousand One Hundred Rupees and Zero Cents Only", nullptr},
      {150000, "One Hundred Fifty Thousand Rupees and Zero Cents Only",
       "One Lakh Fifty Thousand Rupees and Zero Cents Only"},
      {1000000, "One Million Rupees and Zero Cents Only", "Ten Lakhs Rupees and Zero Cents Only"},
      {1234567.50,
       "One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty "
       "Cents Only",
       "Twelve Lakhs Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty Cents Only"},
      {25000000, "Twenty Five Million Rupees and Zero Cents Only",
       "Two Crores Fifty Lakhs Rupees and Zero Cents Only"},
      {1000000000, "One Billion Rupees and Zero Cents Only",
       "One Hundred Crores Rupees and Zero Cents Only"},
      {0, "Zero Rupees and Zero Cents Only", nullptr},
      {100, "One Hundred Rupees and Zero Cents Only", nullptr},
      {1000, "One Thousand Rupees and Zero Cents Only", nullptr},
      {0.29, "Zero Rupees and Twenty Nine Cents Only", nullptr},
      {1.10, "One Rupees and Ten Cents Only", nullptr},
      {10000000, "Ten Million Rupees and Zero Cents Only", "One Crore Rupees and Zero Cents Only"},
      {20000000, "Twenty Million Rupees and Zero Cents Only",
       "Two Crores Rupees and Zero Cents Only"},
      {100000, "One Hundred Thousand Rupees and Zero Cents Only",
       "One Lakh Rupees and Zero Cents Only"},
      {200000, "Two Hundred Thousand Rupees and Zero Cents Only",
       "Two Lakhs Rupees and Zero Cents Only"},
      {9999999999.99,
       "Nine Billion Nine Hundred Ninety Nine Million Nine Hundred Ninety Nine Thousand Nine "
       "Hundred Ninety Nine Rupees and Ninety Nine Cents Only",
       "Nine Hundred Ninety Nine Crores Ninety Nine Lakhs Ninety Nine Thousand Nine Hundred "
       "Ninety Nine Rupees and Ninety Nine Cents Only"},
      {999999999999.99,
       "Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine Hundred Ninety "
       "Nine Thousand Nine Hundred Ninety Nine Rupees and Ninety Nine Cents Only",
       "Ninety Nine Thousand Nine Hundred Ninety Nine Crores Ninety Nine Lakhs Ninety Nine "
       "Thousand Nine Hundred Ninety Nine Rupees and Ninety Nine Cents Only"},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(c.western, amountToWords(c.amount, NumberingScale::Western));
    // Leaving out the scale must give the Western words.
    EXPECT_EQ(c.western, amountToWords(c.amount));
    if (c.indian)
      EXPECT_EQ(c.indian, amountToWords(c.amount, NumberingScale::Indian));
    else
      EXPECT_EQ(c.western, amountToWords(c.amount, NumberingScale::Indian));
  }
}

// A missing amount, not-a-number, infinity and any negative, in either style, give empty text
// rather than words or an error.
TEST(AmountToWords, GivesEmptyTextForNoAmountNotANumberAndNegatives) {
  EXPECT_EQ("", amountToWords(std::nullopt));
  EXPECT_EQ("", amountToWords(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ("", amountToWords(-0.01));
  EXPECT_EQ("", amountToWords(-1000, NumberingScale::Indian));
  EXPECT_EQ("", amountToWords(std::numeric_limits<double>::infinity()));
}

// Past the groups the words were first defined for, the highest group is
// spelled in the same style, so the words still state the exact amount.
TEST(AmountToWords, StatesLargerAmountsExactly) {
  // The Western style has no group above billion, so 1e12 becomes a thousand billions: the count
  // of billions is spelled in groups of its own.
  EXPECT_EQ("One Thousand Billion Rupees and Zero Cents Only", amountToWords(1e12));
  EXPECT_EQ(
      "One Thousand Two Hundred Thirty Four Billion Five Hundred Sixty Seven Million Eight "
      "Hundred Ninety Thousand One Hundred Twenty Three Rupees and Forty Five Cents Only",
      amountToWords(1234567890123.45));
  // Crores are the top Indian group, so 1e10 is 1000 crores, and 1e12 is a lakh of crores with the
  // count itself in Indian groups.
  EXPECT_EQ("One Thousand Crores Rupees and Zero Cents Only",
            amountToWords(1e10, NumberingScale::Indian));
  EXPECT_EQ("One Lakh Crores Rupees and Zero Cents Only",
            amountToWords(1e12, NumberingScale::Indian));
  EXPECT_EQ(
      "One Lakh Twenty Three Thousand Four Hundred Fifty Six Crores Seventy Eight Lakhs Ninety "
      "Thousand One Hundred Twenty Three Rupees and Forty Five Cents Only",
      amountToWords(1234567890123.45, NumberingScale::Indian));
}

// Amounts with more than two decimals are rounded as their figures are, so
// words and figures agree (1.999 prints as 2.00).
TEST(AmountToWords, RoundsExtraDecimalsLikeTheFigures) {
  // 1.999 rounds up to two rupees, 1.125 to 13 cents, and 0.004 down to zero cents, matching the
  // two-decimal figures.
  EXPECT_EQ("Two Rupees and Zero Cents Only", amountToWords(1.999));
  EXPECT_EQ("One Rupees and Thirteen Cents Only", amountToWords(1.125));
  EXPECT_EQ("Zero Rupees and Zero Cents Only", amountToWords(0.004));
}

TEST(HundredsToWords, SpellsZeroToNineHundredNinetyNine) {
  // Zero and anything outside 0 to 999, negatives included, give empty text. The group spellers
  // below give "Zero" for a zero total.
  EXPECT_EQ("", hundredsToWords(0));
  EXPECT_EQ("Seven", hundredsToWords(7));
  EXPECT_EQ("Nineteen", hundredsToWords(19));
  EXPECT_EQ("Twenty One", hundredsToWords(21));
  EXPECT_EQ("Forty", hundredsToWords(40));
  EXPECT_EQ("One Hundred Fifteen", hundredsToWords(115));
  EXPECT_EQ("Three Hundred Five", hundredsToWords(305));
  EXPECT_EQ("Nine Hundred Ninety Nine", hundredsToWords(999));
  EXPECT_EQ("", hundredsToWords(1000));
  EXPECT_EQ("", hundredsToWords(-5));
}

TEST(GroupsToWords, SpellsWholeNumbers) {
  // Whole zero is spelled "Zero" in both styles, unlike hundredsToWords(0).
  EXPECT_EQ("Zero", westernGroupsToWords(0));
  EXPECT_EQ("Zero", indianGroupsToWords(0));
  EXPECT_EQ("One Million One", westernGroupsToWords(1000001));
  EXPECT_EQ("Ten Lakhs One", indianGroupsToWords(1000001));
  // 10101001 splits into one crore, one lakh, one thousand and one, with the empty hundreds group
  // left unspoken.
  EXPECT_EQ("One Crore One Lakh One Thousand One", indianGroupsToWords(10101001));
  // The largest 64-bit unsigned value has 18446744073 billions. That count is itself spelled in
  // Western groups, so "Billion" appears twice.
  EXPECT_EQ(
      "Eighteen Billion Four Hundred Forty Six Million Seven Hundred Forty Four Thousand Seventy "
      "Three Billion Seven Hundred Nine Million Five Hundred Fifty One Thousand Six Hundred "
      "Fifteen",
      westernGroupsToWords(18446744073709551615ULL));
}

TEST(NumberingScale, OnlyIndianSelectsLakhsAndCrores) {
  // Only the exact lower-case "indian" selects the Indian style. A capitalised or empty text falls
  // back to Western.
  EXPECT_EQ(NumberingScale::Indian, parseNumberingScale("indian"));
  EXPECT_EQ(NumberingScale::Western, parseNumberingScale("western"));
  EXPECT_EQ(NumberingScale::Western, parseNumberingScale("Indian"));
  EXPECT_EQ(NumberingScale::Western, parseNumberingScale(""));
}

}  // namespace
}  // namespace ledrimo
