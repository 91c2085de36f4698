#pragma once

#include <glib.h>

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "ledrimo/failure_text.hpp"
#include "ledrimo/result.hpp"

namespace ledrimo::host {

// A message from the page as JSON: an error text when it is not JSON or nests
// deeper than any message needs (reading such a message would exhaust the
// stack). Empty text counts as null.
Result<nlohmann::json> parseBridgeMessage(std::string_view text);

// The one filter between C code (WebKit, GTK, GLib's main loop) and native
// code: runs a handler's body, and when anything escapes it, hands its text
// to `fail` (which answers the page with it, or logs it) instead of letting
// it unwind into C frames, where it would end the program.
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
    std::forward<Fail>(fail)(std::string(failureText(failure)));
  } catch (...) {
    // Nothing is left to answer with; the page's request stays unanswered.
  }
}

// A failure that no reply can carry goes to the log.
inline void logUnansweredFailure(const std::string& failure) noexcept {
  g_warning("A window callback failed: %s", failure.c_str());
}

template <auto F, auto Failed>
struct GuardedCallback;

template <typename R, typename... A, R (*F)(A...), auto Failed>
struct GuardedCallback<F, Failed> {
  static R call(A... args) noexcept {
    // The callback's answer when it failed: Failed(args…, text) when given,
    // else a zero value (FALSE, nullptr).
    const auto failed = [&](const std::string& failure) -> R {
      logUnansweredFailure(failure);
      if constexpr (!std::is_null_pointer_v<decltype(Failed)>) {
        return Failed(args..., failure);
      } else if constexpr (!std::is_void_v<R>) {
        return R{};
      }
    };
    if constexpr (std::is_void_v<R>) {
      runGuarded([&] { F(args...); }, failed);
    } else {
      R result{};
      runGuarded([&] { result = F(args...); },
                 [&](const std::string& failure) { result = failed(failure); });
      return result;
    }
  }
};

// A C callback (a GLib signal handler, source function or async completion,
// a WebKit hook) behind the filter, as a function pointer of the same type:
// whatever escapes F is logged, and the callback returns
// Failed(args…, failure text) when Failed is given, else a zero value.
template <auto F, auto Failed = nullptr>
inline constexpr auto guardedCallback = &GuardedCallback<F, Failed>::call;

}  // namespace ledrimo::host
