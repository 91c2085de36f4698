#include "guarded.hpp"

#include <emscripten/emscripten.h>

#include <cstring>
#include <exception>

#include "ledrimo/failure_text.hpp"

EM_JS(void, ledrimo_throw_error, (const char* text), { throw new Error(UTF8ToString(text)); });

namespace ledrimo::wasm {
namespace {

// Room for the text of one failure. Kept outside any C++ object, so that
// nothing is left to release once the Error below has left the module.
char rememberedText[1024];

void remember(const char* text) noexcept {
  std::strncpy(rememberedText, text, sizeof rememberedText - 1);
  rememberedText[sizeof rememberedText - 1] = '\0';
}

}  // namespace

void rememberFailure() noexcept { remember(ledrimo::failureText(std::current_exception())); }

void failCall() {
  ledrimo_throw_error(rememberedText);
  __builtin_unreachable();
}

}  // namespace ledrimo::wasm
