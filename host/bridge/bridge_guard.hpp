#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// A message from the page as JSON: an error text when it is not JSON or nests
// deeper than any message needs (reading such a message would exhaust the
// stack). Empty text counts as null.
Result<nlohmann::json> parseBridgeMessage(std::string_view text);

// The reply text for an exception that escaped a handler.
std::string failureText(const std::exception_ptr& failure) noexcept;

// The one filter between the page and native code: runs a handler's body,
// and when anything escapes it, hands its text to `fail` (which answers the
// page with it) instead of letting it unwind into the web view's C code.
template <typename Body, typename Fail>
void runGuarded(Body&& body, Fail&& fail) noexcept {
  std::exception_ptr failure;
  try {
    std::forward<Body>(body)();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) return;
  try {
    std::forward<Fail>(fail)(failureText(failure));
  } catch (...) {
    // Nothing is left to answer with; the page's request stays unanswered.
  }
}

}  // namespace ledrimo::host
