/*
 * Implements the batch command. It reads its options and one payment-list path, loads the list
 * text and the print inputs, and passes them to the injected row reader. The good rows are
 * rendered together as one PDF. Unless unprintable text is allowed, rows whose page holds text no
 * print font can draw are moved to the refused list and the rest are rendered again. Refused rows
 * are reported on err in line order. The PDF is written to a new file only when at least one row
 * remains, and the status tells full success from success with refused rows.
 */
#include "batch_command.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "ledrimo/batch/batch_run.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/layout/printable_text.hpp"
#include "print_inputs.hpp"
#include "store/backup_files.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

constexpr std::string_view kCommand = "batch";

struct Arguments {
  PrintOptions options;
  // The one positional argument; every option, -o included, lands in options.
  std::optional<std::string_view> listPath;
};

// Nothing when the arguments were read; else the exit status (help or a
// usage error), already reported.
std::optional<int> readArguments(std::span<const std::string_view> args, Arguments& read,
                                 std::ostream& out, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    std::string message;
    // readPrintOption claims all the shared print options, -o among them, so this loop handles
    // only help, unknown options and the list path.
    const OptionRead taken = readPrintOption(args, i, read.options, message);
    if (taken == OptionRead::Failed) return reportError(err, kCommand, kExitUsage, message);
    if (taken == OptionRead::Taken) continue;
    if (arg.starts_with("-") && arg.size() > 1) {
      return reportError(err, kCommand, kExitUsage, "unknown option '" + std::string(arg) + "'");
    }
    if (read.listPath) {
      return reportError(err, kCommand, kExitUsage,
                         "unexpected argument '" + std::string(arg) + "'");
    }
    read.listPath = arg;
  }
  // The list is checked before -o, so when both are missing the missing list is what gets
  // reported.
  if (!read.listPath)
    return reportError(err, kCommand, kExitUsage, "missing the payment list PAYMENTS.csv");
  if (!read.options.outputPath) return reportError(err, kCommand, kExitUsage, "missing -o OUT.pdf");
  return std::nullopt;
}

// Takes the rows whose pages hold texts no print font can draw out of the
// batch, refusing them with the notice the window shows.
void refuseUnprintable(const ChequesDocument& document, BatchRows& rows) {
  std::vector<BatchRow> kept;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    // unprintableTextsByPage is indexed by page, and page i belongs to rows.rows[i] because render
    // makes one page per row in order; rows must therefore be exactly what was rendered.
    if (std::optional<std::string> notice = unprintableNotice(document.unprintableTextsByPage[i])) {
      // Appended after the reader's own refusals, which leaves refused out of line order;
      // runBatchWith sorts it before reporting.
      rows.refused.push_back(
          {rows.rows[i].line, "Line " + std::to_string(rows.rows[i].line) + ": " + *notice});
    } else {
      kept.push_back(std::move(rows.rows[i]));
    }
  }
  // Kept rows stay in their original order, so the second render keeps file order.
  rows.rows = std::move(kept);
}

// Copies each row's cheque into one list and renders them all as a single document, using the
// calibration, template, feed style and tray alignment from the inputs and options.
Result<ChequesDocument> render(const BatchRows& rows, const PrintInputs& inputs,
                               const PrintOptions& options) {
  std::vector<ChequeData> cheques;
  cheques.reserve(rows.rows.size());
  for (const BatchRow& row : rows.rows) cheques.push_back(row.cheque);
  return renderChequesPdf(cheques, inputs.chequeTemplate, inputs.calibration, options.feedStyle,
                          options.trayAlignment);
}

}  // namespace

int runBatchWith(const BatchRowReader& readRows, std::span<const std::string_view> args,
                 std::ostream& out, std::ostream& err) {
  Arguments read;
  if (std::optional<int> stop = readArguments(args, read, out, err)) return *stop;
  const PrintOptions& options = read.options;

  // The list is read before the print inputs, so an unreadable list is the error reported when
  // both are wrong.
  const Result<std::string> list = readTextFile(*read.listPath);
  if (!list) return reportError(err, kCommand, kExitUsage, list.error());
  const Result<PrintInputs> inputs = readPrintInputs(options);
  if (!inputs) return reportError(err, kCommand, kExitUsage, inputs.error());
  // Row-level problems come back in rows.refused; an error result here means the text is not a
  // payment list at all.
  Result<BatchRows> readList =
      readRows(list.value(), inputs.value().chequeTemplate, inputs.value().calibration);
  if (!readList) {
    return reportError(err, kCommand, kExitUsage,
                       std::string(*read.listPath) + ": " + readList.error());
  }
  BatchRows rows = std::move(readList).value();

  std::optional<ChequesDocument> document;
  // With no rows, rendering is skipped and document stays empty, so one of the nothing-written
  // messages below applies.
  if (!rows.rows.empty()) {
    Result<ChequesDocument> rendered = render(rows, inputs.value(), options);
    if (!rendered) return reportError(err, kCommand, kExitFailure, rendered.error());
    if (!options.allowUnprintable && rendered.value().document.unprintableTexts.size() > 0) {
      refuseUnprintable(rendered.value(), rows);
      // If every row was refused there is nothing to render again, and document stays empty.
      if (!rows.rows.empty()) {
        rendered = render(rows, inputs.value(), options);
        if (!rendered) return reportError(err, kCommand, kExitFailure, rendered.error());
      }
    }
    if (!rows.rows.empty()) document = std::move(rendered).value();
  }

  std::stable_sort(rows.refused.begin(), rows.refused.end(),
                   [](const RefusedRow& a, const RefusedRow& b) { return a.line < b.line; });
  for (const RefusedRow& refused : rows.refused) {
    // Each refusal becomes its own err line; the returned status is ignored, and the overall
    // status is decided just below.
    reportError(err, kCommand, kExitRowsRefused, refused.reason);
  }
  const int done = rows.refused.empty() ? kExitOk : kExitRowsRefused;
  if (!document) {
    // No document and no refusal means the list held no rows at all, which is a usage error rather
    // than a refusal.
    if (rows.refused.empty()) {
      return reportError(err, kCommand, kExitUsage,
                         std::string(*read.listPath) + " holds no payment; nothing written");
    }
    // Every row was refused; done is kExitRowsRefused here, so nothing is written but the status
    // still reports refusals.
    return reportError(err, kCommand, done, "no row can be printed; nothing written");
  }

  const std::string outputPath(*options.outputPath);
  const std::vector<uint8_t>& bytes = document->document.bytes;
  // The PDF bytes are viewed as characters without a copy and written to a path that must not
  // exist yet; a write failure returns kExitFailure instead of done.
  if (const Status written = host::writeNewFile(
          outputPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      !written) {
    return reportError(err, kCommand, kExitFailure, written.error());
  }
  // Warnings about unprintable characters are printed only once the file has been written.
  warnUnprintable(kCommand, document->document.unprintableCharacters, err);
  out << "Wrote " << chequesText(rows.rows.size()) << " to " << outputPath;
  if (!rows.refused.empty()) {
    size_t refusedRows = 0;  // a row refused for several reasons counts once
    for (size_t i = 0; i < rows.refused.size(); ++i) {
      if (i == 0 || rows.refused[i].line != rows.refused[i - 1].line) ++refusedRows;
    }
    out << "; " << refusedRows << (refusedRows == 1 ? " row" : " rows") << " refused";
  }
  out << "\n";
  return done;
}

}  // namespace ledrimo::cli
