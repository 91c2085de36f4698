/*
 * Checks readAmountEntry, which judges the text just typed into the amount field against the text
 * before it, and amountFieldText, which picks what the field shows for an amount. An accepted
 * entry keeps the typed text and carries its parsed amount, with no amount for an empty field or a
 * lone point. A refused entry carries no amount and no message. TooLong carries a message naming
 * the 13-digit limit on the whole part. Some results also go through formatAmount and
 * amountToWords, to show that no typed cent is lost in parsing.
 */
#include "ledrimo/cheque/amount_input.hpp"

#include <gtest/gtest.h>

#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/text_rules.hpp"

namespace ledrimo {
namespace {

using Verdict = AmountEntry::Verdict;

TEST(ReadAmountEntry, AcceptsDigitsWithAtMostTwoDecimals) {
  struct Case {
    const char* typed;
    std::optional<double> amount;
  };
  // Each case types into an empty field. A trailing point, a leading point and leading zeros are
  // all accepted, and "150.50" reads as 150.5 while the text keeps its trailing zero.
  for (const Case& c : {Case{"", std::nullopt}, Case{".", std::nullopt}, Case{"0", 0.0},
                        Case{"150.", 150.0}, Case{"150.5", 150.5}, Case{"150.50", 150.5},
                        Case{".5", 0.5}, Case{"007", 7.0}, Case{"0.29", 0.29}}) {
    SCOPED_TRACE(c.typed);
    const AmountEntry entry = readAmountEntry("", c.typed);
    EXPECT_EQ(Verdict::Accepted, entry.verdict);
    EXPECT_EQ(c.typed, entry.text);
    EXPECT_EQ(c.amount, entry.amount);
  }
}

TEST(ReadAmountEntry, RefusesEverythingElse) {
  // The refused inputs are separators, signs, spaces, exponents, a third decimal, a full-width
  // digit, and the words for infinity and not-a-number. None of these refusals carries a message,
  // unlike TooLong.
  for (const char* typed : {"12a", "1,000", "-5", "1.234", "1..2", "1.2.", " 5", "5 ", "1e3", "+5",
                            "５", "Infinity", "NaN"}) {
    SCOPED_TRACE(typed);
    const AmountEntry entry = readAmountEntry("12", typed);
    EXPECT_EQ(Verdict::Refused, entry.verdict);
    EXPECT_EQ(std::nullopt, entry.amount);
    EXPECT_TRUE(entry.message.empty());
  }
}

TEST(ReadAmountEntry, KeepsEveryTypedCentUpToTheLimit) {
  // Fifteen significant digits: the figures and the words still say exactly what was typed.
  const AmountEntry largest = readAmountEntry("999999999999.99", "9999999999999.99");
  ASSERT_EQ(Verdict::Accepted, largest.verdict);
  EXPECT_EQ("9,999,999,999,999.99", formatAmount(largest.amount));
  EXPECT_EQ(
      "Nine Thousand Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine "
      "Hundred Ninety Nine Thousand Nine Hundred Ninety Nine Rupees and Ninety Nine Cents Only",
      amountToWords(largest.amount, NumberingScale::Western));
  EXPECT_EQ("1,234,567,890,123.45", formatAmount(readAmountEntry("", "1234567890123.45").amount));
}

TEST(ReadAmountEntry, RefusesAFourteenthWholeDigitWithAReason) {
  // The previous text already holds 13 whole digits, so a 14th is reported as TooLong rather than
  // Refused, and the message names the limit.
  const AmountEntry entry = readAmountEntry("9999999999999.99", "99999999999999.99");
  EXPECT_EQ(Verdict::TooLong, entry.verdict);
  EXPECT_EQ(std::nullopt, entry.amount);
  EXPECT_NE(std::string::npos, entry.message.find("13 digits"));
  // Leading zeros carry no value and do not count.
  EXPECT_EQ(Verdict::Accepted, readAmountEntry("", "0009999999999999").verdict);
  EXPECT_EQ(Verdict::Accepted, readAmountEntry("", "0001234567890123.45").verdict);
  // An over-long amount loaded from the register can still be shortened.
  EXPECT_EQ(Verdict::Accepted, readAmountEntry("123456789012345678", "12345678901234567").verdict);
}

TEST(AmountFieldText, KeepsTypedTextThatReadsAsTheAmount) {
  struct Case {
    const char* text;
    std::optional<double> amount;
    const char* expected;
  };
  // The typed text is kept only while it reads as the amount. Against 150.5, "150" gives way to
  // "150.5" and the unreadable "abc" gives "3". With no amount the field is emptied even when
  // digits were typed.
  for (const Case& c :
       {Case{"150.", 150.0, "150."}, Case{"150.50", 150.5, "150.50"}, Case{"150", 150.5, "150.5"},
        Case{"", 2500.0, "2500"}, Case{"99", std::nullopt, ""}, Case{".", std::nullopt, ""},
        Case{"0.1", 0.1, "0.1"}, Case{"", 1234567.5, "1234567.5"}, Case{"abc", 3.0, "3"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, amountFieldText(c.text, c.amount));
  }
}

}  // namespace
}  // namespace ledrimo
