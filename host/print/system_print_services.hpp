#pragma once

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
