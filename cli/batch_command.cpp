#include "batch_command.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/layout/printable_text.hpp"
#include "print_inputs.hpp"
#include "store/backup_files.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

constexpr std::string_view kCommand = "batch";

int report(std::ostream& err, int status, const std::string& message) {
  err << "ledrimo-cli " << kCommand << ": " << message << "\n";
  return status;
}

struct Arguments {
  PrintOptions options;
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
    const OptionRead taken = readPrintOption(args, i, read.options, message);
    if (taken == OptionRead::Failed) return report(err, kExitUsage, message);
    if (taken == OptionRead::Taken) continue;
    if (arg.starts_with("-") && arg.size() > 1) {
      return report(err, kExitUsage, "unknown option '" + std::string(arg) + "'");
    }
    if (read.listPath) {
      return report(err, kExitUsage, "unexpected argument '" + std::string(arg) + "'");
    }
    read.listPath = arg;
  }
  if (!read.listPath) return report(err, kExitUsage, "missing the payment list PAYMENTS.csv");
  if (!read.options.outputPath) return report(err, kExitUsage, "missing -o OUT.pdf");
  return std::nullopt;
}

// Takes the rows whose pages hold texts no print font can draw out of the
// batch, refusing them with the notice the window shows.
void refuseUnprintable(const ChequesDocument& document, BatchRows& rows) {
  std::vector<BatchRow> kept;
  for (size_t i = 0; i < rows.rows.size(); ++i) {
    if (std::optional<std::string> notice = unprintableNotice(document.unprintableTextsByPage[i])) {
      rows.refused.push_back(
          {rows.rows[i].line, "Line " + std::to_string(rows.rows[i].line) + ": " + *notice});
    } else {
      kept.push_back(std::move(rows.rows[i]));
    }
  }
  rows.rows = std::move(kept);
}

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

  const Result<std::string> list = readTextFile(*read.listPath);
  if (!list) return report(err, kExitUsage, list.error());
  const Result<PrintInputs> inputs = readPrintInputs(options);
  if (!inputs) return report(err, kExitUsage, inputs.error());
  Result<BatchRows> readList =
      readRows(list.value(), inputs.value().chequeTemplate, inputs.value().calibration);
  if (!readList) {
    return report(err, kExitUsage, std::string(*read.listPath) + ": " + readList.error());
  }
  BatchRows rows = std::move(readList).value();

  std::optional<ChequesDocument> document;
  if (!rows.rows.empty()) {
    Result<ChequesDocument> rendered = render(rows, inputs.value(), options);
    if (!rendered) return report(err, kExitFailure, rendered.error());
    if (!options.allowUnprintable && rendered.value().document.unprintableTexts.size() > 0) {
      refuseUnprintable(rendered.value(), rows);
      if (!rows.rows.empty()) {
        rendered = render(rows, inputs.value(), options);
        if (!rendered) return report(err, kExitFailure, rendered.error());
      }
    }
    if (!rows.rows.empty()) document = std::move(rendered).value();
  }

  std::stable_sort(rows.refused.begin(), rows.refused.end(),
                   [](const RefusedRow& a, const RefusedRow& b) { return a.line < b.line; });
  for (const RefusedRow& refused : rows.refused) {
    err << "ledrimo-cli " << kCommand << ": " << refused.reason << "\n";
  }
  const int done = rows.refused.empty() ? kExitOk : kExitRowsRefused;
  if (!document) {
    if (rows.refused.empty()) {
      return report(err, kExitUsage,
                    std::string(*read.listPath) + " holds no payment; nothing written");
    }
    report(err, done, "no row can be printed; nothing written");
    return done;
  }

  const std::string outputPath(*options.outputPath);
  const std::vector<uint8_t>& bytes = document->document.bytes;
  if (const Status written = host::writeNewFile(
          outputPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      !written) {
    return report(err, kExitFailure, written.error());
  }
  const std::vector<std::string>& unprintable = document->document.unprintableCharacters;
  if (!unprintable.empty()) {
    err << "ledrimo-cli " << kCommand
        << ": warning: printed as \"?\", the printer fonts cannot show:";
    for (const std::string& character : unprintable) err << " " << visibleCharacter(character);
    err << "\n";
  }
  out << "Wrote " << rows.rows.size() << (rows.rows.size() == 1 ? " cheque" : " cheques") << " to "
      << outputPath;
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
