#include "ledrimo/layout/cheque_pdf.hpp"

#include <algorithm>
#include <cmath>

#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "print_page.hpp"

namespace ledrimo {
namespace {

using namespace layout_detail;
using pdf::Align;
using pdf::Anchor;
using pdf::Font;
using pdf::PdfDocument;

constexpr pdf::Rgb kBlack{0, 0, 0};

// Everything the cheque's fields share, resolved once from the calibration.
struct Composition {
  Offsets offsets;
  double scale;
  StarProtection stars;
  SkipYear skipYear;
};

Composition compositionOf(const CalibrationSettings& calibration) {
  return {offsetsOf(calibration),
          numberOrFallbackWhenMissingOrZero(memberOf(calibration, "fontSizeScale"), 1),
          addStarProtectionOf(calibration) ? StarProtection::On : StarProtection::Off,
          skipPreprintedYearOf(calibration) ? SkipYear::On : SkipYear::Off};
}

// A placement's x and y, each replaced when missing or zero, then offset.
struct FieldPoint {
  double xMm;
  double yMm;
};

FieldPoint fieldPoint(const ChequeTemplate& chequeTemplate, std::string_view field,
                      FieldPoint fallback, const Offsets& offsets) {
  return {
      numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "x"), fallback.xMm) +
          offsets.horizontalMm,
      numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "y"), fallback.yMm) +
          offsets.verticalMm};
}

double fontSizePt(const ChequeTemplate& chequeTemplate, std::string_view field, double fallback,
                  const Composition& composition) {
  return numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "fontSize"),
                                           fallback) *
         composition.scale;
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Two strokes rising to the right at about 37.7°, the second 7 mm lower at
// the left end and 9 mm further right at the top; "A/C PAYEE ONLY" lies
// between them.
void drawCrossing(PdfDocument& document, ChequeType type, const ChequeTemplate& chequeTemplate,
                  const Composition& composition) {
  if (type == ChequeType::NotCrossed) return;
  // A template without a crossing placement still crosses the cheque, from
  // just above its top-left corner.
  const double cx =
      numberOrFallbackWhenMissing(placementMember(chequeTemplate, "crossing", "x"), 2) +
      composition.offsets.horizontalMm;
  const double cy =
      numberOrFallbackWhenMissing(placementMember(chequeTemplate, "crossing", "y"), -5) +
      composition.offsets.verticalMm;
  document.setStrokeColor(kBlack);
  document.setLineWidth(0.45);
  document.setButtLineCaps();
  document.line(cx, cy + 17, cx + 22, cy);
  document.line(cx, cy + 24, cx + 31, cy);
  if (type != ChequeType::AccountPayee) return;
  document.setFont(Font::HelveticaBold, 7 * composition.scale);
  document.text("A/C PAYEE ONLY", cx + 16, cy + 16, Align::Center, Anchor::Middle, 37.6);
}

// One digit centred on each date box; blank boxes (the pre-printed year) are
// left alone.
void drawDate(PdfDocument& document, std::string_view date, const ChequeTemplate& chequeTemplate,
              const Composition& composition) {
  const DateBoxes boxes = dateDigitBoxes(date, composition.skipYear);
  if (std::all_of(boxes.begin(), boxes.end(),
                  [](const std::string& box) { return isBlank(box); })) {
    return;
  }
  const double dx =
      numberOrFallbackWhenMissing(placementMember(chequeTemplate, "date", "x"), 120.5) +
      composition.offsets.horizontalMm;
  const double dy = numberOrFallbackWhenMissing(placementMember(chequeTemplate, "date", "y"), 7.5) +
                    composition.offsets.verticalMm;
  // A stored pitch of 0 is honoured: the template says the digits share one spot.
  const double pitch = numberOrFallbackWhenMissing(memberOf(chequeTemplate, "dateBoxPitch"), 6.2);
  document.setFont(Font::CourierBold, fontSizePt(chequeTemplate, "date", 13, composition));
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (isBlank(boxes[i])) continue;
    document.text(boxes[i], dx + static_cast<double>(i) * pitch + pitch / 2, dy + 3.2,
                  Align::Center, Anchor::Middle);
  }
}

void drawPayee(PdfDocument& document, std::string_view payee, const ChequeTemplate& chequeTemplate,
               const Composition& composition, UnprintableReport& report) {
  const std::string text = applyStarProtection(payee, composition.stars);
  if (text.empty()) return;
  const FieldPoint at = fieldPoint(chequeTemplate, "payee", {18, 20.5}, composition.offsets);
  document.setFont(printedFieldFont(PrintedField::Payee),
                   fontSizePt(chequeTemplate, "payee", 12.5, composition));
  report.add(PrintedField::Payee, document.text(text, at.xMm, at.yMm, Align::Left, Anchor::Top));
}

void drawAmountInWords(PdfDocument& document, std::string_view words,
                       const ChequeTemplate& chequeTemplate, const Composition& composition,
                       UnprintableReport& report) {
  const std::string text = applyStarProtection(words, composition.stars);
  if (text.empty()) return;
  const FieldPoint at = fieldPoint(chequeTemplate, "amountInWords", {18, 31}, composition.offsets);
  const double maxWidthMm = numberOrFallbackWhenMissingOrZero(
      placementMember(chequeTemplate, "amountInWords", "maxWidth"), 90);
  document.setFont(printedFieldFont(PrintedField::AmountInWords),
                   fontSizePt(chequeTemplate, "amountInWords", 11, composition));
  // The step follows the scale, not the font size, so the lines keep to the
  // leaf's ruled lines.
  const double lineStepMm = 6.2 * composition.scale;
  const std::vector<std::string> lines = document.splitTextToSize(text, maxWidthMm);
  for (size_t i = 0; i < lines.size(); ++i) {
    report.add(PrintedField::AmountInWords,
               document.text(lines[i], at.xMm, at.yMm + static_cast<double>(i) * lineStepMm,
                             Align::Left, Anchor::Top));
  }
}

void drawAmount(PdfDocument& document, std::optional<double> amount,
                const ChequeTemplate& chequeTemplate, const Composition& composition) {
  if (!amount || !std::isfinite(*amount)) return;
  const std::string figures = formatAmount(amount);
  const FieldPoint at = fieldPoint(chequeTemplate, "amount", {125, 38}, composition.offsets);
  document.setFont(Font::Helvetica, fontSizePt(chequeTemplate, "amount", 13.5, composition));
  document.text(composition.stars == StarProtection::On ? "** " + figures + " **" : figures, at.xMm,
                at.yMm, Align::Left, Anchor::Top);
}

}  // namespace

Result<PrintDocument> renderChequePdf(const ChequeData& cheque,
                                      const ChequeTemplate& chequeTemplate,
                                      const CalibrationSettings& calibration,
                                      std::optional<std::string_view> feedStyle,
                                      std::optional<std::string_view> trayAlignment) {
  const ChequeSize size = chequeSizeOf(chequeTemplate);
  const Composition composition = compositionOf(calibration);

  PdfDocument document;
  placeChequeOnSheet(document, feedStyle, trayAlignment, calibration, size);
  document.setTextColor(kBlack);

  drawCrossing(document, cheque.chequeType, chequeTemplate, composition);
  drawDate(document, cheque.date, chequeTemplate, composition);
  UnprintableReport report;
  drawPayee(document, cheque.payee, chequeTemplate, composition, report);
  drawAmountInWords(document, cheque.amountInWords, chequeTemplate, composition, report);
  drawAmount(document, cheque.amount, chequeTemplate, composition);

  return finishPrintDocument(document, report);
}

}  // namespace ledrimo
