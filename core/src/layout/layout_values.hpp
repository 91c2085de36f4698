#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/json.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

// How the cheque PDF and the test sheets read the stored template and
// calibration. Both are kept as JSON exactly as stored, so every reader here
// has to cope with absent keys, nulls and values of the wrong kind.
namespace ledrimo::layout_detail {

// How the leaf passes through the feeder: long edge first, or turned a
// quarter so that its date end or its logo end leads.
enum class FeedGroup { Unturned, DateEndLeading, LogoEndLeading };

enum class TrayPosition { Left, Center, Right };

// Unknown texts are the unturned feed and the centred tray.
FeedGroup feedGroupOf(std::string_view feedStyle);
TrayPosition trayPositionOf(std::string_view trayAlignment);

// The member under key; nothing when value is not an object or lacks it.
const Json* memberOf(const Json& value, std::string_view key);

// fields.{field}.{key} of a template; nothing when any step is missing.
const Json* placementMember(const ChequeTemplate& chequeTemplate, std::string_view field,
                            std::string_view key);

// A stored number that can be drawn with: a JSON number and finite.
std::optional<double> drawableNumber(const Json* value);

// Absent, null, 0, an empty text or anything that is not a number take the
// fallback.
double numberOrFallbackWhenMissingOrZero(const Json* value, double fallback);

// Only a stored number is used, 0 included; anything else takes the fallback.
double numberOrFallbackWhenMissing(const Json* value, double fallback);

// Absent or null take the fallback; a value of another kind cannot be drawn
// and becomes NaN, which the PDF writer refuses with a message.
double numberOrFallbackOrUndrawable(const Json* value, double fallback);

// A position without a fallback: NaN unless it is a number.
double numberOrUndrawable(const Json* value);

// The call's choice when given and not empty, else the calibration's text
// when not empty, else the fallback.
std::string resolveChoice(std::optional<std::string_view> argument,
                          const CalibrationSettings& calibration, std::string_view key,
                          std::string_view fallback);

inline std::string resolveFeedStyle(std::optional<std::string_view> argument,
                                    const CalibrationSettings& calibration) {
  return resolveChoice(argument, calibration, "feedStyle", "horizontal");
}

inline std::string resolveTrayAlignment(std::optional<std::string_view> argument,
                                        const CalibrationSettings& calibration) {
  return resolveChoice(argument, calibration, "trayAlignment", "center");
}

// The cheque's size: the standard leaf's width and height when missing or zero.
struct ChequeSize {
  double widthMm;
  double heightMm;
};
ChequeSize chequeSizeOf(const ChequeTemplate& chequeTemplate);

// The calibration's horizontal and vertical offsets (0 when missing or zero).
struct Offsets {
  double horizontalMm;
  double verticalMm;
};
Offsets offsetsOf(const CalibrationSettings& calibration);

}  // namespace ledrimo::layout_detail
