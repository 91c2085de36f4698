#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace ledrimo {

// Where the core reads the current time; tests pass a fixed one.
using Clock = std::function<std::chrono::system_clock::time_point()>;

// The system's clock.
Clock systemClock();

// The user's local calendar date of an instant, as YYYY-MM-DD.
std::string localDateText(std::chrono::system_clock::time_point instant);

}  // namespace ledrimo
