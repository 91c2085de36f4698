/*
 * Reads members of parsed JSON leniently: an absent, null or wrongly typed member gives nothing or
 * empty instead of throwing. The module also writes numbers and merges objects. member finds a key
 * by linear scan and returns a pointer, which the other readers take as input, as in
 * textOf(member(record, "id")). layOver merges one object into another in place, keeping base's
 * key order, and overlay does the same on a copy.
 */
#include "json_members.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace ledrimo::detail {

const Json* member(const Json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  // A linear scan over the object's members, so the lookup does not depend on how the object
  // orders its keys. The is_object check makes get_ref valid.
  for (const auto& [name, memberValue] : value.get_ref<const Json::object_t&>()) {
    if (name == key) return &memberValue;
  }
  return nullptr;
}

const Json& valueOrNull(const Json* value) {
  // A static null, so the reference returned for a missing value stays valid after the call.
  static const Json null;
  return value != nullptr ? *value : null;
}

bool isGiven(const Json* value) { return value != nullptr && !value->is_null(); }

std::optional<double> numberOf(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<bool> flagOf(const Json* value) {
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::string_view textOf(const Json* value) { return givenTextOf(value).value_or(""); }

std::optional<std::string_view> givenTextOf(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get_ref<const std::string&>();
}

Json jsonNumber(double value) {
  // Within 2^53 every whole double converts to an integer exactly.
  if (std::isfinite(value) && std::fabs(value) < 9007199254740992.0 && std::trunc(value) == value) {
    return Json(static_cast<int64_t>(value));
  }
  return Json(value);
}

void layOver(Json& base, const Json& top, std::span<const std::string_view> kept) {
  if (!base.is_object()) base = Json::object();
  if (!top.is_object()) return;
  Json::object_t& merged = base.get_ref<Json::object_t&>();
  // Fixed before any append, so keys added from top are never searched again.
  const auto baseSize = static_cast<std::ptrdiff_t>(merged.size());
  for (const auto& topMember : top.get_ref<const Json::object_t&>()) {
    const std::string& key = topMember.first;
    if (std::find(kept.begin(), kept.end(), key) != kept.end()) continue;
    // Only base's own keys can already be present; looking beyond them would
    // make a stored object with many unknown keys cost the square of its size.
    const auto baseEnd = merged.begin() + baseSize;
    const auto found = std::find_if(merged.begin(), baseEnd,
                                    [&key](const auto& member) { return member.first == key; });
    if (found != baseEnd) {
      found->second = topMember.second;
    } else {
      // Appends straight to the underlying container, skipping the key search an insert would
      // repeat over the whole object. This is correct only because top's keys are unique and this
      // key was not among base's.
      static_cast<Json::object_t::Container&>(merged).emplace_back(key, topMember.second);
    }
  }
}

Json overlay(const Json& base, const Json& top) {
  Json result = base;
  layOver(result, top);
  return result;
}

}  // namespace ledrimo::detail
