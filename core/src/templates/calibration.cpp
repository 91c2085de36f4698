#include "ledrimo/templates/calibration.hpp"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "editor_rules.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo {
namespace {

// The main window's earlier screen positions, which the record still keeps
// (see calibration.hpp): what a fresh record holds and what loading puts in
// place of a missing or replaced one.
constexpr double kDateBoxWidthMm = 6.3;
constexpr double kDateStartXMm = 110;
constexpr double kDateStartYMm = 4.5;
constexpr double kAmountXMm = 128;
constexpr double kAmountYMm = 35.5;
// What "Save" writes for a template without an amount position.
constexpr double kSavedAmountYMm = 37;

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
  record["dateBoxWidth"] = givenOr(stored, "dateBoxWidth", detail::jsonNumber(kDateBoxWidthMm));
  record["dateStartX"] = replacedOr(stored, "dateStartX", {122.5, 116.2}, kDateStartXMm);
  record["dateStartY"] = replacedOr(stored, "dateStartY", {8, 2.8}, kDateStartYMm);
  record["amountX"] = givenOr(stored, "amountX", detail::jsonNumber(kAmountXMm));
  record["amountY"] = replacedOr(stored, "amountY", {37, 35}, kAmountYMm);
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
              {"dateBoxWidth", detail::jsonNumber(kDateBoxWidthMm)},
              {"dateStartX", detail::jsonNumber(kDateStartXMm)},
              {"dateStartY", detail::jsonNumber(kDateStartYMm)},
              {"amountX", detail::jsonNumber(kAmountXMm)},
              {"amountY", detail::jsonNumber(kAmountYMm)},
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
  // A value the template lacks is written as the editor showed it.
  record["dateBoxWidth"] = detail::jsonNumber(
      templateNumber(saved, "dateBoxPitch").value_or(detail::kShownDateBoxPitchMm));
  record["dateStartX"] =
      detail::jsonNumber(placementNumber(saved, "date", "x").value_or(detail::kShownDateXMm));
  record["dateStartY"] =
      detail::jsonNumber(placementNumber(saved, "date", "y").value_or(detail::kShownDateYMm));
  record["amountX"] =
      detail::jsonNumber(placementNumber(saved, "amount", "x").value_or(kAmountXMm));
  record["amountY"] =
      detail::jsonNumber(placementNumber(saved, "amount", "y").value_or(kSavedAmountYMm));
  return record;
}

CalibrationSettings calibrationAfterTemplateReset(const CalibrationSettings& calibration) {
  CalibrationSettings record = writableCopy(calibration);
  namespace leaf = standard_leaf;
  record["dateBoxWidth"] = detail::jsonNumber(leaf::kDateBoxPitchMm);
  record["dateStartX"] = detail::jsonNumber(leaf::kDate.xMm);
  record["dateStartY"] = detail::jsonNumber(leaf::kDate.yMm);
  record["amountX"] = detail::jsonNumber(leaf::kAmount.xMm);
  record["amountY"] = detail::jsonNumber(leaf::kAmount.yMm);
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
