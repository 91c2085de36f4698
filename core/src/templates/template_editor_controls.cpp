/*
 * Describes the template editor's controls from a working template and the calibration. Each
 * slider shows the stored value, or the editor's shown-when-missing number when the template lacks
 * one. The field-positions tab is grouped into sections that follow the order of the entry rule
 * table. The two print shifts come from the calibration offsets and show 0 when missing.
 */
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "editor_rules.hpp"
#include "ledrimo/templates/template_edits.hpp"

namespace ledrimo {
namespace {

// The stored value is passed through as it is, even when it lies outside the range.
EditorSlider slider(std::optional<double> stored, double shownWhenMissing,
                    const EditorRange& range) {
  return {stored.value_or(shownWhenMissing), range};
}

// The tab's sections in the order of the entry table.
std::vector<EditorFieldSection> fieldSections(const ChequeTemplate& working) {
  std::vector<EditorFieldSection> sections;
  for (const detail::FieldEntryRule& rule : detail::kFieldEntryRules) {
    // Rules for one field sit next to each other in the table, so a new section starts each time
    // the field changes.
    if (sections.empty() || sections.back().field != rule.field) {
      sections.push_back({rule.field, {}});
    }
    const std::optional<double> stored = placementNumber(working, rule.field, rule.key);
    // Without a stored value, payee x shows empty, while crossing x shows the standard crossing x.
    sections.back().entries.push_back(
        {rule.key, stored ? stored : rule.shownWhenMissing, rule.step});
  }
  return sections;
}

}  // namespace

TemplateEditorControls templateEditorControls(const ChequeTemplate& working,
                                              const CalibrationSettings& calibration) {
  // Both shifts share the −20 to 20 range in steps of 0.5.
  const auto shift = [&](std::string_view key) {
    return slider(detail::numberOf(detail::member(calibration, key)), 0, detail::kPrintShiftRange);
  };
  TemplateEditorControls controls;
  controls.width = detail::kWidthRange;
  controls.height = detail::kHeightRange;
  controls.standardWidthMm = standard_leaf::kWidthMm;
  controls.standardHeightMm = standard_leaf::kHeightMm;
  controls.dateBoxPitch = slider(templateNumber(working, "dateBoxPitch"),
                                 detail::kShownDateBoxPitchMm, detail::kDateBoxPitchRange);
  controls.dateX =
      slider(placementNumber(working, "date", "x"), detail::kShownDateXMm, detail::kDateXRange);
  controls.dateY =
      slider(placementNumber(working, "date", "y"), detail::kShownDateYMm, detail::kDateYRange);
  controls.fieldSections = fieldSections(working);
  controls.horizontalShift = shift("horizontalOffset");
  controls.verticalShift = shift("verticalOffset");
  // Defaults to true when missing or not a flag.
  controls.addStarProtection = addStarProtectionOf(calibration);
  return controls;
}

}  // namespace ledrimo
