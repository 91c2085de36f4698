/*
 * Turns process results and errno values into the texts the user reads after printing or opening a
 * preview. Output streams are made valid UTF-8 and trimmed before use, so bad bytes and
 * surrounding blank lines do not end up in a message.
 */
#include "print_texts.hpp"

#include <system_error>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::host {
namespace {

std::string decodedAndTrimmed(std::string_view bytes) {
  return std::string(trimWhitespace(toValidUtf8(bytes)));
}

}  // namespace

std::string osErrorText(int errorNumber) {
  return std::generic_category().message(errorNumber) + " (os error " +
         std::to_string(errorNumber) + ")";
}

Result<std::string> lpOutcomeText(const Result<ProcessExit>& run) {
  if (!run) return Error{"Failed to execute lp: " + run.error()};
  const ProcessExit& exit = run.value();
  // A failed run reports only standard error; anything lp wrote to standard output is dropped.
  if (!exit.succeeded()) return Error{"lp error: " + decodedAndTrimmed(exit.standardError)};
  const std::string output = decodedAndTrimmed(exit.standardOutput);
  // When trimmed output is empty, a fixed success text is used. Otherwise lp's own line, such as
  // its request id, follows "Sent to printer: ".
  if (output.empty()) return std::string("Cheque print job dispatched successfully.");
  return "Sent to printer: " + output;
}

std::string viewerStartFailedText(std::string_view error) {
  return "Failed to open system preview: " + std::string(error);
}

Result<std::string> viewerOutcomeText(std::string_view program,
                                      const Result<std::optional<ProcessExit>>& run) {
  if (!run) return Error{viewerStartFailedText(run.error())};
  // No ProcessExit (still running when the grace ended) and a successful exit both count as
  // opened.
  if (!run.value() || run.value()->succeeded()) return std::string(kPreviewOpenedText);
  const ProcessExit& exit = *run.value();
  // For example, status 3 gives "xdg-open ended with status 3", then ": " and the error stream if
  // it is not blank.
  std::string reason = std::string(program) +
                       (exit.ending == ProcessExit::Ending::Signalled ? " was stopped by signal "
                                                                      : " ended with status ") +
                       std::to_string(exit.code);
  // A viewer launcher that finds no application says so on its error stream.
  if (const std::string said = decodedAndTrimmed(exit.standardError); !said.empty()) {
    reason += ": " + said;
  }
  return Error{viewerStartFailedText(reason)};
}

}  // namespace ledrimo::host
