#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/result.hpp"
#include "process_runner.hpp"

namespace ledrimo::host {

// The user's texts for the three ways storing a PDF can fail; each is followed
// by the system's description of the failure.
struct StorageTexts {
  std::string_view createFailed;
  std::string_view writeFailed;
  std::string_view syncFailed;
};

inline constexpr StorageTexts kPrintFileTexts{
    "Failed to create temporary print file: ",
    "Failed to write PDF print data: ",
    "Failed to sync PDF print data: ",
};

inline constexpr StorageTexts kPreviewFileTexts{
    "Failed to create temporary preview file: ",
    "Failed to write preview PDF: ",
    "Failed to sync preview PDF: ",
};

inline constexpr std::string_view kPreviewOpenedText = "Cheque opened in system preview";

// The system's description of an errno value with its number, such as
// "Permission denied (os error 13)".
std::string osErrorText(int errorNumber);

// What the user reads after a run of `lp` (or the failure to run it).
Result<std::string> lpOutcomeText(const Result<ProcessExit>& run);

// The error when the system's viewer could not be started at all.
std::string viewerStartFailedText(std::string_view error);

// What the user reads after starting the viewer program: its run is nullopt
// while it is still running (it has the file open, or waits for the viewer).
Result<std::string> viewerOutcomeText(std::string_view program,
                                      const Result<std::optional<ProcessExit>>& run);

}  // namespace ledrimo::host
