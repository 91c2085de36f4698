#include "print_page.hpp"

#include <array>
#include <utility>

namespace ledrimo::layout_detail {

void placeChequeOnSheet(pdf::PdfDocument& document, std::optional<std::string_view> feedStyle,
                        std::optional<std::string_view> trayAlignment,
                        const CalibrationSettings& calibration, const ChequeSize& size) {
  const std::array<double, 6> m =
      feedMatrix(resolveFeedStyle(feedStyle, calibration),
                 resolveTrayAlignment(trayAlignment, calibration), size.widthMm, size.heightMm);
  document.concatMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

Result<PrintDocument> finishPrintDocument(const pdf::PdfDocument& document) {
  Result<std::vector<uint8_t>> bytes = document.bytes();
  if (!bytes) return Error{bytes.error()};
  PrintDocument printed;
  printed.bytes = std::move(bytes).value();
  printed.unprintableCharacters = document.unprintableCharacters();
  return printed;
}

}  // namespace ledrimo::layout_detail
