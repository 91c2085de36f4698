/*
 * Implements the render command. It parses the arguments, loads the cheque JSON and the print
 * inputs, and renders the cheque PDF. The result goes to deliverDocument to be written. Argument
 * and file-reading problems give the usage status; render and write failures are reported by
 * deliverDocument.
 */
#include "render_command.hpp"

#include <optional>
#include <string>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "print_inputs.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

constexpr std::string_view kCommand = "render";

int usageError(std::ostream& err, const std::string& message) {
  return reportError(err, kCommand, kExitUsage, message);
}

}  // namespace

int runRender(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  PrintOptions options;
  std::optional<std::string_view> chequePath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    std::string message;
    // --cheque is tried first, then the shared print options. An argument neither one takes is an
    // unknown option when it starts with '-' and is longer than one character, otherwise a stray
    // argument, so a lone "-" counts as an argument.
    OptionRead read = readValueOption(args, i, "--cheque", chequePath, message);
    if (read == OptionRead::NotMine) read = readPrintOption(args, i, options, message);
    if (read == OptionRead::Failed) return usageError(err, message);
    if (read == OptionRead::Taken) continue;
    if (arg.starts_with("-") && arg.size() > 1) {
      return usageError(err, "unknown option '" + std::string(arg) + "'");
    }
    return usageError(err, "unexpected argument '" + std::string(arg) + "'");
  }
  // Missing --cheque is checked before missing -o, so with neither given the message names
  // --cheque.
  if (!chequePath) return usageError(err, "missing --cheque C.json");
  if (!options.outputPath) return usageError(err, "missing -o OUT.pdf");

  // The cheque is read before the template and calibration, so a bad cheque file is the one
  // reported.
  const Result<Json> chequeJson = readJsonFile(*chequePath);
  if (!chequeJson) return usageError(err, chequeJson.error());
  const Result<PrintInputs> inputs = readPrintInputs(options);
  if (!inputs) return usageError(err, inputs.error());

  const ChequeData cheque = chequeDataFromJson(chequeJson.value());
  return deliverDocument(
      kCommand,
      renderChequePdf(cheque, inputs.value().chequeTemplate, inputs.value().calibration,
                      options.feedStyle, options.trayAlignment),
      options, err);
}

}  // namespace ledrimo::cli
