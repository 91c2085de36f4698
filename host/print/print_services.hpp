#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// A PDF to print, as the interface sends it.
struct PrintJob {
  std::vector<uint8_t> bytes;
  std::optional<std::string> printerName;
  std::optional<double> pageWidthMm;
  std::optional<double> pageHeightMm;
};

using PrinterListReply = std::function<void(std::vector<std::string>)>;
using TextReply = std::function<void(Result<std::string>)>;

// The four native operations the interface reaches over the command bridge.
// Each answers through its callback, possibly later from the main loop (the
// outside programs run asynchronously so the window never freezes).
class PrintServices {
 public:
  virtual ~PrintServices() = default;
  virtual void getSystemPrinters(PrinterListReply reply) = 0;
  virtual void printPdfDirect(PrintJob job, TextReply reply) = 0;
  virtual void printPdfDialog(std::vector<uint8_t> bytes, TextReply reply) = 0;
  virtual void openPdfPreview(std::vector<uint8_t> bytes, TextReply reply) = 0;
};

}  // namespace ledrimo::host
