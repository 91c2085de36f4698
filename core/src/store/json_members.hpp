#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ledrimo/json.hpp"

namespace ledrimo::detail {

// The member under key, or nothing when value is not an object or lacks it.
const Json* member(const Json& value, std::string_view key);

// The value pointed to, or JSON null for none.
const Json& valueOrNull(const Json* value);

// A member that is present and not null: what the stored data counts as given.
bool isGiven(const Json* value);

// The number held by a member; nothing when absent, null or not a number.
std::optional<double> numberOf(const Json* value);

// The truth value held by a member; nothing when absent, null or not one.
std::optional<bool> flagOf(const Json* value);

// Text of a member; empty when absent or not a text.
std::string_view textOf(const Json* value);

// Text of a member; nothing when absent or not a text.
std::optional<std::string_view> givenTextOf(const Json* value);

// A number as the interface writes it: whole numbers as integers, so the
// stored text reads "180" and not "180.0".
Json jsonNumber(double value);

// `{...base, ...top}` in place: base's keys keep their places and take top's
// values where top holds them, top's other keys follow in top's order. A top
// that is not an object adds nothing; a base that is not one becomes empty
// first. Keys listed in `kept` keep base's value. Both objects have unique
// keys, so the work grows with the size of top, never with its square.
void layOver(Json& base, const Json& top, std::span<const std::string_view> kept = {});

// The same on a copy of base.
Json overlay(const Json& base, const Json& top);

}  // namespace ledrimo::detail
