/*
 * Implements test-sheet. It parses the shared print options plus a --ruler or --sheet choice, then
 * reads the template and calibration. The chosen calibration sheet is rendered and passed to
 * deliverDocument, which writes it to the output path.
 */
#include "test_sheet_command.hpp"

#include <optional>
#include <string>

#include "ledrimo/layout/cheque_pdf.hpp"
#include "print_inputs.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

constexpr std::string_view kCommand = "test-sheet";

int usageError(std::ostream& err, const std::string& message) {
  return reportError(err, kCommand, kExitUsage, message);
}

}  // namespace

int runTestSheet(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  PrintOptions options;
  std::optional<std::string_view> kind;  // "--ruler" or "--sheet"
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    if (arg == "--ruler" || arg == "--sheet") {
      // Repeating the same flag is accepted; only mixing --ruler and --sheet is refused.
      if (kind && *kind != arg) return usageError(err, "give either --ruler or --sheet, not both");
      kind = arg;
      continue;
    }
    std::string message;
    const OptionRead read = readPrintOption(args, i, options, message);
    if (read == OptionRead::Failed) return usageError(err, message);
    if (read == OptionRead::Taken) continue;
    if (arg.starts_with("-") && arg.size() > 1) {
      return usageError(err, "unknown option '" + std::string(arg) + "'");
    }
    return usageError(err, "unexpected argument '" + std::string(arg) + "'");
  }
  if (!options.outputPath) return usageError(err, "missing -o OUT.pdf");

  const Result<PrintInputs> inputs = readPrintInputs(options);
  // An unreadable template or calibration file is a usage error with status 2. A template that
  // reads but fails to render is reported by deliverDocument with the failure status.
  if (!inputs) return usageError(err, inputs.error());

  // With neither flag given the ruler test is chosen; only --sheet makes rulerTest false.
  const bool rulerTest = kind.value_or("--ruler") == "--ruler";
  return deliverDocument(
      kCommand,
      renderTestSheetPdf(inputs.value().chequeTemplate, inputs.value().calibration,
                         options.feedStyle, rulerTest, options.trayAlignment),
      options, err);
}

}  // namespace ledrimo::cli
