/*
 * Reads a date as the user types it. It accepts eight bare digits as DDMMYYYY, a four-digit first
 * group as YYYY-MM-DD, and otherwise D/M/YYYY, with '/', '-' or '.' as separators. Each reading is
 * judged as accepted with a stored YYYY-MM-DD date, incomplete while typing goes on, impossible
 * with a reason, or refused through the default entry. dateFieldText works the other way: it shows
 * the user's own text while that still reads as the stored date, and otherwise rewrites the stored
 * date as DD/MM/YYYY.
 */
#include "ledrimo/cheque/date_entry.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../register/detail/civil_date.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kHowToType = "Type the date as DD/MM/YYYY, e.g. 05/03/2027.";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '/' || c == '-' || c == '.'; }
// Splits at every separator, so empty groups are kept: "05//" gives ["05", "", ""].
std::vector<std::string_view> groupsOf(std::string_view text) {
  std::vector<std::string_view> groups;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || isSeparator(text[i])) {
      groups.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return groups;
}

// Callers pass only digit groups; an empty group reads as 0.
unsigned numberOf(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

std::string twoDigits(unsigned value) {
  char text[8];
  // The modulo keeps the value within the buffer; these helpers only build stored dates and
  // messages.
  std::snprintf(text, sizeof text, "%02u", value % 100);
  return text;
}

std::string fourDigits(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04u", value % 10000);
  return text;
}

DateEntry incomplete(std::string_view text) {
  return {DateEntry::Verdict::Incomplete, std::string(text), "", std::string(kHowToType)};
}

// A whole date, day, month and four-digit year as typed.
DateEntry wholeDate(std::string_view text, std::string_view day, std::string_view month,
                    std::string_view year) {
  // Starts as Impossible; only a date that passes every check below becomes Accepted.
  DateEntry entry{DateEntry::Verdict::Impossible, std::string(text), "", ""};
  const unsigned y = numberOf(year);
  const unsigned m = numberOf(month);
  const unsigned d = numberOf(day);
  if (y == 0) {
    entry.message = "0000 is not a year.";
  } else if (m < 1 || m > 12) {
    entry.message = std::string(month) + " is not a month: dates are DD/MM/YYYY.";
  } else if (const unsigned days = detail::daysInMonth(y, m); d < 1 || d > days) {
    entry.message = "There is no " + twoDigits(d) + "/" + twoDigits(m) + "/" + fourDigits(y) +
                    ": that month has " + std::to_string(days) + " days.";
  } else {
    entry.verdict = DateEntry::Verdict::Accepted;
    entry.date = fourDigits(y) + "-" + twoDigits(m) + "-" + twoDigits(d);
  }
  return entry;
}

// Whether a YYYY-MM-DD text, exactly.
bool isStoredDate(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (const size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!isDigit(date[i])) return false;
  }
  return true;
}

}  // namespace

DateEntry readDateEntry(std::string_view typed) {
  const std::string_view text = trimWhitespace(typed);
  // Empty input is accepted with an empty date, which clears the field.
  if (text.empty()) return {DateEntry::Verdict::Accepted, "", "", ""};
  const bool dateCharacters =
      std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || isSeparator(c); });
  // Any character that is not a digit or separator returns the default entry.
  if (!dateCharacters) return {};

  const std::vector<std::string_view> groups = groupsOf(text);
  if (groups.size() > 3) return {};

  // Digits only: DDMMYYYY.
  if (groups.size() == 1) {
    // "0503202" is incomplete, while "05032027" reads as day 05, month 03 and year 2027.
    if (text.size() > 8) return {};
    if (text.size() < 8) return incomplete(text);
    return wholeDate(text, text.substr(0, 2), text.substr(2, 2), text.substr(4, 4));
  }

  // A four-digit first group can only be a year: YYYY-MM-DD, as the register writes dates.
  if (groups[0].size() == 4) {
    // "2027-3-5" passes and becomes 2027-03-05; a month or day longer than two digits is refused.
    if (groups[1].size() > 2 || (groups.size() == 3 && groups[2].size() > 2)) return {};
    if (groups.size() < 3 || groups[1].empty() || groups[2].empty()) return incomplete(text);
    return wholeDate(text, groups[2], groups[1], groups[0]);
  }

  // Day first: D/M/YYYY.
  if (groups[0].size() > 2 || groups[1].size() > 2) return {};
  if (groups.size() == 3 && groups[2].size() > 4) return {};
  // The year must reach four digits before the date is checked, so "5/3/27" stays incomplete and
  // never passes.
  if (groups.size() < 3 || groups[0].empty() || groups[1].empty() || groups[2].size() < 4) {
    return incomplete(text);
  }
  return wholeDate(text, groups[0], groups[1], groups[2]);
}

std::string dateFieldText(std::string_view typed, std::string_view date) {
  const DateEntry entry = readDateEntry(typed);
  // "5/3/2027" stays as typed while it still reads as the stored date.
  if (entry.verdict == DateEntry::Verdict::Accepted && entry.date == date) return entry.text;
  // Stored text not in exact YYYY-MM-DD form is shown unchanged.
  if (!isStoredDate(date)) return std::string(date);
  return std::string(date.substr(8, 2)) + "/" + std::string(date.substr(5, 2)) + "/" +
         std::string(date.substr(0, 4));
}

std::string skipYearLabelDigits(std::string_view date) {
  // An empty date gives a fixed text; otherwise the two characters after the first two, so
  // "2027-03-05" gives "27".
  if (date.empty()) return "26";
  return std::string(date.substr(std::min<size_t>(2, date.size()), 2));
}

}  // namespace ledrimo
