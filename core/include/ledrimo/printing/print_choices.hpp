#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/templates/calibration.hpp"

namespace ledrimo {

// What the print dialog prints with: the printer, how the leaf enters it and
// where the tray's guides hold it. Kept by the dialog while the window lives
// and written into the calibration whenever one of them is chosen.
struct PrintChoices {
  std::string printer;
  std::string feedStyle;      // "horizontal" or "date-first"
  std::string trayAlignment;  // "left", "center" or "right"
  bool operator==(const PrintChoices&) const = default;
};

// The names offered when the system's printer list cannot be had.
inline constexpr std::array<std::string_view, 3> kFallbackPrinters = {
    "Default System Printer", "Pantum P2500 Series", "Epson LQ-310"};

// The choices the dialog starts with: the stored printer (or none), the
// stored feed style when it is one the dialog offers (else "date-first"),
// the stored tray alignment (else "center").
PrintChoices initialPrintChoices(const CalibrationSettings& calibration);

// A copy of the calibration carrying all three choices.
CalibrationSettings calibrationWithPrintChoices(CalibrationSettings calibration,
                                                const PrintChoices& choices);

// The printer list after asking the system. `systemPrinters` is none when
// the question failed or was not answered with a list.
struct PrinterList {
  std::vector<std::string> printers;
  std::string selected;
  bool fromSystem = false;  // only then is the calibration written
};
PrinterList printerListAfterLoading(const std::optional<std::vector<std::string>>& systemPrinters,
                                    std::string_view selected);

}  // namespace ledrimo
