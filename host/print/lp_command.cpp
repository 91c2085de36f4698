/*
 * Builds the lp command line for a print job. It picks the printer to name, or none to leave the
 * choice to the system, and turns page sides in millimetres into whole numbers for a custom page
 * size.
 */
#include "lp_command.hpp"

#include <cmath>

namespace ledrimo::host {

std::optional<std::string> namedPrinter(const std::optional<std::string>& printerName) {
  if (!printerName || printerName->empty() || *printerName == "Default Printer" ||
      *printerName == "Default System Printer") {
    return std::nullopt;
  }
  return printerName;
}

std::optional<std::string> defaultPrinterOf(const std::vector<std::string>& printers) {
  if (printers.empty()) return std::nullopt;
  return printers.front();
}

uint64_t wholeMillimetres(double millimetres) {
  constexpr double kMaximum = 4294967295.0;
  // NaN is caught first because every comparison with NaN is false, so it would otherwise reach
  // the cast.
  if (std::isnan(millimetres)) return 0;
  const double rounded = std::round(millimetres);
  if (rounded <= 0) return 0;
  // Rounded values at or above the cap, +infinity included, are held to it. -infinity is stopped
  // by the check above.
  if (rounded >= kMaximum) return static_cast<uint64_t>(kMaximum);
  return static_cast<uint64_t>(rounded);
}

std::vector<std::string> lpArguments(const std::optional<std::string>& printer,
                                     std::optional<double> pageWidthMm,
                                     std::optional<double> pageHeightMm, std::string_view path) {
  std::vector<std::string> arguments{"lp"};
  if (printer) {
    arguments.push_back("-d");
    arguments.push_back(*printer);
  }
  if (pageWidthMm && pageHeightMm) {
    arguments.push_back("-o");
    // For example, 209.5 by 296.4 becomes "PageSize=Custom.210x296mm".
    arguments.push_back("PageSize=Custom." + std::to_string(wholeMillimetres(*pageWidthMm)) + "x" +
                        std::to_string(wholeMillimetres(*pageHeightMm)) + "mm");
  }
  // The path goes last, after every option.
  arguments.emplace_back(path);
  return arguments;
}

}  // namespace ledrimo::host
