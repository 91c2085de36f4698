/*
 * Draws cheques into PDF files. drawChequePage builds the layout with the print shift applied,
 * moves the page onto the sheet for the feed style and tray alignment, then draws the crossing,
 * the date, the payee, the amount in words and the amount. renderChequePdf makes a one-page file.
 * renderChequesPdf puts one page per cheque into a single file and keeps both a merged report and
 * a per-page list of unprintable texts. finishPrintDocument turns the drawn document and the
 * report into the result.
 */
#include "ledrimo/layout/cheque_pdf.hpp"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ledrimo/layout/cheque_layout.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "print_page.hpp"

namespace ledrimo {
namespace {

using namespace layout_detail;
using pdf::PdfDocument;

constexpr pdf::Rgb kBlack{0, 0, 0};

// Draws a field's lines as laid out, in its font; answers the characters the
// font could not draw.
std::vector<std::string> drawField(PdfDocument& document, const LaidField& field) {
  std::vector<std::string> unprintable;
  // An empty field sets no font and draws nothing.
  if (field.lines.empty()) return unprintable;
  // The same font and size the layout measured with, so the drawn text starts where the layout
  // said it would.
  document.setFont(field.font, field.fontSizePt);
  for (const LaidText& line : field.lines) {
    // text() answers the characters it could not draw; they are gathered per field, duplicates
    // included.
    for (std::string& character :
         document.text(line.text, line.xMm, line.yMm, line.align, line.anchor, line.angleDeg)) {
      unprintable.push_back(std::move(character));
    }
  }
  return unprintable;
}

void drawCrossing(PdfDocument& document, const LaidCrossing& crossing) {
  document.setStrokeColor(kBlack);
  document.setLineWidth(crossing.lineWidthMm);
  // Butt caps end each stroke exactly at its endpoints, without reaching past them.
  document.setButtLineCaps();
  for (const LaidStroke& stroke : crossing.strokes) {
    document.line(stroke.x1Mm, stroke.y1Mm, stroke.x2Mm, stroke.y2Mm);
  }
  // The crossing's words are fixed text, so what it could not draw is not reported.
  drawField(document, crossing.words);
}

// The cheque's page, drawn on the document's current page: what the single
// print and every page of a batch have in common. Reports the user's texts
// that could not be drawn.
UnprintableReport drawChequePage(PdfDocument& document, const ChequeData& cheque,
                                 const ChequeTemplate& chequeTemplate,
                                 const CalibrationSettings& calibration,
                                 std::optional<std::string_view> feedStyle,
                                 std::optional<std::string_view> trayAlignment) {
  const ChequeLayout layout =
      chequeLayout(cheque, chequeTemplate, calibration, PrintShift::Applied);

  // The sheet transform must come before any drawing, because it only affects what is drawn after
  // it.
  placeChequeOnSheet(document, feedStyle, trayAlignment, calibration,
                     {layout.widthMm, layout.heightMm});
  document.setTextColor(kBlack);

  if (layout.crossing) drawCrossing(document, *layout.crossing);
  drawField(document, layout.date.field);
  // Only the payee and the amount in words go into the report; the date and the amount are drawn
  // without recording anything.
  UnprintableReport report;
  report.add(PrintedField::Payee, drawField(document, layout.payee));
  report.add(PrintedField::AmountInWords, drawField(document, layout.amountInWords));
  drawField(document, layout.amount);
  return report;
}

}  // namespace

Result<PrintDocument> renderChequePdf(const ChequeData& cheque,
                                      const ChequeTemplate& chequeTemplate,
                                      const CalibrationSettings& calibration,
                                      std::optional<std::string_view> feedStyle,
                                      std::optional<std::string_view> trayAlignment) {
  PdfDocument document;
  const UnprintableReport report =
      drawChequePage(document, cheque, chequeTemplate, calibration, feedStyle, trayAlignment);
  return finishPrintDocument(document, report);
}

Result<ChequesDocument> renderChequesPdf(std::span<const ChequeData> cheques,
                                         const ChequeTemplate& chequeTemplate,
                                         const CalibrationSettings& calibration,
                                         std::optional<std::string_view> feedStyle,
                                         std::optional<std::string_view> trayAlignment) {
  // An empty batch is refused before any document is made.
  if (cheques.empty()) return Error{"there is no cheque to print"};
  PdfDocument document;
  UnprintableReport whole;
  std::vector<std::vector<UnprintableText>> byPage;
  byPage.reserve(cheques.size());
  for (size_t i = 0; i < cheques.size(); ++i) {
    // The first cheque uses the document's starting page; each later one opens its own.
    if (i > 0) document.newPage();
    const UnprintableReport page =
        drawChequePage(document, cheques[i], chequeTemplate, calibration, feedStyle, trayAlignment);
    // Merged field by field; add drops characters already listed for that field.
    for (const UnprintableText& text : page.texts()) whole.add(text.field, text.characters);
    // Kept in cheque order, so byPage[i] describes cheques[i], even when it is empty.
    byPage.push_back(page.texts());
  }
  Result<PrintDocument> finished = finishPrintDocument(document, whole);
  // On a writer failure the error is passed on and the per-page lists are dropped.
  if (!finished) return Error{finished.error()};
  return ChequesDocument{std::move(finished).value(), std::move(byPage)};
}

}  // namespace ledrimo
