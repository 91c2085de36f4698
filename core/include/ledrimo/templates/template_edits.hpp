#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

// The number a field-position entry of the template editor stores for the
// typed text: a decimal number with "." as its point whatever the locale
// (sign, fraction and exponent allowed, blanks around it ignored). An empty
// entry, text that is not wholly a number, and 0 store `fallback`.
double fieldPositionValue(std::string_view typed, double fallback);

// The value stored for an empty, unreadable or 0 entry of one placement key:
// a font size or the amount in words' maxWidth take the editor's own value,
// positions and keys without an entry 0.
double fieldPositionFallback(std::string_view field, std::string_view key);

// The working copy after typing `typed` into the entry of `field`.`key`. A
// placement the copy lacks is created by its first edit: a crossing position
// with the other coordinate at the editor's shown default, any other key on
// its own.
ChequeTemplate templateWithFieldEntry(const ChequeTemplate& working, std::string_view field,
                                      std::string_view key, std::string_view typed);

// The working copy with another background. A bank name that is empty or
// missing is taken from the bank-list row of that background; one already
// there stays.
ChequeTemplate templateWithBackground(const ChequeTemplate& working, std::string_view bgImage);

// What the new-template form hands to onCreateTemplate.
struct NewTemplateRequest {
  std::string name;
  std::string bankName;
  std::string bgImage;
};

// The request for the typed name and the chosen bank-list row (by id; any id
// not in the list, such as "custom", means a blank cheque without image). The
// name is the typed text without surrounding blanks, else the row's template
// name, else "Custom Cheque".
NewTemplateRequest newTemplateRequest(std::string_view typedName, std::string_view bankId);

// The bank-list row with this id, or nothing.
std::optional<BankTemplateEntry> findBankTemplate(std::string_view bankId);

// What a slider of the template editor offers.
struct EditorRange {
  double min = 0;
  double max = 0;
  double step = 0;
};

// A slider and where it stands.
struct EditorSlider {
  double value = 0;
  EditorRange range;
};

// A number entry of the field-positions tab: the value it shows (nothing
// for an empty entry) and its spin buttons' step.
struct EditorEntry {
  std::string_view key;
  std::optional<double> shown;
  double step = 0;
};

struct EditorFieldSection {
  std::string_view field;
  std::vector<EditorEntry> entries;
};

// Everything the editor's tabs show with a number in it, for the working
// copy and the calibration, with the editor's defaults for missing values
// resolved. Size sliders show the copy's own width and height; the standard
// leaf's are their hints.
struct TemplateEditorControls {
  EditorRange width;
  EditorRange height;
  double standardWidthMm = 0;
  double standardHeightMm = 0;
  EditorSlider dateBoxPitch;
  EditorSlider dateX;
  EditorSlider dateY;
  std::vector<EditorFieldSection> fieldSections;  // in the tab's order
  EditorSlider horizontalShift;
  EditorSlider verticalShift;
  bool addStarProtection = true;
};
TemplateEditorControls templateEditorControls(const ChequeTemplate& working,
                                              const CalibrationSettings& calibration);

}  // namespace ledrimo
