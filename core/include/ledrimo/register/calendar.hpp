#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/register/register_query.hpp"

namespace ledrimo {

// The calendar's status filter: "all", "saved", "printed", "cleared"; any
// other than all keeps the records of exactly that status.
enum class CalendarFilter { All, Saved, Printed, Cleared };
std::optional<CalendarFilter> parseCalendarFilter(std::string_view text);

// One day of a month grid.
struct GridDay {
  std::string date;  // YYYY-MM-DD
  int day = 0;
  bool inShownMonth = false;
};

// The Monday-first grid of a month (month0: 0 January … 11 December; other
// values roll over into the neighbouring years): the last days of the previous
// month back to Monday, every day of the month, then the first days of the
// next month up to a whole number of weeks. 28, 35 or 42 days.
std::vector<GridDay> monthGrid(int64_t year, int month0);

struct CalendarMarkers {
  size_t due = 0;  // saved, dated today or earlier
  size_t printed = 0;
  size_t postdated = 0;  // saved, dated after today; 0 when either other marker shows
  size_t stale = 0;      // printed and stale on today (also counted as printed)
};

struct CalendarCell {
  GridDay day;
  bool isToday = false;
  bool isSelected = false;
  size_t count = 0;       // the day's cheques that pass the filter and the search
  double total = 0;       // their amounts, summed in list order, spoiled leaves left out
  std::string totalText;  // "Rs. 12,500" for 12,500.75; empty unless the total is above 0
  CalendarMarkers markers;
};

// The shown month's figures over all records dated in it (no filter, no search).
// Spoiled leaves count in neither the month total nor its number of records.
struct MonthFigures {
  double monthTotal = 0;
  size_t monthCount = 0;
  double printedTotal = 0;
  size_t printedCount = 0;
  size_t due = 0;        // saved, dated today or earlier
  size_t postdated = 0;  // saved, dated after today
  size_t stale = 0;      // printed and stale on today
  size_t spoiled = 0;
};

struct CalendarQuery {
  int64_t year = 0;
  int month0 = 0;
  std::string today;     // YYYY-MM-DD
  std::string selected;  // YYYY-MM-DD
  CalendarFilter filter = CalendarFilter::All;
  std::string search;
};

struct CalendarMonth {
  std::vector<CalendarCell> cells;
  MonthFigures figures;
};

// The month grid with each day's cheques (records dated on it that pass the
// filter and the search of payee, bank name, cheque number and amount, never
// the date), and the month's figures.
CalendarMonth calendarMonth(const RegisterIndex& index, const CalendarQuery& query);

// The side panel's list for one date: every record dated on it, in list
// order, whatever the filter and search, and the sum of their amounts.
struct DayRecords {
  std::vector<size_t> positions;
  double total = 0;  // spoiled leaves left out
};
DayRecords recordsOnDate(const RegisterIndex& index, std::string_view date);

// The side panel's status pill: Printed (blue), or "Stale" (orange) once a
// printed cheque is stale, Cleared (green), Cancelled (grey), Spoiled (rose),
// otherwise "Due Today" (amber) for a date up to today, even an
// overdue one, else "Post-Dated" (indigo).
struct StatusPill {
  std::string_view label;
  std::string_view colour;
};
StatusPill calendarPill(const ChequeRecord& record, std::string_view today);

// "Monday, March 3, 2025" for "2025-03-03"; the text itself when it is not a
// real YYYY-MM-DD date. Worked out without the C library's locale or clock.
std::string longDate(std::string_view date);

// A month as the calendar and the date picker show it: its year, its month0
// (0 January … 11 December) and its title, "March 2025".
struct ShownMonth {
  int64_t year = 0;
  int month0 = 0;
  std::string title;
};

// The month `month0` of `year`, rolled over into the neighbouring years as
// monthGrid does, so a view steps a month by adding one to month0.
ShownMonth shownMonth(int64_t year, int month0);

// The month of a YYYY-MM-DD date (day not checked); when it is no such text,
// the month of `otherwise`, and failing that the month of today.
ShownMonth monthOfDate(std::string_view date, std::string_view otherwise);

// The weekday names in the order of the grid's columns, Monday first.
std::span<const std::string_view> weekdayNames();

}  // namespace ledrimo
