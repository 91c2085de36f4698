#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

inline constexpr std::string_view kCalibrationKey = "cheque_desktop_calibration";

// The calibration record as its JSON object; unknown keys are kept.
using CalibrationSettings = Json;

// The record when nothing usable is stored (selectedPrinter "" included).
CalibrationSettings freshCalibration();

// Reads the stored record with the load rules (defaults, the replaced old
// positions 122.5/116.2, 8/2.8, 37/35, missing versus missing-or-0).
Loaded<CalibrationSettings> loadCalibration(const KeyValueStore& store);

// The record after the template editor saved `saved`: date box pitch, date
// start and amount position follow the template (where the template lacks
// them, what the editor showed for them; 128 and 37 for the amount).
CalibrationSettings calibrationAfterTemplateSave(const CalibrationSettings& calibration,
                                                 const ChequeTemplate& saved);

// The record after a template reset: the standard leaf's date box pitch,
// date start and amount position (standard_leaf.hpp).
CalibrationSettings calibrationAfterTemplateReset(const CalibrationSettings& calibration);

// A copy with skipPreprintedYear set.
CalibrationSettings calibrationWithSkipYear(const CalibrationSettings& calibration, bool skip);

// The stored text: compact JSON.
std::string calibrationText(const CalibrationSettings& calibration);

// The calibration's flags as the main window shows them. Where the preview
// draws the fields comes from the cheque's layout (the PDF's own), not from
// the calibration's stored screen positions, which are kept, loaded and
// written only so that stored data stays as it was.
struct PreviewFlags {
  double fontSizeScale = 1;
  bool addStarProtection = true;
  bool skipPreprintedYear = true;
};
PreviewFlags previewFlags(const CalibrationSettings& calibration);

// Typed readers with the readers' defaults (missing or of the wrong kind).
NumberingScale numberingScaleOf(const CalibrationSettings& calibration);
bool skipPreprintedYearOf(const CalibrationSettings& calibration);
bool addStarProtectionOf(const CalibrationSettings& calibration);

}  // namespace ledrimo
