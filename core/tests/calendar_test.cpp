/*
 * Checks the register calendar. `monthGrid` lays out a month as whole Monday-to-Sunday weeks.
 * `calendarMonth` takes a `RegisterIndex` built over a `RecordList` plus a `CalendarQuery`, and
 * fills each cell with its count, total, total text and markers, along with whole-month figures.
 * The other functions tested are `recordsOnDate`, `calendarPill`, `longDate`, `shownMonth` and
 * `monthOfDate`, which normalise and title months, and `weekdayNames`. The records come from the
 * fixture builder `record`, and "today" is pinned to `kToday` except in the last `monthOfDate`
 * check.
 */
#include "ledrimo/register/calendar.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "register_fixtures.hpp"

namespace ledrimo {
namespace {

using testing_support::record;

// A fixed today makes the due, post-dated and stale decisions independent of the clock.
constexpr std::string_view kToday = "2025-03-10";

// "2025-03" for March 2025.
std::string shownMonthDate(const ShownMonth& month) {
  // `month0` counts from zero, so it is shifted up by one and given a leading zero when it has one
  // digit: `month0` 2 gives "03".
  const std::string monthText = std::to_string(month.month0 + 1);
  return std::to_string(month.year) + "-" + (monthText.size() == 1 ? "0" : "") + monthText;
}

// Take the case whose first day is a Saturday. Counting from Monday, 5 cells of the previous month
// come first. 5 + 31 = 36 cells round up to 6 whole weeks, or 42 cells. A month with 28 days
// starting on a Monday fills exactly 28 cells.
TEST(MonthGrid, RunsFromMondayToSundayOverWholeWeeks) {
  const struct {
    int64_t year;
    int month0;
    size_t cells;
    std::string first;
    std::string last;
    size_t leading;  // days of the previous month
    int days;        // days of the shown month
  } cases[] = {
      {2025, 2, 42, "2025-02-24", "2025-04-06", 5, 31},   // 1 March is a Saturday
      {2027, 1, 28, "2027-02-01", "2027-02-28", 0, 28},   // a Monday, 28 days
      {2025, 5, 42, "2025-05-26", "2025-07-06", 6, 30},   // 30 days from a Sunday
      {2024, 1, 35, "2024-01-29", "2024-03-03", 3, 29},   // leap year
      {2026, 0, 35, "2025-12-29", "2026-02-01", 3, 31},   // the previous days are last year's
      {2025, 11, 35, "2025-12-01", "2026-01-04", 0, 31},  // the next days are next year's
      {2026, -1, 35, "2025-12-01", "2026-01-04", 0, 31},  // before January: December
      {2025, 12, 35, "2025-12-29", "2026-02-01", 3, 31},  // after December: January
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month0));
    const std::vector<GridDay> grid = monthGrid(c.year, c.month0);
    ASSERT_EQ(c.cells, grid.size());
    EXPECT_EQ(c.first, grid.front().date);
    EXPECT_EQ(c.last, grid.back().date);
    for (size_t i = 0; i < grid.size(); ++i) {
      // In-month cells form one run after the leading cells, and their day numbers count up from
      // 1.
      const bool inMonth = i >= c.leading && i < c.leading + static_cast<size_t>(c.days);
      EXPECT_EQ(inMonth, grid[i].inShownMonth) << grid[i].date;
      if (inMonth) {
        EXPECT_EQ(static_cast<int>(i - c.leading) + 1, grid[i].day);
      }
    }
  }
  // Cells from neighbouring months carry their own day numbers, 24 and 6 here, not zero.
  EXPECT_EQ(24, monthGrid(2025, 2).front().day);
  EXPECT_EQ(6, monthGrid(2025, 2).back().day);
}

// The query shows the same month as `kToday`, selects the 15th, and by default applies no filter
// and no search.
CalendarQuery marchQuery(CalendarFilter filter = CalendarFilter::All, std::string search = "") {
  CalendarQuery query;
  query.year = 2025;
  query.month0 = 2;
  query.today = std::string(kToday);
  query.selected = "2025-03-15";
  query.filter = filter;
  query.search = std::move(search);
  return query;
}

// Throwing makes a missing date fail the test instead of returning a reference to nothing.
const CalendarCell& cellOf(const CalendarMonth& month, std::string_view date) {
  for (const CalendarCell& cell : month.cells) {
    if (cell.day.date == date) return cell;
  }
  throw std::logic_error("no cell for " + std::string(date));
}

// List positions run from 0 (`p1`) to 10 (`f1`), which is why `a1` is at position 9. `f1` falls
// before the grid's first cell, so no cell counts it.
RecordList marchRecords() {
  return {
      // 15 March, after today: two printed and one post-dated saved cheque.
      record("p1").status("printed").date("2025-03-15").amount(10000).payee("Colombo Traders"),
      record("s1").status("saved").date("2025-03-15").amount(2500.5),
      record("p2").status("printed").date("2025-03-15").amount(0.25),
      // 20 March: one post-dated saved cheque only.
      record("s2").status("saved").date("2025-03-20").amount(1500),
      // 5 March, before today: a due cheque and a cleared one.
      record("s3").status("saved").date("2025-03-05").amount(12500.75).chequeNumber("CN-77"),
      record("c1").status("cleared").date("2025-03-05").amount(100),
      // 3 March: a cleared cheque alone; 4 March: a cancelled one; 6 March: zero.
      record("c2").status("cleared").date("2025-03-03").amount(700),
      record("x1").status("cancelled").date("2025-03-04").amount(50),
      record("z1").status("saved").date("2025-03-06").amount(0),
      // A neighbouring month's day in the grid, and a day outside it.
      record("a1").status("saved").date("2025-04-02").amount(9).bankName("COLOMBO BRANCH"),
      record("f1").status("printed").date("2025-02-10").amount(1),
  };
}

// On the 15th the total is 10000 + 2500.5 + 0.25 = 12500.75, and its text drops the fraction. The
// saved cheque dated after today sets no post-dated marker there, while the 20th, with a saved
// cheque alone, does. The markers are given in the order due, printed, post-dated.
TEST(CalendarMonth, MarksEachDayByItsCheques) {
  const RecordList records = marchRecords();
  const CalendarMonth month = calendarMonth(RegisterIndex(records), marchQuery());
  const struct {
    std::string date;
    size_t count;
    double total;
    std::string totalText;
    CalendarMarkers markers;
  } cases[] = {
      {"2025-03-15", 3, 12500.75, "Rs. 12,500", {0, 2, 0}},  // "2 Printed" only
      {"2025-03-20", 1, 1500, "Rs. 1,500", {0, 0, 1}},
      {"2025-03-05", 2, 12600.75, "Rs. 12,600", {1, 0, 0}},
      {"2025-03-03", 1, 700, "Rs. 700", {0, 0, 0}},  // cleared: tag and total only
      {"2025-03-04", 1, 50, "Rs. 50", {0, 0, 0}},
      {"2025-03-06", 1, 0, "", {1, 0, 0}},  // no total shown for zero
      {"2025-04-02", 1, 9, "Rs. 9", {0, 0, 1}},
      {"2025-03-01", 0, 0, "", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const CalendarCell& cell = cellOf(month, c.date);
    EXPECT_EQ(c.count, cell.count);
    EXPECT_DOUBLE_EQ(c.total, cell.total);
    EXPECT_EQ(c.totalText, cell.totalText);
    EXPECT_EQ(c.markers.due, cell.markers.due);
    EXPECT_EQ(c.markers.printed, cell.markers.printed);
    EXPECT_EQ(c.markers.postdated, cell.markers.postdated);
  }
  // `isToday` follows `query.today` and `isSelected` follows `query.selected`, each independently.
  EXPECT_TRUE(cellOf(month, "2025-03-10").isToday);
  EXPECT_FALSE(cellOf(month, "2025-03-15").isToday);
  EXPECT_TRUE(cellOf(month, "2025-03-15").isSelected);
  EXPECT_FALSE(cellOf(month, "2025-03-10").isSelected);
}

// The printed cheques sit six months before today and one day earlier, so the 9th is stale. The
// spoiled record on the 20th makes a day with a count but no total.
TEST(CalendarMonth, MarksStaleChequesAndLeavesSpoiledLeavesOutOfTotals) {
  // On 2025-03-10 a cheque dated 2024-09-10 can still be paid; one dated 2024-09-09 cannot.
  const RecordList records = {
      record("payable").status("printed").date("2024-09-10").amount(1000),
      record("stale").status("printed").date("2024-09-09").amount(2000),
      record("spoiled").status("spoiled").date("2024-09-09").amount(4000),
      record("cleared").status("cleared").date("2024-09-09").amount(8000),
      record("spoiled-only").status("spoiled").date("2024-09-20").amount(16000),
  };
  CalendarQuery query = marchQuery();
  query.year = 2024;
  query.month0 = 8;
  const RegisterIndex index(records);
  const CalendarMonth month = calendarMonth(index, query);

  const CalendarCell& staleDay = cellOf(month, "2024-09-09");
  // The 9th lists three records but totals only 2000 + 8000 = 10000.
  EXPECT_EQ(3u, staleDay.count);  // the spoiled leaf is listed, not summed
  EXPECT_DOUBLE_EQ(10000, staleDay.total);
  EXPECT_EQ(1u, staleDay.markers.printed);
  EXPECT_EQ(1u, staleDay.markers.stale);
  EXPECT_EQ(0u, cellOf(month, "2024-09-10").markers.stale);
  EXPECT_EQ(1u, cellOf(month, "2024-09-10").markers.printed);
  const CalendarCell& spoiledDay = cellOf(month, "2024-09-20");
  EXPECT_EQ(1u, spoiledDay.count);
  EXPECT_EQ(0, spoiledDay.total);
  EXPECT_EQ("", spoiledDay.totalText);

  // The month figures leave out both spoiled leaves: 1000 + 2000 + 8000 = 11000 over 3 cheques.
  // The two printed cheques give 3000.
  EXPECT_DOUBLE_EQ(11000, month.figures.monthTotal);
  EXPECT_EQ(3u, month.figures.monthCount);
  EXPECT_DOUBLE_EQ(3000, month.figures.printedTotal);
  EXPECT_EQ(2u, month.figures.printedCount);
  EXPECT_EQ(1u, month.figures.stale);
  EXPECT_EQ(2u, month.figures.spoiled);

  // `recordsOnDate` applies the same rule: the spoiled leaf's position is listed and its amount is
  // left out of the total.
  EXPECT_DOUBLE_EQ(10000, recordsOnDate(index, "2024-09-09").total);
  EXPECT_EQ(3u, recordsOnDate(index, "2024-09-09").positions.size());

  // A day later the payable one is stale too.
  query.today = "2025-03-11";
  // Moving today forward by one day pushes the payable cheque past its last payable day.
  EXPECT_EQ(2u, calendarMonth(index, query).figures.stale);
}

// The grid totals exclude `f1` and follow the filter. Saved covers `s1`, `s2`, `s3`, `z1` and
// `a1`. Search ignores case, and a blank search counts as none. "colombo" hits `p1`'s payee and
// `a1`'s bank name, "1500" hits `s2`'s amount, and "cn-77" hits `s3`'s cheque number.
TEST(CalendarMonth, FiltersAndSearchesTheGridButNotTheFigures) {
  const RecordList records = marchRecords();
  const RegisterIndex index(records);
  const struct {
    CalendarFilter filter;
    std::string search;
    size_t cheques;  // over the whole grid
  } cases[] = {
      {CalendarFilter::All, "", 10},
      {CalendarFilter::All, "   ", 10},
      {CalendarFilter::Printed, "", 2},
      {CalendarFilter::Saved, "", 5},
      {CalendarFilter::Cleared, "", 2},
      {CalendarFilter::All, "colombo", 2},  // a payee and a bank name
      {CalendarFilter::All, "1500", 1},
      {CalendarFilter::All, "cn-77", 1},
      {CalendarFilter::All, "2025-03", 0},  // the date is not searched here
      {CalendarFilter::Printed, "COLOMBO", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.filter)) + " \"" + c.search + '"');
    const CalendarMonth month = calendarMonth(index, marchQuery(c.filter, c.search));
    size_t cheques = 0;
    for (const CalendarCell& cell : month.cells) cheques += cell.count;
    EXPECT_EQ(c.cheques, cheques);
    // The figures cover the nine records dated in the shown month, `x1`'s cancelled 50 included,
    // for a total of 27351.5. Due counts the saved `s3` and `z1` on or before today, and
    // post-dated counts `s1` and `s2`. No filter or search changes these figures.
    EXPECT_EQ(9u, month.figures.monthCount);
    EXPECT_DOUBLE_EQ(27351.5, month.figures.monthTotal);
    EXPECT_EQ(2u, month.figures.printedCount);
    EXPECT_DOUBLE_EQ(10000.25, month.figures.printedTotal);
    EXPECT_EQ(2u, month.figures.due);
    EXPECT_EQ(2u, month.figures.postdated);
  }
  const CalendarMonth printed = calendarMonth(index, marchQuery(CalendarFilter::Printed));
  const CalendarCell& fifteenth = cellOf(printed, "2025-03-15");
  EXPECT_EQ(2u, fifteenth.count);
  // Under the Printed filter the 15th sums 10000 + 0.25, shown as "Rs. 10,000".
  EXPECT_EQ("Rs. 10,000", fifteenth.totalText);
}

TEST(CalendarMonth, ParsesTheFilterNames) {
  EXPECT_EQ(CalendarFilter::Cleared, parseCalendarFilter("cleared"));
  EXPECT_EQ(CalendarFilter::Saved, parseCalendarFilter("saved"));
  // A name that is not a filter gives `nullopt` rather than a default filter.
  EXPECT_EQ(std::nullopt, parseCalendarFilter("due"));
}

TEST(RecordsOnDate, ListsEveryRecordOfTheDayInListOrder) {
  const RecordList records = marchRecords();
  const RegisterIndex index(records);
  const DayRecords day = recordsOnDate(index, "2025-03-15");
  // Positions index the original `RecordList`, in list order.
  EXPECT_EQ((std::vector<size_t>{0, 1, 2}), day.positions);
  EXPECT_DOUBLE_EQ(12500.75, day.total);
  EXPECT_EQ((std::vector<size_t>{9}), recordsOnDate(index, "2025-04-02").positions);
  const DayRecords empty = recordsOnDate(index, "2025-03-16");
  EXPECT_TRUE(empty.positions.empty());
  // A day with no records gives no positions and a total of exactly 0.
  EXPECT_EQ(0, empty.total);
}

// Only saved and draft records depend on the date. A saved record dated today or earlier, or with
// no date, shows as due, and a later one as post-dated. Printed turns stale on the same six-month
// boundary as the grid.
TEST(CalendarPill, ShowsStatusOrWhetherTheDateHasCome) {
  const struct {
    std::string status;
    std::string date;
    std::string_view label;
    std::string_view colour;
  } cases[] = {
      {"printed", "2025-03-20", "Printed", "blue"},
      {"printed", "2024-09-10", "Printed", "blue"},  // its last payable day
      {"printed", "2024-09-09", "Stale", "orange"},
      {"spoiled", "2025-03-10", "Spoiled", "rose"},
      {"cleared", "2024-09-09", "Cleared", "green"},
      {"cleared", "2025-01-01", "Cleared", "green"},
      {"cancelled", "2025-03-10", "Cancelled", "grey"},
      {"saved", "2025-03-10", "Due Today", "amber"},
      {"saved", "2025-03-03", "Due Today", "amber"},  // overdue shows as due here
      {"saved", "", "Due Today", "amber"},
      {"saved", "2025-03-11", "Post-Dated", "indigo"},
      {"draft", "2025-03-11", "Post-Dated", "indigo"},
  };
  for (const auto& c : cases) {
    const StatusPill pill = calendarPill(record("r").status(c.status).date(c.date), kToday);
    EXPECT_EQ(c.label, pill.label) << c.status << ' ' << c.date;
    EXPECT_EQ(c.colour, pill.colour) << c.status << ' ' << c.date;
  }
}

TEST(LongDate, WritesWeekdayMonthDayAndYear) {
  const struct {
    std::string_view date;
    std::string_view expected;
  } cases[] = {
      {"2025-03-03", "Monday, March 3, 2025"},
      {"2024-02-29", "Thursday, February 29, 2024"},
      {"2000-01-01", "Saturday, January 1, 2000"},
      {"1999-12-31", "Friday, December 31, 1999"},
      {"2025-12-31", "Wednesday, December 31, 2025"},
      {"2025-06-01", "Sunday, June 1, 2025"},
      // Not a real date: the text itself.
      {"", ""},
      {"2025-02-29", "2025-02-29"},
      {"2025-13-01", "2025-13-01"},
      {"2025-03-00", "2025-03-00"},
      {"2025-3-3", "2025-3-3"},
      {"2025/03/03", "2025/03/03"},
      {"2025-03-03T00", "2025-03-03T00"},
      {"abcd-ef-gh", "abcd-ef-gh"},
  };
  // Anything that is not an exact, real YYYY-MM-DD date comes back unchanged, such as February 29
  // in a non-leap year, month 13, day 00, unpadded parts, other separators or trailing text.
  for (const auto& c : cases) EXPECT_EQ(c.expected, longDate(c.date)) << c.date;
}

TEST(ShownMonth, RollsOverIntoTheNeighbouringYearsWithItsTitle) {
  const struct {
    int64_t year;
    int month0;
    int64_t expectedYear;
    int expectedMonth0;
    std::string_view title;
  } cases[] = {
      {2025, 0, 2025, 0, "January 2025"},     {2025, 11, 2025, 11, "December 2025"},
      {2025, 12, 2026, 0, "January 2026"},    {2025, -1, 2024, 11, "December 2024"},
      {2025, -13, 2023, 11, "December 2023"}, {2025, 26, 2027, 2, "March 2027"},
  };
  // An out-of-range `month0` carries into the year. -13 lands on December two years back, and 26 =
  // 2 × 12 + 2 lands on March two years on.
  for (const auto& c : cases) {
    const ShownMonth month = shownMonth(c.year, c.month0);
    EXPECT_EQ(c.expectedYear, month.year) << c.year << ' ' << c.month0;
    EXPECT_EQ(c.expectedMonth0, month.month0) << c.year << ' ' << c.month0;
    EXPECT_EQ(c.title, month.title) << c.year << ' ' << c.month0;
  }
}

TEST(MonthOfDate, TakesTheDatesMonthElseTheOtherElseTodays) {
  const struct {
    std::string_view date;
    std::string_view otherwise;
    std::string_view title;
  } cases[] = {
      {"2025-03-10", "2024-12-01", "March 2025"},
      {"2025-02-31", "", "February 2025"},  // the day is not checked
      {"", "2024-12-01", "December 2024"},
      {"2025-13-01", "2024-02-29", "February 2024"},
  };
  for (const auto& c : cases) {
    // Only the year and month are checked, so day 31 of February is taken, but month 13 falls back
    // to the second date.
    EXPECT_EQ(c.title, monthOfDate(c.date, c.otherwise).title) << c.date << ' ' << c.otherwise;
  }
  const ShownMonth march = monthOfDate("2025-03-10", "");
  EXPECT_EQ(2025, march.year);
  EXPECT_EQ(2, march.month0);
  // Neither is a date: today's month.
  const std::string today = todayText();
  // Neither text has a valid month, so the fallback is the real current month. It is compared
  // through the first 7 characters of `todayText()`.
  const ShownMonth fallback = monthOfDate("2025-00-10", "10/03/2025");
  EXPECT_EQ(today.substr(0, 7), shownMonthDate(fallback));
}

TEST(WeekdayNames, FollowTheGridsColumnsFromMonday) {
  const std::span<const std::string_view> names = weekdayNames();
  ASSERT_EQ(7u, names.size());
  EXPECT_EQ("Monday", names.front());
  EXPECT_EQ("Sunday", names.back());
  // The grid's first and last columns are the first and last names.
  const std::vector<GridDay> grid = monthGrid(2025, 2);
  // `longDate` of the grid's first and last cells checks that the columns start on Monday and end
  // on Sunday.
  EXPECT_TRUE(longDate(grid.front().date).starts_with(names.front())) << grid.front().date;
  EXPECT_TRUE(longDate(grid.back().date).starts_with(names.back())) << grid.back().date;
}

}  // namespace
}  // namespace ledrimo
