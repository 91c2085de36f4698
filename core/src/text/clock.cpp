/*
 * Supplies a clock that reads system time, and formats an instant as a local year-month-day date.
 */
#include "ledrimo/clock.hpp"

#include <cstdio>
#include <ctime>

namespace ledrimo {

Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

std::string localDateText(std::chrono::system_clock::time_point instant) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[48];
  // tm_year counts from 1900 and tm_mon counts from 0, hence the offsets.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace ledrimo
