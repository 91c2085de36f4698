/*
 * Reads stored template and calibration JSON into the values the layout uses. Lookups return a
 * pointer, or null at the first missing step. drawableNumber accepts only finite JSON numbers. The
 * numberOr helpers differ only in how they treat zero, null and values of the wrong kind. Text
 * choices fall from the call's argument to the calibration to a fixed default.
 */
#include "layout_values.hpp"

#include <cmath>
#include <limits>

#include "../store/json_members.hpp"
#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo::layout_detail {

FeedGroup feedGroupOf(std::string_view feedStyle) {
  // Two stored spellings for each turned feed map to the same group; anything else is unturned.
  if (feedStyle == "date-first" || feedStyle == "vertical-right") return FeedGroup::DateEndLeading;
  if (feedStyle == "logo-first" || feedStyle == "vertical-left") return FeedGroup::LogoEndLeading;
  return FeedGroup::Unturned;
}

TrayPosition trayPositionOf(std::string_view trayAlignment) {
  if (trayAlignment == "left") return TrayPosition::Left;
  if (trayAlignment == "right") return TrayPosition::Right;
  return TrayPosition::Center;
}

const Json* memberOf(const Json& value, std::string_view key) { return detail::member(value, key); }

const Json* placementMember(const ChequeTemplate& chequeTemplate, std::string_view field,
                            std::string_view key) {
  // Each step may be missing, so the chain stops at the first null.
  const Json* fields = memberOf(chequeTemplate, "fields");
  if (fields == nullptr) return nullptr;
  const Json* placement = memberOf(*fields, field);
  return placement == nullptr ? nullptr : memberOf(*placement, key);
}

std::optional<double> drawableNumber(const Json* value) {
  // Strings, booleans, nulls and missing members are all refused here.
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double number = value->get<double>();
  // Infinite or NaN values are refused too, so callers never place text at a non-finite position.
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

double numberOrFallbackWhenMissingOrZero(const Json* value, double fallback) {
  const std::optional<double> number = drawableNumber(value);
  // Example: a stored 0 with fallback 5 gives 5, while numberOrFallbackWhenMissing would give 0.
  return number && *number != 0 ? *number : fallback;
}

double numberOrFallbackWhenMissing(const Json* value, double fallback) {
  return drawableNumber(value).value_or(fallback);
}

double numberOrFallbackOrUndrawable(const Json* value, double fallback) {
  // Only absent or null take the fallback; a string, for instance, becomes NaN instead.
  if (value == nullptr || value->is_null()) return fallback;
  return numberOrUndrawable(value);
}

double numberOrUndrawable(const Json* value) {
  return drawableNumber(value).value_or(std::numeric_limits<double>::quiet_NaN());
}

std::string resolveChoice(std::optional<std::string_view> argument,
                          const CalibrationSettings& calibration, std::string_view key,
                          std::string_view fallback) {
  // An empty argument counts as no argument and falls through to the calibration.
  if (argument && !argument->empty()) return std::string(*argument);
  const Json* stored = memberOf(calibration, key);
  if (stored != nullptr && stored->is_string() && !stored->get_ref<const std::string&>().empty()) {
    return stored->get<std::string>();
  }
  return std::string(fallback);
}

ChequeSize chequeSizeOf(const ChequeTemplate& chequeTemplate) {
  return {
      numberOrFallbackWhenMissingOrZero(memberOf(chequeTemplate, "width"), standard_leaf::kWidthMm),
      numberOrFallbackWhenMissingOrZero(memberOf(chequeTemplate, "height"),
                                        standard_leaf::kHeightMm)};
}

Offsets offsetsOf(const CalibrationSettings& calibration) {
  // A missing or zero offset leaves that axis unshifted.
  return {numberOrFallbackWhenMissingOrZero(memberOf(calibration, "horizontalOffset"), 0),
          numberOrFallbackWhenMissingOrZero(memberOf(calibration, "verticalOffset"), 0)};
}

}  // namespace ledrimo::layout_detail
