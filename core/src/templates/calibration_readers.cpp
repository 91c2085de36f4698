/*
 * Reads typed values from calibration settings, using a default whenever a key is absent or holds
 * the wrong kind. The private helpers look up a member and convert it. The public readers apply
 * the defaults: font scale 1, and true for both star protection and skipping the preprinted year.
 */
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/templates/calibration.hpp"

namespace ledrimo {
namespace {

// A value of the wrong kind counts as missing, as if the key were absent.
std::optional<bool> flagOf(const CalibrationSettings& calibration, std::string_view key) {
  return detail::flagOf(detail::member(calibration, key));
}

std::optional<double> numberOf(const CalibrationSettings& calibration, std::string_view key) {
  return detail::numberOf(detail::member(calibration, key));
}

}  // namespace

PreviewFlags previewFlags(const CalibrationSettings& calibration) {
  PreviewFlags flags;
  // A font scale that is missing or not a number gives 1.
  flags.fontSizeScale = numberOf(calibration, "fontSizeScale").value_or(1);
  flags.addStarProtection = addStarProtectionOf(calibration);
  flags.skipPreprintedYear = skipPreprintedYearOf(calibration);
  return flags;
}

NumberingScale numberingScaleOf(const CalibrationSettings& calibration) {
  const std::string_view text = detail::textOf(detail::member(calibration, "numberingScale"));
  return parseNumberingScale(text);
}

bool skipPreprintedYearOf(const CalibrationSettings& calibration) {
  // Defaults to true, as a fresh calibration record stores.
  return flagOf(calibration, "skipPreprintedYear").value_or(true);
}

bool addStarProtectionOf(const CalibrationSettings& calibration) {
  return flagOf(calibration, "addStarProtection").value_or(true);
}

}  // namespace ledrimo
