#include <nlohmann/json.hpp>

#include "json_members.hpp"
#include "ledrimo/templates/calibration.hpp"

namespace ledrimo {
namespace {

// A value of the wrong kind counts as missing, as if the key were absent.
std::optional<bool> flagOf(const CalibrationSettings& calibration, std::string_view key) {
  const Json* value = detail::member(calibration, key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<double> numberOf(const CalibrationSettings& calibration, std::string_view key) {
  return detail::numberOf(detail::member(calibration, key));
}

// The first value that is present; 0 counts as present.
std::optional<double> firstOf(std::optional<double> preferred, std::optional<double> other) {
  return preferred ? preferred : other;
}

}  // namespace

PreviewPlacement previewPlacement(const CalibrationSettings& calibration,
                                  const ChequeTemplate& activeTemplate) {
  PreviewPlacement placement;
  placement.fontSizeScale = numberOf(calibration, "fontSizeScale").value_or(1);
  placement.addStarProtection = addStarProtectionOf(calibration);
  placement.skipPreprintedYear = skipPreprintedYearOf(calibration);
  placement.dateBoxWidth =
      firstOf(numberOf(calibration, "dateBoxWidth"), templateNumber(activeTemplate, "dateBoxPitch"))
          .value_or(6.3);
  placement.dateStartX =
      firstOf(numberOf(calibration, "dateStartX"), placementNumber(activeTemplate, "date", "x"));
  placement.dateStartY =
      firstOf(numberOf(calibration, "dateStartY"), placementNumber(activeTemplate, "date", "y"));
  placement.amountX =
      firstOf(numberOf(calibration, "amountX"), placementNumber(activeTemplate, "amount", "x"));
  placement.amountY =
      firstOf(numberOf(calibration, "amountY"), placementNumber(activeTemplate, "amount", "y"));
  placement.crossingX =
      firstOf(numberOf(calibration, "crossingX"), placementNumber(activeTemplate, "crossing", "x"))
          .value_or(-1);
  placement.crossingY =
      firstOf(numberOf(calibration, "crossingY"), placementNumber(activeTemplate, "crossing", "y"))
          .value_or(-1);
  return placement;
}

NumberingScale numberingScaleOf(const CalibrationSettings& calibration) {
  const std::string_view text = detail::textOf(detail::member(calibration, "numberingScale"));
  return parseNumberingScale(text);
}

bool skipPreprintedYearOf(const CalibrationSettings& calibration) {
  return flagOf(calibration, "skipPreprintedYear").value_or(true);
}

bool addStarProtectionOf(const CalibrationSettings& calibration) {
  return flagOf(calibration, "addStarProtection").value_or(true);
}

}  // namespace ledrimo
