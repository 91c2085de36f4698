#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "ledrimo/json.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo::wasm {

// JSON text from JavaScript; null when it does not parse (the typed wrapper
// always sends JSON.stringify output). A value nested deeper than any stored
// value may be fails the call: copying and writing it would exhaust the stack.
inline Json parsedJson(const std::string& text) {
  if (nestsDeeperThan(text)) {
    throw std::invalid_argument("the value handed to the core nests too deeply");
  }
  Json value = Json::parse(text, nullptr, false);
  return value.is_discarded() ? Json() : value;
}

// Compact JSON text for JavaScript; bytes that are not UTF-8 are replaced.
inline std::string jsonText(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ledrimo::wasm
