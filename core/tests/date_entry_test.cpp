#include "ledrimo/cheque/date_entry.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

using Verdict = DateEntry::Verdict;

struct EntryCase {
  const char* typed;
  Verdict verdict;
  const char* date;     // when accepted
  const char* message;  // when not; "" = any
};

TEST(ReadDateEntry, ReadsDayFirstWhateverTheSeparator) {
  const EntryCase cases[] = {
      // Whole dates, day first.
      {"05/03/2027", Verdict::Accepted, "2027-03-05", ""},
      {"5/3/2027", Verdict::Accepted, "2027-03-05", ""},
      {"05-03-2027", Verdict::Accepted, "2027-03-05", ""},
      {"05.03.2027", Verdict::Accepted, "2027-03-05", ""},
      {"05032027", Verdict::Accepted, "2027-03-05", ""},
      {"  25/12/2026 ", Verdict::Accepted, "2026-12-25", ""},
      {"29/02/2028", Verdict::Accepted, "2028-02-29", ""},
      {"31/12/9999", Verdict::Accepted, "9999-12-31", ""},
      // The register's own form, pasted.
      {"2027-03-05", Verdict::Accepted, "2027-03-05", ""},
      {"2027/3/5", Verdict::Accepted, "2027-03-05", ""},
      // Cleared.
      {"", Verdict::Accepted, "", ""},
      {"   ", Verdict::Accepted, "", ""},
      // On the way to a date: the cheque keeps its date.
      {"0", Verdict::Incomplete, "", ""},
      {"05/", Verdict::Incomplete, "", ""},
      {"05/03", Verdict::Incomplete, "", ""},
      {"05/03/", Verdict::Incomplete, "", ""},
      {"05/03/202", Verdict::Incomplete, "", ""},
      {"05/03/27", Verdict::Incomplete, "", ""},
      {"/03/2027", Verdict::Incomplete, "", ""},
      {"0503202", Verdict::Incomplete, "", ""},
      {"2027-03", Verdict::Incomplete, "", ""},
      {"2027-03-", Verdict::Incomplete, "", ""},
      // Whole, but no such date.
      {"31/02/2027", Verdict::Impossible, "", "There is no 31/02/2027: that month has 28 days."},
      {"29/02/2027", Verdict::Impossible, "", "There is no 29/02/2027: that month has 28 days."},
      {"31/04/2027", Verdict::Impossible, "", "There is no 31/04/2027: that month has 30 days."},
      {"00/03/2027", Verdict::Impossible, "", "There is no 00/03/2027: that month has 31 days."},
      {"12/25/2026", Verdict::Impossible, "", "25 is not a month: dates are DD/MM/YYYY."},
      {"05/00/2027", Verdict::Impossible, "", "00 is not a month: dates are DD/MM/YYYY."},
      {"05/03/0000", Verdict::Impossible, "", "0000 is not a year."},
      {"2027-02-30", Verdict::Impossible, "", "There is no 30/02/2027: that month has 28 days."},
      // No date can be typed this way.
      {"5 March", Verdict::Refused, "", ""},
      {"05/03/2027/", Verdict::Refused, "", ""},
      {"05/03/20271", Verdict::Refused, "", ""},
      {"050/3/2027", Verdict::Refused, "", ""},
      {"05/003/2027", Verdict::Refused, "", ""},
      {"050320271", Verdict::Refused, "", ""},
      {"2027-003-05", Verdict::Refused, "", ""},
      {"-5/3/2027", Verdict::Refused, "", ""},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const DateEntry entry = readDateEntry(c.typed);
    EXPECT_EQ(c.verdict, entry.verdict);
    EXPECT_EQ(c.date, entry.date);
    if (*c.message != '\0') {
      EXPECT_EQ(c.message, entry.message);
    }
    if (c.verdict == Verdict::Incomplete) {
      EXPECT_EQ("Type the date as DD/MM/YYYY, e.g. 05/03/2027.", entry.message);
    }
  }
  // The field shows what was typed, without the spaces around it.
  EXPECT_EQ("25/12/2026", readDateEntry("  25/12/2026 ").text);
  EXPECT_EQ("31/02/2027", readDateEntry("31/02/2027").text);
  EXPECT_EQ("05/03", readDateEntry("05/03 ").text);
}

TEST(DateFieldText, ShowsTheTypedTextWhileItReadsAsTheDate) {
  struct FieldCase {
    const char* typed;
    const char* date;
    const char* shown;
  };
  const FieldCase cases[] = {
      {"", "2027-03-05", "05/03/2027"},        // a date set elsewhere (start, picker, record)
      {"5/3/2027", "2027-03-05", "5/3/2027"},  // as typed
      {" 5/3/2027 ", "2027-03-05", "5/3/2027"},
      {"5/3/2027", "2027-03-06", "06/03/2027"},    // the date moved on elsewhere
      {"31/02/2027", "2027-03-05", "05/03/2027"},  // a refused text never stands for a date
      {"05/03/2027", "", ""},                      // cleared
      {"", "2025/1/3", "2025/1/3"},                // a stored text that is no date, as it is
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(c.shown, dateFieldText(c.typed, c.date));
  }
}

TEST(SkipYearLabelDigits, AreTheYearsLastTwoDigitsOr26WithoutADate) {
  const struct {
    std::string_view date;
    std::string_view expected;
  } cases[] = {
      {"2026-01-15", "26"}, {"1999-12-31", "99"}, {"", "26"}, {"2", ""},
      {"203", "3"},         {"not a date", "t "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, skipYearLabelDigits(c.date)) << c.date;
}

}  // namespace
}  // namespace ledrimo
