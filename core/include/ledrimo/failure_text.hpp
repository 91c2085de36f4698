#pragma once

#include <exception>

namespace ledrimo {

// What a failure that escaped says, for the page or the log: the exception's
// own text, or a plain sentence for one that has none. Allocates nothing, so
// it also serves when memory ran out; the text lives as long as `failure`.
const char* failureText(const std::exception_ptr& failure) noexcept;

}  // namespace ledrimo
