#include <gtest/gtest.h>

#include "time_zone.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ledrimo/register/cheque_record.hpp"
#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kToday = "2026-03-05";

ChequeRecord record(const char* status, const char* date) {
  return ChequeRecord::fromJson(Json{{"id", "rec-1"}, {"status", status}, {"date", date}});
}

using testing_support::asRecord;
using testing_support::TimeZone;

struct DueCase {
  ChequeRecord record;
  DueState state;
  std::string label;
  std::string_view colour;
  int days;
};

void expectDue(const DueCase& c, std::string_view today) {
  SCOPED_TRACE(c.record.jsonText() + " on " + std::string(today));
  const RecordDue due = recordDueState(c.record, today);
  EXPECT_EQ(c.state, due.state);
  EXPECT_EQ(c.label, due.label);
  EXPECT_EQ(c.colour, due.colour);
  EXPECT_EQ(c.days, due.days);
}

TEST(RecordDueState, FollowsStatusThenDate) {
  const DueCase cases[] = {
      {record("saved", "2026-03-05"), DueState::Today, "Due Today", "amber", 0},
      {record("saved", "2026-03-04"), DueState::Overdue, "Overdue", "red", 0},
      {record("saved", "2026-03-08"), DueState::Postdated, "Post-Dated (3d)", "indigo", 3},
      {record("saved", "2026-03-06"), DueState::Postdated, "Post-Dated (1d)", "indigo", 1},
      {record("saved", ""), DueState::Overdue, "Overdue", "red", 0},
      {record("cleared", "2026-02-05"), DueState::Cleared, "Cleared", "green", 0},
      {record("cancelled", "2026-03-05"), DueState::Cancelled, "Cancelled", "grey", 0},
      {record("printed", "2026-04-01"), DueState::Printed, "Printed", "blue", 0},
      {record("printed", ""), DueState::Printed, "Printed", "blue", 0},
      {record("spoiled", "2026-03-05"), DueState::Spoiled, "Spoiled", "rose", 0},
      {record("spoiled", "2020-01-01"), DueState::Spoiled, "Spoiled", "rose", 0},
      // A printed cheque dated 2025-09-05 could be paid until 2026-03-05.
      {record("printed", "2025-09-05"), DueState::Printed, "Printed", "blue", 0},
      {record("printed", "2025-09-04"), DueState::Stale, "Stale", "orange", 0},
      {record("cleared", "2025-01-04"), DueState::Cleared, "Cleared", "green", 0},
      // Any other status is read as saved.
      {record("draft", "2026-03-05"), DueState::Today, "Due Today", "amber", 0},
      {record("Cleared", "2026-03-01"), DueState::Overdue, "Overdue", "red", 0},
      // Malformed records: a missing or non-text date reads as empty text.
      {asRecord(Json{{"status", "saved"}}), DueState::Overdue, "Overdue", "red", 0},
      {asRecord(Json{{"status", "saved"}, {"date", 20260310}}), DueState::Overdue, "Overdue", "red",
       0},
      {asRecord(Json{{"status", 3}, {"date", "2026-03-10"}}), DueState::Postdated,
       "Post-Dated (5d)", "indigo", 5},
      {asRecord(Json(nullptr)), DueState::Overdue, "Overdue", "red", 0},
      {asRecord(Json("saved")), DueState::Overdue, "Overdue", "red", 0},
  };
  for (const DueCase& c : cases) expectDue(c, kToday);
}

TEST(RecordDueState, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
  struct Case {
    std::string_view today;
    const char* date;
    int days;
  };
  const Case cases[] = {
      {"2026-12-31", "2027-01-01", 1},
      {"2026-12-30", "2027-01-02", 3},
      {"2024-02-28", "2024-03-01", 2},  // 2024 has 29 February
      {"2024-02-28", "2024-02-29", 1},
      {"2024-02-29", "2024-03-01", 1},
      {"2023-02-28", "2023-03-01", 1},
      {"2100-02-28", "2100-03-01", 1},  // a century year that is not a leap year
      {"2000-02-28", "2000-03-01", 2},  // one that is
      {"2026-03-05", "2027-03-05", 365},
      {"2027-03-05", "2028-03-05", 366},
      {"2026-01-31", "2026-03-01", 29},
      {"2026-03-05", "9999-12-31", 2912379},
  };
  for (const Case& c : cases) {
    expectDue({record("saved", c.date), DueState::Postdated,
               "Post-Dated (" + std::to_string(c.days) + "d)", "indigo", c.days},
              c.today);
  }
}

// Hours between two local midnights, as the operating system's time zone has them.
double hoursBetweenLocalMidnights(int year, int month, int fromDay, int toDay) {
  std::tm from{};
  from.tm_year = year - 1900;
  from.tm_mon = month - 1;
  from.tm_mday = fromDay;
  from.tm_isdst = -1;
  std::tm to = from;
  to.tm_mday = toDay;
  return std::difftime(std::mktime(&to), std::mktime(&from)) / 3600;
}

TEST(RecordDueState, DaysStayWholeAcrossDaylightSavingChanges) {
  struct Case {
    const char* zone;
    int year, month, fromDay, toDay;
    double localHours;  // proves the span really crosses a change
    int days;
  };
  const Case cases[] = {
      {"Europe/London", 2026, 10, 24, 26, 49, 2},  // clocks go back on 25 October
      {"Europe/London", 2026, 10, 25, 26, 25, 1},
      {"Europe/London", 2026, 3, 28, 30, 47, 2},      // forward on 29 March
      {"America/New_York", 2026, 10, 31, 33, 49, 2},  // back on 1 November (33 → 2 Nov)
      {"America/New_York", 2026, 11, 1, 2, 25, 1},
      {"America/New_York", 2026, 3, 7, 9, 47, 2},  // forward on 8 March
  };
  for (const Case& c : cases) {
    TimeZone zone(c.zone);
    EXPECT_EQ(c.localHours, hoursBetweenLocalMidnights(c.year, c.month, c.fromDay, c.toDay))
        << c.zone;
    std::tm from{};
    from.tm_year = c.year - 1900;
    from.tm_mon = c.month - 1;
    from.tm_mday = c.fromDay;
    std::tm to = from;
    to.tm_mday = c.toDay;
    from.tm_isdst = to.tm_isdst = -1;
    std::mktime(&from);  // normalises 31 + 2 into 2 November
    std::mktime(&to);
    char today[16], date[16];
    std::strftime(today, sizeof today, "%Y-%m-%d", &from);
    std::strftime(date, sizeof date, "%Y-%m-%d", &to);
    expectDue({record("saved", date), DueState::Postdated,
               "Post-Dated (" + std::to_string(c.days) + "d)", "indigo", c.days},
              today);
  }
}

TEST(RecordDueState, DatesThatAreNotRealDatesAreReadAsFarAsTheyGo) {
  const struct {
    const char* date;
    int days;
  } cases[] = {
      {"2026-13-45", 301},         // month and day brought into range: 31 December
      {"2026-04-31", 56},          // 30 April
      {"2026-3-9", 4},             // one-digit month and day
      {"2027", 302},               // a year alone: 1 January
      {"2026-12", 271},            // no day: the first
      {"2026-03-05T09:00", 1},     // the same day, still at least one
      {"2026-03-10 and more", 5},  // whatever follows the date is ignored
      {"next week", 1},            // nothing readable
      {"99999999999-01-01", 1},    // a year too long to be a date
      {"\xE2\x80\x94", 1},
  };
  for (const auto& c : cases) {
    expectDue({record("saved", c.date), DueState::Postdated,
               "Post-Dated (" + std::to_string(c.days) + "d)", "indigo", c.days},
              kToday);
  }
  // Text order decides the state even where the date reads earlier than today.
  expectDue({record("saved", "2026-3-1"), DueState::Postdated, "Post-Dated (1d)", "indigo", 1},
            kToday);
}

TEST(CountRecords, CountsByStatusAndDate) {
  const RecordList records = {
      record("saved", "2026-03-05"),    // due today
      record("saved", "2026-01-01"),    // overdue
      record("saved", ""),              // empty date: due
      record("saved", "2026-03-06"),    // post-dated
      record("saved", "2027-01-01"),    // post-dated
      record("printed", "2026-01-01"),  // printed is never due
      record("printed", "2026-12-01"),
      record("cleared", "2026-02-05"),  // cleared last month: not due
      record("cancelled", "2026-01-01"),
      record("draft", "2026-01-01"),        // not a saved status
      asRecord(Json{{"status", "saved"}}),  // missing date: due
      asRecord(Json{{"status", "saved"}, {"date", nullptr}}),
      asRecord(Json{{"status", true}, {"date", "2026-01-01"}}),
      asRecord(Json(nullptr)),
      asRecord(Json(42)),
      asRecord(Json::array()),
  };
  const RecordCounts counts = countRecords(records, kToday);
  EXPECT_EQ(5u, counts.due);
  EXPECT_EQ(2u, counts.postdated);
  EXPECT_EQ(2u, counts.printed);
  EXPECT_EQ(7u, counts.saved);
  EXPECT_EQ(16u, counts.total);

  // The count and the due state agree on every saved record.
  size_t dueShown = 0;
  for (const ChequeRecord& r : records) {
    if (r.statusText() != "saved") continue;
    const DueState state = recordDueState(r, kToday).state;
    dueShown += state == DueState::Today || state == DueState::Overdue;
  }
  EXPECT_EQ(counts.due, dueShown);

  const RecordCounts none = countRecords({}, kToday);
  EXPECT_EQ(0u, none.due + none.postdated + none.printed + none.saved + none.total);
}

TEST(CountRecords, CountsStaleAmongPrintedAndSpoiledApart) {
  const RecordList records = {
      record("printed", "2025-09-04"),  // stale
      record("printed", "2025-09-05"),  // its last payable day
      record("printed", "2024-01-01"),  // stale
      record("cleared", "2024-01-01"), record("spoiled", "2026-03-05"),
      record("spoiled", "2024-01-01"), record("saved", "2024-01-01"),
  };
  const RecordCounts counts = countRecords(records, kToday);
  EXPECT_EQ(3u, counts.printed);
  EXPECT_EQ(2u, counts.stale);
  EXPECT_EQ(2u, counts.spoiled);
  EXPECT_EQ(1u, counts.saved);
  EXPECT_EQ(1u, counts.due);
  EXPECT_EQ(7u, counts.total);
  // The day after, the second cheque is stale too.
  EXPECT_EQ(3u, countRecords(records, "2026-03-06").stale);
}

TEST(CountRecords, SavedRecordBecomesDueOnItsDate) {
  const RecordList records = {record("saved", "2026-03-06")};
  EXPECT_EQ(0u, countRecords(records, "2026-03-05").due);
  EXPECT_EQ(1u, countRecords(records, "2026-03-05").postdated);
  EXPECT_EQ(1u, countRecords(records, "2026-03-06").due);
  EXPECT_EQ(1u, countRecords(records, "2026-04-30").due);
  EXPECT_EQ(0u, countRecords(records, "2026-04-30").postdated);
}

struct StaleCase {
  std::string_view date;
  std::optional<std::string> staleFrom;  // the first stale day
};

TEST(StaleCheque, StaleTheDayAfterSixCalendarMonths) {
  const StaleCase cases[] = {
      {"2026-01-15", "2026-07-16"},
      {"2025-10-10", "2026-04-11"},  // across the year's end
      {"2025-12-31", "2026-07-01"},  // 30 June is the last payable day
      {"2026-08-31", "2027-03-01"},  // clamped to 28 February
      {"2027-08-31", "2028-03-01"},  // clamped to 29 February of a leap year
      {"2027-08-30", "2028-03-01"},
      {"2027-08-29", "2028-03-01"},  // 29 February itself is the last day
      {"2026-08-28", "2027-03-01"},
      {"2025-02-28", "2025-08-29"},  // the day is kept: 28 August, not the month's end
      {"2024-02-29", "2024-08-30"},
      {"2026-03-31", "2026-10-01"},  // 30 September
      {"2026-05-31", "2026-12-01"},  // 30 November
      {"2099-12-31", "2100-07-01"},
      // Stored dates that are not real ones are read as far as they go.
      {"2026-02-30", "2026-08-29"},
      {"2026", "2026-07-02"},
      {"", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.date));
    EXPECT_EQ(c.staleFrom, staleFrom(c.date));
  }
}

TEST(StaleCheque, OnlyPrintedChequesGoStaleFromTheirFirstStaleDay) {
  struct Case {
    const char* status;
    const char* date;
    std::string_view today;
    bool stale;
  };
  const Case cases[] = {
      {"printed", "2026-08-31", "2027-02-28", false},  // the last payable day
      {"printed", "2026-08-31", "2027-03-01", true},
      {"printed", "2027-08-31", "2028-02-29", false},
      {"printed", "2027-08-31", "2028-03-01", true},
      {"printed", "2025-02-28", "2025-08-28", false},
      {"printed", "2025-02-28", "2025-08-29", true},
      {"printed", "2026-01-15", "2030-01-01", true},
      {"printed", "2026-01-15", "2026-01-14", false},  // post-dated, not yet due
      {"printed", "", "2030-01-01", false},
      // A cleared, cancelled or saved cheque was paid, withdrawn or never issued.
      {"cleared", "2025-01-01", "2026-03-05", false},
      {"cancelled", "2025-01-01", "2026-03-05", false},
      {"saved", "2025-01-01", "2026-03-05", false},
      {"Printed", "2025-01-01", "2026-03-05", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.date + " on " + std::string(c.today));
    const ChequeRecord r = record(c.status, c.date);
    EXPECT_EQ(c.stale, isStale(r, c.today));
    EXPECT_EQ(c.stale, isStale(r.status(), r.date(), c.today));
  }
}

TEST(StaleCheque, StaleBeforeAgreesWithTheRuleOnEveryDate) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"2026-03-05", "2025-09-05"}, {"2026-08-31", "2026-03-01"}, {"2028-08-31", "2028-03-01"},
      {"2028-08-29", "2028-02-29"}, {"2027-08-29", "2027-03-01"}, {"2026-01-01", "2025-07-01"},
      {"2026-06-30", "2025-12-30"}, {"2026-03-31", "2025-10-01"},
  };
  for (const auto& [today, first] : cases) EXPECT_EQ(first, staleBefore(today)) << today;
  EXPECT_EQ(std::nullopt, staleBefore(""));

  // Every date of four years against every month's ends and middles as today.
  std::vector<std::string> dates;
  for (int year = 2025; year <= 2028; ++year) {
    const unsigned lengths[] = {31, year == 2028 ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                31};
    for (unsigned month = 1; month <= 12; ++month) {
      for (unsigned day = 1; day <= lengths[month - 1]; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
        dates.emplace_back(text);
      }
    }
  }
  ASSERT_EQ(365u * 4 + 1, dates.size());
  for (const std::string& today : dates) {
    if (today.substr(8) != "01" && today.substr(8) != "15" && today.substr(8) < "28") continue;
    const std::string first = staleBefore(today).value();
    for (const std::string& date : dates) {
      ASSERT_EQ(isStale(RecordStatus::Printed, date, today), date < first)
          << date << " on " << today;
    }
  }
}

}  // namespace
}  // namespace ledrimo
