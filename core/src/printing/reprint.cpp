/*
 * Decides whether printing a cheque should first ask for confirmation, and words that question.
 * reprintQuestion looks up the cheque's stored record and asks only when the record has a printed
 * time. localInstantText turns that UTC instant into a local long date and hours:minutes. It falls
 * back to the stored text when the instant does not parse strictly or cannot be converted.
 */
#include "ledrimo/printing/reprint.hpp"

#include <cstdio>
#include <ctime>

#include "../register/detail/civil_date.hpp"
#include "ledrimo/register/calendar.hpp"

namespace ledrimo {
namespace {

// Returns -1 on the first non-digit. The caller must keep at + count within the text.
int digitsAt(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Seconds since 1970 of "YYYY-MM-DDTHH:MM:SS" followed by optional fractions
// and "Z"; nothing for any other text.
std::optional<std::time_t> utcSeconds(std::string_view text) {
  // Twenty characters is the shortest accepted form: nineteen for date and time plus the final Z.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text.back() != 'Z') {
    return std::nullopt;
  }
  // The fraction is whatever lies between the seconds and Z. It must be a point followed by at
  // least one digit, so ".5" passes and "." does not.
  const std::string_view fraction = text.substr(19, text.size() - 20);
  if (!fraction.empty() && (fraction[0] != '.' || fraction.size() == 1 ||
                            digitsAt(fraction, 1, fraction.size() - 1) < 0)) {
    return std::nullopt;
  }
  const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2),
            second = digitsAt(text, 17, 2);
  // A second of 60 is accepted, which allows a leap second.
  if (year < 0 || month < 1 || month > 12 || day < 1 ||
      static_cast<unsigned>(day) > detail::daysInMonth(year, static_cast<unsigned>(month)) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  const int64_t days =
      detail::daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // days is 64-bit, so the whole sum is computed in 64 bits.
  return static_cast<std::time_t>(days * 86400 + hour * 3600 + minute * 60 + second);
}

}  // namespace

std::string localInstantText(std::string_view isoInstant) {
  const std::optional<std::time_t> seconds = utcSeconds(isoInstant);
  std::tm local{};
  // When parsing or conversion fails, the question shows the instant exactly as stored.
  if (!seconds || !localtime_r(&*seconds, &local)) return std::string(isoInstant);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
  // The local date goes through longDate so it reads the same as dates elsewhere in the register.
  return longDate(date) + " at " + time;
}

std::optional<std::string> reprintQuestion(std::span<const ChequeRecord> records,
                                           const ChequeData& cheque) {
  // A cheque without an id was never stored, so there is nothing to compare.
  if (!cheque.id || cheque.id->empty()) return std::nullopt;
  const ChequeRecord* record = findRecord(records, *cheque.id);
  if (!record) return std::nullopt;
  // Both a missing and an empty printed time mean the cheque has not been printed.
  const std::string_view printedAt = record->printedAt().value_or("");
  if (printedAt.empty()) return std::nullopt;
  return "This cheque was already printed on " + localInstantText(printedAt) + ". Print it again?";
}

}  // namespace ledrimo
