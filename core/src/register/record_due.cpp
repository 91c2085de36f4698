#include "ledrimo/register/cheque_record.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "detail/civil_date.hpp"

namespace ledrimo {
namespace {

using detail::daysFromCivil;
using detail::daysInMonth;

// Reads a run of up to nine digits at `pos`; nothing when there is none.
std::optional<int64_t> readNumber(std::string_view text, size_t& pos) {
  const size_t start = pos;
  int64_t value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (pos - start == 9) return std::nullopt;
    value = value * 10 + (text[pos++] - '0');
  }
  if (pos == start) return std::nullopt;
  return value;
}

std::optional<int64_t> readPart(std::string_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '-') return std::nullopt;
  ++pos;
  return readNumber(text, pos);
}

// The day number of a YYYY-MM-DD text. Stored dates are not checked when they
// are read, so a text that is not a real date is read as far as it goes: a
// leading year, then a month and a day where present (missing ones are 1),
// each brought into its valid range ("2026-02-30" is read as 28 February,
// "2026-13-45" as 31 December). Nothing when not even a year leads the text.
std::optional<int64_t> dayNumber(std::string_view date) {
  size_t pos = 0;
  const std::optional<int64_t> year = readNumber(date, pos);
  if (!year) return std::nullopt;
  const std::optional<int64_t> monthPart = readPart(date, pos);
  const auto month = static_cast<unsigned>(std::clamp<int64_t>(monthPart.value_or(1), 1, 12));
  const std::optional<int64_t> dayPart = monthPart ? readPart(date, pos) : std::nullopt;
  const auto day =
      static_cast<unsigned>(std::clamp<int64_t>(dayPart.value_or(1), 1, daysInMonth(*year, month)));
  return daysFromCivil(*year, month, day);
}

// Whole calendar days from today to a later date, at least 1.
int daysAhead(std::string_view today, std::string_view date) {
  const std::optional<int64_t> from = dayNumber(today);
  const std::optional<int64_t> to = dayNumber(date);
  if (!from || !to) return 1;
  return static_cast<int>(std::clamp<int64_t>(*to - *from, 1, INT_MAX));
}

// The day number six calendar months after a date, the day clamped to the
// month's length.
std::optional<int64_t> sixMonthsOn(std::string_view date) {
  const std::optional<int64_t> start = dayNumber(date);
  if (!start) return std::nullopt;
  const detail::CivilDate from = detail::civilFromDays(*start);
  const unsigned monthIndex = from.month - 1 + 6;
  const int64_t year = from.year + monthIndex / 12;
  const unsigned month = monthIndex % 12 + 1;
  return daysFromCivil(year, month, std::min(from.day, daysInMonth(year, month)));
}

std::string dateText(int64_t days) {
  const detail::CivilDate date = detail::civilFromDays(days);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.year),
                date.month, date.day);
  return text;
}

RecordDue due(DueState state, std::string label, std::string_view colour, int days = 0) {
  return RecordDue{state, std::move(label), colour, days};
}

}  // namespace

std::optional<std::string> staleFrom(std::string_view date) {
  const std::optional<int64_t> lastPayable = sixMonthsOn(date);
  if (!lastPayable) return std::nullopt;
  return dateText(*lastPayable + 1);
}

bool isStale(std::optional<RecordStatus> status, std::string_view date, std::string_view today) {
  if (status != RecordStatus::Printed) return false;
  const std::optional<int64_t> lastPayable = sixMonthsOn(date);
  const std::optional<int64_t> now = dayNumber(today);
  return lastPayable && now && *now > *lastPayable;
}

std::optional<std::string> staleBefore(std::string_view today) {
  const std::optional<int64_t> now = dayNumber(today);
  if (!now) return std::nullopt;
  const detail::CivilDate to = detail::civilFromDays(*now);
  const auto monthsBack = static_cast<int64_t>(to.month) - 1 - 6;
  const int64_t year = to.year + detail::floorDiv(monthsBack, 12);
  const auto month = static_cast<unsigned>(monthsBack - detail::floorDiv(monthsBack, 12) * 12 + 1);
  // Six months back from 31 August is no day of February: every February date
  // runs to the 28th or 29th, short of today, so the first payable date is 1 March.
  if (to.day > daysInMonth(year, month)) {
    return dateText(daysFromCivil(year, month, daysInMonth(year, month)) + 1);
  }
  return dateText(daysFromCivil(year, month, to.day));
}

bool isStale(const ChequeRecord& record, std::string_view today) {
  return isStale(record.status(), record.date(), today);
}

RecordDue recordDueState(const ChequeRecord& record, std::string_view today) {
  const std::optional<RecordStatus> status = record.status();
  if (status == RecordStatus::Cleared) return due(DueState::Cleared, "Cleared", "green");
  if (status == RecordStatus::Cancelled) return due(DueState::Cancelled, "Cancelled", "grey");
  if (status == RecordStatus::Spoiled) return due(DueState::Spoiled, "Spoiled", "rose");
  if (status == RecordStatus::Printed) {
    if (isStale(status, record.date(), today)) return due(DueState::Stale, "Stale", "orange");
    return due(DueState::Printed, "Printed", "blue");
  }

  const std::string_view date = record.date();
  if (!isDue(date, today)) {
    const int days = daysAhead(today, date);
    return due(DueState::Postdated, "Post-Dated (" + std::to_string(days) + "d)", "indigo", days);
  }
  if (date == today) return due(DueState::Today, "Due Today", "amber");
  return due(DueState::Overdue, "Overdue", "red");
}

void addToCounts(RecordCounts& counts, std::optional<RecordStatus> status, std::string_view date,
                 std::string_view today) {
  ++counts.total;
  if (status == RecordStatus::Printed) {
    ++counts.printed;
    if (isStale(status, date, today)) ++counts.stale;
  } else if (status == RecordStatus::Spoiled) {
    ++counts.spoiled;
  } else if (status == RecordStatus::Saved) {
    ++counts.saved;
    ++(isDue(date, today) ? counts.due : counts.postdated);
  }
}

RecordCounts countRecords(std::span<const ChequeRecord> records, std::string_view today) {
  RecordCounts counts;
  for (const ChequeRecord& record : records) {
    addToCounts(counts, record.status(), record.date(), today);
  }
  return counts;
}

}  // namespace ledrimo
