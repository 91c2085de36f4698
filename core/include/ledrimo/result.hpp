#pragma once

#include <string>
#include <utility>
#include <variant>

namespace ledrimo {

// The failure side of a Result: a text written for the person who will read it.
struct Error {
  std::string message;
};

// A value or an error text. The core reports failures this way so that no
// exception ever has to cross the WebAssembly or bridge boundary.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const std::string& error() const { return std::get<Error>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

// Success without a value.
struct Ok {};
using Status = Result<Ok>;

}  // namespace ledrimo
