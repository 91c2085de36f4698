/*
 * Turns a captured exception into message text without throwing; a null pointer or an exception
 * not derived from std::exception gets a fixed generic message.
 */
#include "ledrimo/failure_text.hpp"

#include <new>

namespace ledrimo {

const char* failureText(const std::exception_ptr& failure) noexcept {
  if (!failure) return "an unexpected failure in Ledrimo";
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Ledrimo ran out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "an unexpected failure in Ledrimo";
}

}  // namespace ledrimo
