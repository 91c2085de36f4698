/*
 * Checks the cheque text rules with fixed inputs and exact outputs. They cover splitting a date
 * string into eight digit boxes (day, month, year), framing or stripping a text with asterisks,
 * and formatting an amount. The calls without a mode argument are checked against SkipYear::On and
 * StarProtection::On.
 */
#include "ledrimo/cheque/text_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ledrimo {
namespace {

// Builds a DateBoxes value from eight texts in box order: two day boxes, two month boxes, four
// year boxes.
DateBoxes boxes(const char* a, const char* b, const char* c, const char* d, const char* e,
                const char* f, const char* g, const char* h) {
  return {a, b, c, d, e, f, g, h};
}

TEST(DateDigitBoxes, SplitsDayMonthYear) {
  EXPECT_EQ(boxes("0", "5", "0", "3", "2", "0", "2", "6"),
            dateDigitBoxes("2026-03-05", SkipYear::Off));
  // SkipYear::On puts spaces in the first two year boxes and keeps the last two digits.
  EXPECT_EQ(boxes("0", "5", "0", "3", " ", " ", "2", "6"),
            dateDigitBoxes("2026-03-05", SkipYear::On));
  EXPECT_EQ(boxes("0", "5", "0", "3", " ", " ", "2", "6"), dateDigitBoxes("2026-03-05"));
  EXPECT_EQ(boxes("3", "1", "1", "2", "2", "0", "2", "6"),
            dateDigitBoxes("2026-12-31", SkipYear::Off));
}

TEST(DateDigitBoxes, ShortAndLongPiecesKeepTheirPlaces) {
  // A one-digit day leaves its second box empty; a five-digit year keeps four.
  EXPECT_EQ(boxes("5", "", "3", "", "2", "0", "2", "6"), dateDigitBoxes("2026-3-5", SkipYear::Off));
  EXPECT_EQ(boxes("0", "1", "0", "2", "1", "2", "3", "4"),
            dateDigitBoxes("12345-02-01", SkipYear::Off));
  // A fourth piece after the day is ignored.
  EXPECT_EQ(boxes("0", "1", "0", "2", "2", "0", "2", "7"),
            dateDigitBoxes("2027-02-01-09", SkipYear::Off));
}

TEST(DateDigitBoxes, IncompleteDatesGiveEightEmptyBoxes) {
  const DateBoxes empty{};
  // Any date with a piece missing or empty gives eight empty boxes in both modes.
  for (const char* date : {"", "2026-03", "2026", "2026--05", "-03-05", "2026-03-"}) {
    SCOPED_TRACE(date);
    EXPECT_EQ(empty, dateDigitBoxes(date, SkipYear::Off));
    EXPECT_EQ(empty, dateDigitBoxes(date, SkipYear::On));
  }
}

TEST(DateDigitBoxes, NeverSplitsACharacter) {
  // A multi-byte day character fills one box whole and leaves the second empty, as a one-digit day
  // does.
  EXPECT_EQ(boxes("\xD9\xA1", "", "0", "3", "2", "0", "2", "6"),
            dateDigitBoxes("2026-03-\xD9\xA1", SkipYear::Off));
}

TEST(ApplyStarProtection, FramesTrimmedTextWhenOn) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The text is trimmed of ASCII and multi-byte spaces, then framed as "** text **". Text that
  // already both starts and ends with "**" is kept as it is. A single star, or stars on one side
  // only, still gets framed.
  const Case cases[] = {
      {"", ""},
      {"   \t ", ""},
      {"John Silva", "** John Silva **"},
      {"  John Silva  ", "** John Silva **"},
      {"**John Silva**", "**John Silva**"},
      {"** John Silva **", "** John Silva **"},
      {"  ** John **  ", "** John **"},
      {"*John", "** *John **"},
      {"John**", "** John** **"},
      {"\xC2\xA0John\xE2\x80\x83", "** John **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, applyStarProtection(c.text, StarProtection::On));
    EXPECT_EQ(c.expected, applyStarProtection(c.text));
  }
}

TEST(ApplyStarProtection, StripsEndAsterisksWhenOff) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Runs of asterisks and spaces are stripped from both ends while inner ones stay: "** A*B **"
  // gives "A*B", and text made only of stars and spaces becomes empty.
  const Case cases[] = {
      {"", ""},
      {"John Silva", "John Silva"},
      {"** John Silva **", "John Silva"},
      {"***John***", "John"},
      {"*  John", "John"},
      {"John  ***", "John"},
      {"John * Silva", "John * Silva"},
      {"** A*B **", "A*B"},
      {"****", ""},
      {"  ** ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, applyStarProtection(c.text, StarProtection::Off));
  }
}

TEST(FormatAmount, WritesTwoDecimalsGroupedInThrees) {
  struct Case {
    std::optional<double> amount;
    const char* expected;
  };
  // A missing or NaN amount prints 0.00, and rounding to cents can carry into a new group (999.999
  // gives 1,000.00). The minus sign goes before the first group, and 1e21 still prints as full
  // digits.
  const Case cases[] = {
      {std::nullopt, "0.00"},
      {NAN, "0.00"},
      {0, "0.00"},
      {0.5, "0.50"},
      {5, "5.00"},
      {1234.5, "1,234.50"},
      {1250000, "1,250,000.00"},
      {999.999, "1,000.00"},
      {100000, "100,000.00"},
      {-1234.5, "-1,234.50"},
      {0.29, "0.29"},
      {9999999999999.99, "9,999,999,999,999.99"},
      {1e21, "1,000,000,000,000,000,000,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, formatAmount(c.amount));
  }
}

}  // namespace
}  // namespace ledrimo
