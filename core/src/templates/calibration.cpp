#include "ledrimo/templates/calibration.hpp"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {
namespace {

// The stored value, or `fallback` when it is missing (absent or null).
Json givenOr(const Json& stored, std::string_view key, const Json& fallback) {
  const Json* value = detail::member(stored, key);
  return detail::isGiven(value) ? *value : fallback;
}

// The stored text, or `fallback` when it is missing or the empty text. Other
// kinds are kept: types are not checked at load, readers apply defaults.
Json textOr(const Json& stored, std::string_view key, std::string_view fallback) {
  const Json* value = detail::member(stored, key);
  const bool emptyText =
      value != nullptr && value->is_string() && value->get_ref<const std::string&>().empty();
  if (!detail::isGiven(value) || emptyText) return fallback;
  return *value;
}

// `fallback` when the stored value is missing, 0 or one of the positions
// earlier versions wrote (compared exactly); else the stored value.
Json replacedOr(const Json& stored, std::string_view key, std::initializer_list<double> replaced,
                double fallback) {
  const Json* value = detail::member(stored, key);
  if (!detail::isGiven(value)) return detail::jsonNumber(fallback);
  if (const std::optional<double> number = detail::numberOf(value)) {
    if (*number == 0) return detail::jsonNumber(fallback);
    for (const double old : replaced) {
      if (*number == old) return detail::jsonNumber(fallback);
    }
  }
  return *value;
}

CalibrationSettings loadedCalibration(const Json& stored) {
  CalibrationSettings record = detail::overlay(Json{{"horizontalOffset", 0},
                                                    {"verticalOffset", 0},
                                                    {"numberingScale", "western"},
                                                    {"skipPreprintedYear", true},
                                                    {"fontSizeScale", 1},
                                                    {"addStarProtection", true}},
                                               stored);
  record["feedOrientation"] = "landscape";
  record["feedStyle"] = textOr(stored, "feedStyle", "date-first");
  record["trayAlignment"] = textOr(stored, "trayAlignment", "center");
  record["dateBoxWidth"] = givenOr(stored, "dateBoxWidth", 6.3);
  record["dateStartX"] = replacedOr(stored, "dateStartX", {122.5, 116.2}, 110);
  record["dateStartY"] = replacedOr(stored, "dateStartY", {8, 2.8}, 4.5);
  record["amountX"] = givenOr(stored, "amountX", 128);
  record["amountY"] = replacedOr(stored, "amountY", {37, 35}, 35.5);
  record["crossingX"] = givenOr(stored, "crossingX", -1);
  record["crossingY"] = givenOr(stored, "crossingY", -1);
  return record;
}

Loaded<CalibrationSettings> freshBecause(std::string problem) {
  return {freshCalibration(), std::move(problem) + "; the default settings are used"};
}

// Writers change their own keys of an object; anything else they replace.
CalibrationSettings writableCopy(const CalibrationSettings& calibration) {
  return calibration.is_object() ? calibration : freshCalibration();
}

}  // namespace

CalibrationSettings freshCalibration() {
  return Json{{"horizontalOffset", 0},
              {"verticalOffset", 0},
              {"numberingScale", "western"},
              {"skipPreprintedYear", true},
              {"fontSizeScale", 1},
              {"addStarProtection", true},
              {"selectedPrinter", ""},
              {"feedOrientation", "landscape"},
              {"feedStyle", "date-first"},
              {"trayAlignment", "center"},
              {"dateBoxWidth", 6.3},
              {"dateStartX", 110},
              {"dateStartY", 4.5},
              {"amountX", 128},
              {"amountY", 35.5},
              {"crossingX", -1},
              {"crossingY", -1}};
}

Loaded<CalibrationSettings> loadCalibration(const KeyValueStore& store) {
  const StoredJson read = readStoredJson(store, kCalibrationKey);
  if (const auto problem = read.problem("the stored calibration")) return freshBecause(*problem);
  if (!read.value) return {freshCalibration(), std::nullopt};
  const Json& stored = *read.value;
  if (stored.is_null()) return freshBecause("the stored calibration is null");
  // A list or a single value holds no settings to keep.
  if (!stored.is_object()) return freshBecause("the stored calibration is not an object");
  return {loadedCalibration(stored), std::nullopt};
}

CalibrationSettings calibrationAfterTemplateSave(const CalibrationSettings& calibration,
                                                 const ChequeTemplate& saved) {
  CalibrationSettings record = writableCopy(calibration);
  record["dateBoxWidth"] = detail::jsonNumber(templateNumber(saved, "dateBoxPitch").value_or(6.3));
  record["dateStartX"] = detail::jsonNumber(placementNumber(saved, "date", "x").value_or(116.2));
  record["dateStartY"] = detail::jsonNumber(placementNumber(saved, "date", "y").value_or(2.8));
  record["amountX"] = detail::jsonNumber(placementNumber(saved, "amount", "x").value_or(128));
  record["amountY"] = detail::jsonNumber(placementNumber(saved, "amount", "y").value_or(37));
  return record;
}

CalibrationSettings calibrationAfterTemplateReset(const CalibrationSettings& calibration) {
  CalibrationSettings record = writableCopy(calibration);
  record["dateBoxWidth"] = 6.2;
  record["dateStartX"] = 120.5;
  record["dateStartY"] = 7.5;
  record["amountX"] = 125;
  record["amountY"] = 38;
  return record;
}

CalibrationSettings calibrationWithSkipYear(const CalibrationSettings& calibration, bool skip) {
  CalibrationSettings record = writableCopy(calibration);
  record["skipPreprintedYear"] = skip;
  return record;
}

std::string calibrationText(const CalibrationSettings& calibration) {
  return calibration.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ledrimo
