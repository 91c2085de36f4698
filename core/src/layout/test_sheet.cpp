#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/templates/standard_leaf.hpp"
#include "ledrimo/text/decimal.hpp"
#include "print_page.hpp"

namespace ledrimo {
namespace {

using namespace layout_detail;
namespace leaf = standard_leaf;
using pdf::Align;
using pdf::Anchor;
using pdf::Font;
using pdf::PdfDocument;

enum class SheetKind { TestSheet, RulerTest };

constexpr pdf::Rgb kOutlineColor{80, 80, 90};
constexpr pdf::Rgb kHeadingColor{50, 50, 60};
constexpr pdf::Rgb kRulerTextColor{100, 100, 110};
constexpr pdf::Rgb kRulerColor{150, 150, 160};
constexpr pdf::Rgb kFieldMarkColor{37, 99, 235};

// Ruler ticks stop at ten metres: no leaf is that long, and a mistyped size
// must not cost millions of drawing calls.
constexpr double kLongestRulerMm = 10000;

void drawOutline(PdfDocument& document, const ChequeSize& size) {
  document.setStrokeColor(kOutlineColor);
  document.setLineWidth(0.5);
  document.rectOutline(0, 0, size.widthMm, size.heightMm);
}

void drawHeadings(PdfDocument& document, SheetKind kind, std::string_view name,
                  const ChequeSize& size, UnprintableReport& report) {
  const bool ruler = kind == SheetKind::RulerTest;
  document.setFont(printedFieldFont(PrintedField::TemplateName), ruler ? 9 : 8);
  document.setTextColor(kHeadingColor);
  // Only the template's name in the heading comes from the user.
  report.add(
      PrintedField::TemplateName,
      document.text("ALIGNMENT TEST: " + std::string(name) + " (" +
                        shortestDecimalText(size.widthMm) + "x" +
                        shortestDecimalText(size.heightMm) + "mm) | Scale: 100% Actual Size (1:1)",
                    size.widthMm / 2, ruler ? 6 : 8, Align::Center, Anchor::Top));
  if (!ruler) return;
  document.setFont(Font::Helvetica, 7.5);
  document.setTextColor(kRulerTextColor);
  // The plain-paper test always names the standard leaf the user lays over it.
  document.text(
      "Place your physical cheque over the 180x90mm box below to verify exact 1:1 millimeter "
      "alignment.",
      size.widthMm / 2, 11.5, Align::Center, Anchor::Top);
}

// Every multiple of 10 from 10 up to and including length − 10.
std::vector<double> rulerMarks(double lengthMm) {
  std::vector<double> marks;
  const double last = std::min(lengthMm, kLongestRulerMm) - 10;
  for (int tens = 1; tens * 10.0 <= last; ++tens) marks.push_back(tens * 10.0);
  return marks;
}

double tickLengthMm(double markMm) { return std::fmod(markMm, 50) == 0 ? 5 : 3.5; }

// Labels keep the face selected last: bold on the test sheet, regular on
// the ruler test.
void drawRulers(PdfDocument& document, SheetKind kind, const ChequeSize& size) {
  document.setStrokeColor(kRulerColor);
  document.setLineWidth(0.25);
  document.setFont(kind == SheetKind::RulerTest ? Font::Helvetica : Font::HelveticaBold, 6);
  document.setTextColor(kRulerTextColor);
  for (const double x : rulerMarks(size.widthMm)) {
    document.line(x, 0, x, tickLengthMm(x));
    document.text(shortestDecimalText(x), x, 6, Align::Center, Anchor::Top);
  }
  for (const double y : rulerMarks(size.heightMm)) {
    document.line(0, y, tickLengthMm(y), y);
    document.text(shortestDecimalText(y), 5.5, y, Align::Left, Anchor::Middle);
  }
}

// Where the cheque's fields would print. Positions that are not numbers
// reach the writer as NaN, which fails the sheet with the writer's message.
void drawFieldMarks(PdfDocument& document, const ChequeTemplate& chequeTemplate,
                    const Offsets& offsets) {
  document.setStrokeColor(kFieldMarkColor);
  document.setLineWidth(0.35);

  const double dateXMm =
      numberOrFallbackOrUndrawable(placementMember(chequeTemplate, "date", "x"), leaf::kDate.xMm) +
      offsets.horizontalMm;
  const double dateYMm =
      numberOrFallbackOrUndrawable(placementMember(chequeTemplate, "date", "y"), leaf::kDate.yMm) +
      offsets.verticalMm;
  // Unlike the cheque itself, the sheet never stacks the boxes on one spot.
  const double pitchMm = numberOrFallbackWhenMissingOrZero(memberOf(chequeTemplate, "dateBoxPitch"),
                                                           leaf::kDateBoxPitchMm);
  for (size_t i = 0; i < std::tuple_size_v<DateBoxes>; ++i) {
    document.rectOutline(dateXMm + static_cast<double>(i) * pitchMm, dateYMm,
                         pitchMm - leaf::kTestSheetDateBoxGapMm, leaf::kTestSheetDateBoxHeightMm);
  }

  const double payeeXMm =
      numberOrUndrawable(placementMember(chequeTemplate, "payee", "x")) + offsets.horizontalMm;
  const double payeeLineYMm = numberOrUndrawable(placementMember(chequeTemplate, "payee", "y")) +
                              offsets.verticalMm + leaf::kPayeeLineDropMm;
  document.line(payeeXMm, payeeLineYMm, payeeXMm + leaf::kPayeeLineLengthMm, payeeLineYMm);

  const double amountXMm =
      numberOrUndrawable(placementMember(chequeTemplate, "amount", "x")) + offsets.horizontalMm;
  const double amountYMm =
      numberOrUndrawable(placementMember(chequeTemplate, "amount", "y")) + offsets.verticalMm;
  document.rectOutline(amountXMm, amountYMm - leaf::kAmountFrameRiseMm, leaf::kAmountFrameWidthMm,
                       leaf::kAmountFrameHeightMm);
}

}  // namespace

Result<PrintDocument> renderTestSheetPdf(const ChequeTemplate& chequeTemplate,
                                         const CalibrationSettings& calibration,
                                         std::optional<std::string_view> feedStyle, bool rulerTest,
                                         std::optional<std::string_view> trayAlignment) {
  const SheetKind kind = rulerTest ? SheetKind::RulerTest : SheetKind::TestSheet;
  const ChequeSize size = chequeSizeOf(chequeTemplate);

  PdfDocument document;
  placeChequeOnSheet(document, feedStyle, trayAlignment, calibration, size);

  UnprintableReport report;
  drawOutline(document, size);
  drawHeadings(document, kind, templateText(chequeTemplate, "name"), size, report);
  drawRulers(document, kind, size);
  drawFieldMarks(document, chequeTemplate, offsetsOf(calibration));

  return finishPrintDocument(document, report);
}

}  // namespace ledrimo
