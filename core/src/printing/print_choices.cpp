#include "ledrimo/printing/print_choices.hpp"

#include <algorithm>

namespace ledrimo {
namespace {

std::string textMember(const CalibrationSettings& calibration, const char* key) {
  const auto found = calibration.find(key);
  if (found == calibration.end() || !found->is_string()) return "";
  return found->get<std::string>();
}

}  // namespace

PrintChoices initialPrintChoices(const CalibrationSettings& calibration) {
  PrintChoices choices;
  choices.printer = textMember(calibration, "selectedPrinter");
  const std::string feedStyle = textMember(calibration, "feedStyle");
  // The dialog offers two feeds; older settings may hold one of the others.
  choices.feedStyle = feedStyle == "horizontal" ? feedStyle : "date-first";
  const std::string alignment = textMember(calibration, "trayAlignment");
  choices.trayAlignment = alignment.empty() ? "center" : alignment;
  return choices;
}

CalibrationSettings calibrationWithPrintChoices(CalibrationSettings calibration,
                                                const PrintChoices& choices) {
  if (!calibration.is_object()) calibration = CalibrationSettings::object();
  calibration["selectedPrinter"] = choices.printer;
  calibration["feedStyle"] = choices.feedStyle;
  calibration["trayAlignment"] = choices.trayAlignment;
  return calibration;
}

PrinterList printerListAfterLoading(const std::optional<std::vector<std::string>>& systemPrinters,
                                    std::string_view selected) {
  PrinterList list;
  if (systemPrinters && !systemPrinters->empty()) {
    list.printers = *systemPrinters;
    list.fromSystem = true;
    const bool listed =
        std::find(list.printers.begin(), list.printers.end(), selected) != list.printers.end();
    list.selected = !selected.empty() && listed ? std::string(selected) : list.printers.front();
    return list;
  }
  list.printers.assign(kFallbackPrinters.begin(), kFallbackPrinters.end());
  // A stored name missing from the fixed list stays chosen: it may be a real
  // printer the system could not list just now.
  list.selected = selected.empty() ? std::string(kFallbackPrinters.front()) : std::string(selected);
  return list;
}

}  // namespace ledrimo
