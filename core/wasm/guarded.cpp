#include "guarded.hpp"

#include <emscripten/emscripten.h>

#include <cstring>
#include <exception>
#include <new>

EM_JS(void, ledrimo_throw_error, (const char* text), { throw new Error(UTF8ToString(text)); });

namespace ledrimo::wasm {
namespace {

// Room for the text of one failure. Kept outside any C++ object, so that
// nothing is left to release once the Error below has left the module.
char failureText[1024];

void remember(const char* text) noexcept {
  std::strncpy(failureText, text, sizeof failureText - 1);
  failureText[sizeof failureText - 1] = '\0';
}

}  // namespace

void rememberFailure() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    remember("Ledrimo ran out of memory");
  } catch (const std::exception& error) {
    remember(error.what());
  } catch (...) {
    remember("an unexpected failure in the Ledrimo core");
  }
}

void failCall() {
  ledrimo_throw_error(failureText);
  __builtin_unreachable();
}

}  // namespace ledrimo::wasm
