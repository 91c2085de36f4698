#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledrimo::host {

// The printer the user named, or nothing when the name asks for the system's
// choice: absent, empty, "Default Printer" or "Default System Printer"
// (compared exactly, so other letter cases are real names).
std::optional<std::string> namedPrinter(const std::optional<std::string>& printerName);

// The printer used when the user named none: the first one `lpstat` listed.
std::optional<std::string> defaultPrinterOf(const std::vector<std::string>& printers);

// A page side in whole millimetres for CUPS's custom page size: rounded half
// away from zero, held to 0..4294967295, 0 for NaN.
uint64_t wholeMillimetres(double millimetres);

// The argument list that submits the file at `path` with `lp`; the program
// name comes first. The page size is set only when both sides are known.
std::vector<std::string> lpArguments(const std::optional<std::string>& printer,
                                     std::optional<double> pageWidthMm,
                                     std::optional<double> pageHeightMm, std::string_view path);

}  // namespace ledrimo::host
