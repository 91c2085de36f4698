#pragma once

#include <optional>
#include <string_view>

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

// The finished A4 file, or the writer's failure unchanged.
Result<PrintDocument> finishPrintDocument(const pdf::PdfDocument& document);

}  // namespace ledrimo::layout_detail
