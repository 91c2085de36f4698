#pragma once

// The one filter between JavaScript and the core: every export runs inside
// it, and whatever the core throws reaches the page as an Error carrying the
// exception's text, never as a bare number or an aborted module.

#include <utility>

namespace ledrimo::wasm {

// Keeps the text of the exception being handled, for failCall.
void rememberFailure() noexcept;

// Throws a JavaScript Error with the remembered text. Called after the C++
// handler has finished, so the exception itself is released first.
//
// Neither this nor the filters below may be noexcept: with WebAssembly's own
// exception handling (-fwasm-exceptions), the terminate handler the compiler
// wraps around a noexcept body catches foreign (JavaScript) exceptions too,
// so the Error would end in std::terminate and abort the module instead of
// reaching the page.
[[noreturn]] void failCall();

template <auto F>
struct GuardedExport;

template <typename R, typename... A, R (*F)(A...)>
struct GuardedExport<F> {
  using Pointer = R (*)(A...);
  static R call(A... args) {
    try {
      return F(std::forward<A>(args)...);
    } catch (...) {
      rememberFailure();
    }
    failCall();
  }
};

template <typename C, typename R, typename... A, R (C::*M)(A...)>
struct GuardedExport<M> {
  using Pointer = R (*)(C&, A...);
  static R call(C& self, A... args) {
    try {
      return (self.*M)(std::forward<A>(args)...);
    } catch (...) {
      rememberFailure();
    }
    failCall();
  }
};

template <typename C, typename R, typename... A, R (C::*M)(A...) const>
struct GuardedExport<M> {
  using Pointer = R (*)(const C&, A...);
  static R call(const C& self, A... args) {
    try {
      return (self.*M)(std::forward<A>(args)...);
    } catch (...) {
      rememberFailure();
    }
    failCall();
  }
};

// The export F behind the filter, as a plain function pointer for embind
// (a method becomes a function taking the object first).
template <auto F>
inline constexpr typename GuardedExport<F>::Pointer guarded = &GuardedExport<F>::call;

}  // namespace ledrimo::wasm
