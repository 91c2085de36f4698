/*
 * Builds the register's month calendar and the date texts around it. monthGrid lays out whole
 * Monday-first weeks covering a month. calendarMonth then makes one cell per grid day and counts
 * into it the entries whose date matches and that pass the search and status filter. The month's
 * figures are taken from every entry dated in the shown month, whatever the search or filter. The
 * remaining functions give a day's records, status pills, long date text and the month to show for
 * a date.
 */
#include "ledrimo/register/calendar.hpp"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "detail/civil_date.hpp"
#include "ledrimo/cheque/text_rules.hpp"

namespace ledrimo {
namespace {

using detail::civilFromDays;
using detail::daysFromCivil;
using detail::daysInMonth;
using detail::floorDiv;
using detail::weekdayFromMonday;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Zero-padded YYYY-MM-DD, the same form as entry dates, so cells and entries can be matched as
// text.
std::string dateText(const detail::CivilDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.year),
                date.month, date.day);
  return text;
}

bool passesCalendarFilter(const RegisterIndex::Entry& entry, CalendarFilter filter) {
  switch (filter) {
    case CalendarFilter::All: return true;
    case CalendarFilter::Saved: return entry.status == RecordStatus::Saved;
    case CalendarFilter::Printed: return entry.status == RecordStatus::Printed;
    case CalendarFilter::Cleared: return entry.status == RecordStatus::Cleared;
  }
  // Reached only for a filter value outside the four cases, which then lets every entry through.
  return true;
}

// "Rs. " and the grouped rupees: the cell has no room for the cents.
std::string cellTotalText(double total) {
  // When the text has no '.', find gives npos and substr keeps all of it.
  const std::string figures = formatAmount(total);
  return "Rs. " + figures.substr(0, figures.find('.'));
}

// Spoiled entries add to the count but not the total. Cancelled ones add to both and set no
// marker.
void countInCell(CalendarCell& cell, const RegisterIndex::Entry& entry, std::string_view today) {
  ++cell.count;
  if (entry.status != RecordStatus::Spoiled) cell.total += entry.amount;
  if (entry.status == RecordStatus::Printed) {
    ++cell.markers.printed;
    if (isStale(entry.status, entry.date, today)) ++cell.markers.stale;
  } else if (entry.status == RecordStatus::Saved) {
    ++(isDue(entry.date, today) ? cell.markers.due : cell.markers.postdated);
  }
}

void countInFigures(MonthFigures& figures, const RegisterIndex::Entry& entry,
                    std::string_view today) {
  // Spoiled entries count only as spoiled, never in the month's count or totals.
  if (entry.status == RecordStatus::Spoiled) {
    ++figures.spoiled;
    return;
  }
  ++figures.monthCount;
  figures.monthTotal += entry.amount;
  if (entry.status == RecordStatus::Printed) {
    ++figures.printedCount;
    figures.printedTotal += entry.amount;
    if (isStale(entry.status, entry.date, today)) ++figures.stale;
  } else if (entry.status == RecordStatus::Saved) {
    ++(isDue(entry.date, today) ? figures.due : figures.postdated);
  }
}

void finishCell(CalendarCell& cell) {
  // A post-dated marker would only repeat what a due or printed one already flags.
  if (cell.markers.due > 0 || cell.markers.printed > 0) cell.markers.postdated = 0;
  // A cell shows a total only when it is positive, so a day holding only spoiled cheques shows
  // none.
  if (cell.count > 0 && cell.total > 0) cell.totalText = cellTotalText(cell.total);
}

// Two decimal digits at text[pos], or -1.
int twoDigits(std::string_view text, size_t pos) {
  // The caller must ensure pos + 1 is inside text.
  const char a = text[pos];
  const char b = text[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::optional<CalendarFilter> parseCalendarFilter(std::string_view text) {
  if (text == "all") return CalendarFilter::All;
  if (text == "saved") return CalendarFilter::Saved;
  if (text == "printed") return CalendarFilter::Printed;
  if (text == "cleared") return CalendarFilter::Cleared;
  return std::nullopt;
}

std::vector<GridDay> monthGrid(int64_t year, int month0) {
  // month0 may lie outside 0 to 11. For example, -1 becomes December of the year before and 12
  // becomes January of the next.
  year += floorDiv(month0, 12);
  const auto month = static_cast<unsigned>(month0 - floorDiv(month0, 12) * 12 + 1);
  const int64_t first = daysFromCivil(year, month, 1);
  const int64_t leading = weekdayFromMonday(first);
  const int64_t length = daysInMonth(year, month);
  // Rounds up to whole weeks. For example, 5 leading days and 31 days give (36 + 6) / 7 = 6 weeks,
  // which is 42 cells.
  const int64_t cells = (leading + length + 6) / 7 * 7;

  std::vector<GridDay> grid;
  grid.reserve(static_cast<size_t>(cells));
  for (int64_t i = 0; i < cells; ++i) {
    // Leading and trailing cells hold real dates from the neighbouring months but are flagged as
    // outside the shown month.
    const detail::CivilDate date = civilFromDays(first - leading + i);
    grid.push_back(
        {dateText(date), static_cast<int>(date.day), i >= leading && i < leading + length});
  }
  return grid;
}

CalendarMonth calendarMonth(const RegisterIndex& index, const CalendarQuery& query) {
  CalendarMonth month;
  // Its keys view strings owned by month.cells. The map is filled only after the last push_back,
  // since a reallocation would leave them dangling.
  std::unordered_map<std::string_view, size_t> cellOfDate;
  std::string monthPrefix;
  for (GridDay& day : monthGrid(query.year, query.month0)) {
    CalendarCell cell;
    cell.isToday = day.date == query.today;
    cell.isSelected = day.date == query.selected;
    // Day 1's date less "-01" is the shown month as YYYY-MM.
    if (day.inShownMonth && monthPrefix.empty()) {
      monthPrefix = day.date.substr(0, day.date.size() - 3);
    }
    cell.day = std::move(day);
    month.cells.push_back(std::move(cell));
  }
  for (size_t i = 0; i < month.cells.size(); ++i) cellOfDate.emplace(month.cells[i].day.date, i);

  // hits is indexed by register position. The search leaves dates out, so matching stays on
  // payee-like fields.
  const std::vector<bool> hits =
      index.searchHits(searchNeedle(query.search), SearchScope::WithoutDate);
  for (size_t position = 0; position < index.size(); ++position) {
    const RegisterIndex::Entry& entry = index.entry(position);
    // Figures are counted before the search and filter checks, so they always describe the whole
    // month.
    if (entry.date.starts_with(monthPrefix)) countInFigures(month.figures, entry, query.today);
    if (!hits[position] || !passesCalendarFilter(entry, query.filter)) continue;
    const auto cell = cellOfDate.find(entry.date);
    // Entries dated outside the grid's weeks have no cell and are skipped.
    if (cell == cellOfDate.end()) continue;
    countInCell(month.cells[cell->second], entry, query.today);
  }
  for (CalendarCell& cell : month.cells) finishCell(cell);
  return month;
}

// Lists every entry on the date, whatever its status. Spoiled ones are listed but left out of the
// total.
DayRecords recordsOnDate(const RegisterIndex& index, std::string_view date) {
  DayRecords day;
  for (size_t position = 0; position < index.size(); ++position) {
    const RegisterIndex::Entry& entry = index.entry(position);
    if (entry.date != date) continue;
    day.positions.push_back(position);
    if (entry.status != RecordStatus::Spoiled) day.total += entry.amount;
  }
  return day;
}

StatusPill calendarPill(const ChequeRecord& record, std::string_view today) {
  // A record without a status is treated as Saved.
  switch (record.status().value_or(RecordStatus::Saved)) {
    case RecordStatus::Printed:
      if (isStale(record, today)) return {"Stale", "orange"};
      return {"Printed", "blue"};
    case RecordStatus::Cleared: return {"Cleared", "green"};
    case RecordStatus::Cancelled: return {"Cancelled", "grey"};
    case RecordStatus::Spoiled: return {"Spoiled", "rose"};
    case RecordStatus::Saved: break;
  }
  // A saved cheque dated today or earlier is due. A later one is post-dated.
  if (isDue(record.date(), today)) return {"Due Today", "amber"};
  return {"Post-Dated", "indigo"};
}

std::string longDate(std::string_view date) {
  // Any text that is not a real YYYY-MM-DD date comes back unchanged.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::string(date);
  const int century = twoDigits(date, 0);
  const int yearOfCentury = twoDigits(date, 2);
  const int month = twoDigits(date, 5);
  const int day = twoDigits(date, 8);
  if (century < 0 || yearOfCentury < 0 || month < 1 || month > 12 || day < 1) {
    return std::string(date);
  }
  // Only four-digit years from 0 to 9999 reach this point.
  const int year = century * 100 + yearOfCentury;
  if (static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month))) {
    return std::string(date);
  }
  const unsigned weekday = weekdayFromMonday(
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  return std::string(kWeekdayNames[weekday]) + ", " +
         std::string(kMonthNames[static_cast<size_t>(month - 1)]) + " " + std::to_string(day) +
         ", " + std::to_string(year);
}

ShownMonth shownMonth(int64_t year, int month0) {
  // Normalises month0 as monthGrid does, so 13 gives February of the following year.
  const int64_t yearsOver = floorDiv(month0, 12);
  const auto month = static_cast<int>(month0 - yearsOver * 12);
  ShownMonth shown{year + yearsOver, month, {}};
  shown.title =
      std::string(kMonthNames[static_cast<size_t>(month)]) + " " + std::to_string(shown.year);
  return shown;
}

namespace {

// The month of a YYYY-MM-DD text whose month is 01 to 12 (the day is not checked).
std::optional<ShownMonth> monthOfText(std::string_view text) {
  // Rejects wrong shapes and months, but accepts day digits that are out of range, such as 00 or
  // 99.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int century = twoDigits(text, 0);
  const int yearOfCentury = twoDigits(text, 2);
  const int month = twoDigits(text, 5);
  if (century < 0 || yearOfCentury < 0 || month < 1 || month > 12 || twoDigits(text, 8) < 0) {
    return std::nullopt;
  }
  return shownMonth(century * 100 + yearOfCentury, month - 1);
}

}  // namespace

// Tries the date, then the fallback text, then today. If none parses, it returns a
// default-constructed ShownMonth.
ShownMonth monthOfDate(std::string_view date, std::string_view otherwise) {
  if (const std::optional<ShownMonth> month = monthOfText(date)) return *month;
  if (const std::optional<ShownMonth> month = monthOfText(otherwise)) return *month;
  return monthOfText(todayText()).value_or(ShownMonth{});
}

// The names run Monday first, the same order as the grid's columns.
std::span<const std::string_view> weekdayNames() { return kWeekdayNames; }

}  // namespace ledrimo
