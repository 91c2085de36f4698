#include "ledrimo/layout/cheque_pdf.hpp"

#include "ledrimo/layout/cheque_layout.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "print_page.hpp"

namespace ledrimo {
namespace {

using namespace layout_detail;
using pdf::PdfDocument;

constexpr pdf::Rgb kBlack{0, 0, 0};

// Draws a field's lines as laid out, in its font.
void drawField(PdfDocument& document, const LaidField& field) {
  if (field.lines.empty()) return;
  document.setFont(field.font, field.fontSizePt);
  for (const LaidText& line : field.lines) {
    document.text(line.text, line.xMm, line.yMm, line.align, line.anchor, line.angleDeg);
  }
}

void drawCrossing(PdfDocument& document, const LaidCrossing& crossing) {
  document.setStrokeColor(kBlack);
  document.setLineWidth(crossing.lineWidthMm);
  document.setButtLineCaps();
  for (const LaidStroke& stroke : crossing.strokes) {
    document.line(stroke.x1Mm, stroke.y1Mm, stroke.x2Mm, stroke.y2Mm);
  }
  drawField(document, crossing.words);
}

}  // namespace

Result<PrintDocument> renderChequePdf(const ChequeData& cheque,
                                      const ChequeTemplate& chequeTemplate,
                                      const CalibrationSettings& calibration,
                                      std::optional<std::string_view> feedStyle,
                                      std::optional<std::string_view> trayAlignment) {
  const ChequeLayout layout = chequeLayout(cheque, chequeTemplate, calibration, PrintShift::Applied);

  PdfDocument document;
  placeChequeOnSheet(document, feedStyle, trayAlignment, calibration,
                     {layout.widthMm, layout.heightMm});
  document.setTextColor(kBlack);

  if (layout.crossing) drawCrossing(document, *layout.crossing);
  drawField(document, layout.date.field);
  drawField(document, layout.payee);
  drawField(document, layout.amountInWords);
  drawField(document, layout.amount);

  return finishPrintDocument(document);
}

}  // namespace ledrimo
