#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ledrimo/clock.hpp"
#include "print_services.hpp"
#include "process_runner.hpp"

namespace ledrimo::host {

struct SystemPrintSettings {
  // Where the PDFs are stored; empty means the user's temporary directory,
  // looked up at each call.
  std::string directory;
  // Names the stored files.
  Clock clock = systemClock();
  // How long the viewer program is given to fail. Launchers that hand the
  // file to a running desktop end at once; one that finds no application
  // ends quickly with an error; one that runs the viewer itself is still
  // running after this, and is then taken to have opened the file.
  std::chrono::milliseconds viewerGrace{5000};
};

// The print services of the desktop: CUPS's `lpstat` and `lp`, and the
// system's viewer (`xdg-open`, `open` on macOS), all found on the search path.
class SystemPrintServices final : public PrintServices {
 public:
  explicit SystemPrintServices(std::shared_ptr<ProcessRunner> runner,
                               SystemPrintSettings settings = {});

  void getSystemPrinters(PrinterListReply reply) override;
  void printPdfDirect(PrintJob job, TextReply reply) override;
  void printPdfDialog(std::vector<uint8_t> bytes, TextReply reply) override;
  void openPdfPreview(std::vector<uint8_t> bytes, TextReply reply) override;

 private:
  std::shared_ptr<ProcessRunner> runner_;
  SystemPrintSettings settings_;
};

}  // namespace ledrimo::host
