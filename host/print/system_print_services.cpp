#include "system_print_services.hpp"

#include <utility>

#include "lp_command.hpp"
#include "print_texts.hpp"
#include "printer_list.hpp"
#include "temp_pdf_file.hpp"

namespace ledrimo::host {
namespace {

#ifdef __APPLE__
constexpr const char* kViewerProgram = "open";
#else
constexpr const char* kViewerProgram = "xdg-open";
#endif

// The replies below hold the runner, not the services object, so a reply that
// arrives after the services are gone still finds everything it uses.
void listPrinters(const std::shared_ptr<ProcessRunner>& runner, PrinterListReply reply) {
  runner->run({"lpstat", "-e"}, [reply = std::move(reply)](Result<ProcessExit> run) {
    // Neither a missing `lpstat` nor its exit status is an error: the
    // interface then offers its own list of names.
    reply(run ? parsePrinterList(run.value().standardOutput) : std::vector<std::string>{});
  });
}

void submit(const std::shared_ptr<ProcessRunner>& runner, std::vector<std::string> arguments,
            TextReply reply) {
  runner->run(std::move(arguments),
              [reply = std::move(reply)](Result<ProcessExit> run) { reply(lpOutcomeText(run)); });
}

Result<std::string> store(const SystemPrintSettings& settings, const PdfFileKind& kind,
                          std::span<const uint8_t> bytes) {
  const std::string directory =
      settings.directory.empty() ? temporaryDirectory() : settings.directory;
  return storeTemporaryPdf(directory, kind, millisecondsSinceEpoch(settings.clock()), bytes);
}

}  // namespace

SystemPrintServices::SystemPrintServices(std::shared_ptr<ProcessRunner> runner,
                                         SystemPrintSettings settings)
    : runner_(std::move(runner)), settings_(std::move(settings)) {}

void SystemPrintServices::getSystemPrinters(PrinterListReply reply) {
  listPrinters(runner_, std::move(reply));
}

void SystemPrintServices::printPdfDirect(PrintJob job, TextReply reply) {
  Result<std::string> path = store(settings_, kJobFile, job.bytes);
  if (!path) {
    reply(Error{path.error()});
    return;
  }
  if (std::optional<std::string> printer = namedPrinter(job.printerName)) {
    submit(runner_, lpArguments(printer, job.pageWidthMm, job.pageHeightMm, path.value()),
           std::move(reply));
    return;
  }
  listPrinters(runner_, [runner = runner_, job = std::move(job), path = std::move(path).value(),
                         reply = std::move(reply)](std::vector<std::string> printers) mutable {
    submit(runner, lpArguments(defaultPrinterOf(printers), job.pageWidthMm, job.pageHeightMm, path),
           std::move(reply));
  });
}

void SystemPrintServices::printPdfDialog(std::vector<uint8_t> bytes, TextReply reply) {
  // This copy is only kept, never opened: the viewer gets its own below.
  Result<std::string> kept = store(settings_, kDialogFile, bytes);
  if (!kept) {
    reply(Error{kept.error()});
    return;
  }
  openPdfPreview(std::move(bytes), std::move(reply));
}

void SystemPrintServices::openPdfPreview(std::vector<uint8_t> bytes, TextReply reply) {
  Result<std::string> path = store(settings_, kPreviewFile, bytes);
  if (!path) {
    reply(Error{path.error()});
    return;
  }
  // A launcher that finds no viewer says so by its exit status; a viewer that
  // starts and fails later shows its own error.
  runner_->launch({kViewerProgram, path.value()}, settings_.viewerGrace,
                  [reply = std::move(reply)](Result<std::optional<ProcessExit>> run) {
                    reply(viewerOutcomeText(kViewerProgram, run));
                  });
}

}  // namespace ledrimo::host
