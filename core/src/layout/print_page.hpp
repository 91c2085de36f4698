#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout_values.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"

// The frame shared by the cheque PDF and the test sheets.
namespace ledrimo::layout_detail {

// Carries everything drawn afterwards from the cheque's frame onto the A4
// sheet, for the resolved feed style and tray alignment.
void placeChequeOnSheet(pdf::PdfDocument& document, std::optional<std::string_view> feedStyle,
                        std::optional<std::string_view> trayAlignment,
                        const CalibrationSettings& calibration, const ChequeSize& size);

// Collects, field by field, the characters the user's texts could not be
// drawn with (what PdfDocument::text returned for them).
class UnprintableReport {
 public:
  void add(PrintedField field, const std::vector<std::string>& characters);
  const std::vector<UnprintableText>& texts() const { return texts_; }

 private:
  std::vector<UnprintableText> texts_;
};

// The finished A4 file, or the writer's failure unchanged.
Result<PrintDocument> finishPrintDocument(const pdf::PdfDocument& document,
                                          const UnprintableReport& report);

}  // namespace ledrimo::layout_detail
