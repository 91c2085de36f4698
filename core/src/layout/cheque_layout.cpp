/*
 * Turns a cheque's data, its template and the calibration into a ChequeLayout, and
 * chequeLayoutJson writes that layout out as JSON. The layout holds each field's anchor in
 * millimetres, its font and size, and every line of text with the start and baseline the PDF
 * writer will use. compositionOf resolves the offsets, the font scale, star protection and the
 * skip-year choice once, and every field helper reads them from that shared Composition. A
 * PdfDocument that is never written out does the measuring. fieldAt sets its font, so a field's
 * lines must be measured right after that field's own fieldAt or textField call.
 */
#include "ledrimo/layout/cheque_layout.hpp"

#include <algorithm>
#include <cmath>

#include "layout_values.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/templates/standard_leaf.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

using namespace layout_detail;
namespace leaf = standard_leaf;
using pdf::Align;
using pdf::Anchor;
using pdf::Font;
using pdf::PdfDocument;

// Everything the cheque's fields share, resolved once from the calibration.
struct Composition {
  // Zero on both axes unless the print shift is applied; added to every x and y taken from the
  // template or the standard leaf.
  Offsets offsets;
  // fontSizeScale from the calibration, or 1 when missing or zero; it multiplies every font size
  // and the amount-in-words line step.
  double scale;
  StarProtection stars;
  SkipYear skipYear;
};

// A stored fontSizeScale of 0 is treated like a missing one, so the scale can never collapse text
// to nothing.
Composition compositionOf(const CalibrationSettings& calibration, PrintShift shift) {
  return {shift == PrintShift::Applied ? offsetsOf(calibration) : Offsets{0, 0},
          numberOrFallbackWhenMissingOrZero(memberOf(calibration, "fontSizeScale"), 1),
          addStarProtectionOf(calibration) ? StarProtection::On : StarProtection::Off,
          skipPreprintedYearOf(calibration) ? SkipYear::On : SkipYear::Off};
}

// Example: a stored fontSize of 12 with a scale of 1.25 gives 15 pt; a missing or zero size gives
// the fallback times 1.25.
double fontSizePt(const ChequeTemplate& chequeTemplate, std::string_view field, double fallback,
                  const Composition& composition) {
  return numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "fontSize"),
                                           fallback) *
         composition.scale;
}

// A field at its anchor in a font; the measuring document is set to that font.
LaidField fieldAt(PdfDocument& measure, double xMm, double yMm, Font font, double sizePt) {
  // The font must be set before fontSizeMm is read, and every laidText or splitTextToSize call
  // that follows measures with the font left set here.
  measure.setFont(font, sizePt);
  return {xMm, yMm, font, sizePt, measure.fontSizeMm(), {}};
}

// One line as the writer will place it.
LaidText laidText(const PdfDocument& measure, std::string text, double xMm, double yMm, Align align,
                  Anchor anchor, double angleDeg = 0) {
  // The writer's own metrics give where the text really starts, its baseline and its width for
  // this alignment and anchor, so the JSON matches what is printed.
  const PdfDocument::TextOrigin origin = measure.textOrigin(text, xMm, yMm, align, anchor);
  return {std::move(text),   xMm,           yMm, align, anchor, angleDeg, origin.xMm,
          origin.baselineMm, origin.widthMm};
}

// A placement's x, y and size, each the standard leaf's when missing or
// zero; the position then shifted.
LaidField textField(PdfDocument& measure, const ChequeTemplate& chequeTemplate,
                    std::string_view field, const leaf::Placement& standard,
                    const Composition& composition) {
  // Unlike the date and the crossing, a stored 0 for x or y here falls back to the standard leaf's
  // position.
  return fieldAt(
      measure,
      numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "x"), standard.xMm) +
          composition.offsets.horizontalMm,
      numberOrFallbackWhenMissingOrZero(placementMember(chequeTemplate, field, "y"), standard.yMm) +
          composition.offsets.verticalMm,
      Font::Helvetica, fontSizePt(chequeTemplate, field, standard.fontSizePt, composition));
}

// Two strokes rising to the right at about 37.7°; "A/C PAYEE ONLY" lies
// between them.
std::optional<LaidCrossing> crossingOf(PdfDocument& measure, ChequeType type,
                                       const ChequeTemplate& chequeTemplate,
                                       const Composition& composition) {
  // No crossing at all; the page draws no strokes and the JSON gets null.
  if (type == ChequeType::NotCrossed) return std::nullopt;
  LaidCrossing crossing;
  // A template without a crossing placement still crosses the cheque, from
  // just above its top-left corner.
  crossing.xMm = numberOrFallbackWhenMissing(placementMember(chequeTemplate, "crossing", "x"),
                                             leaf::kUnplacedCrossingXMm) +
                 composition.offsets.horizontalMm;
  // Only a missing or non-numeric value takes the fallback, so a stored 0 puts the crossing at the
  // cheque's edge.
  crossing.yMm = numberOrFallbackWhenMissing(placementMember(chequeTemplate, "crossing", "y"),
                                             leaf::kUnplacedCrossingYMm) +
                 composition.offsets.verticalMm;
  // Strokes and words are placed relative to the shifted anchor, so the calibration offsets carry
  // through to them.
  const double cx = crossing.xMm, cy = crossing.yMm;
  crossing.lineWidthMm = leaf::kCrossingLineWidthMm;
  // The strokes' shape comes only from the standard leaf; the template moves them but cannot
  // change their length or angle.
  for (const leaf::Stroke& stroke : {leaf::kCrossingUpperStroke, leaf::kCrossingLowerStroke}) {
    crossing.strokes.push_back(
        {cx + stroke.x1Mm, cy + stroke.y1Mm, cx + stroke.x2Mm, cy + stroke.y2Mm});
  }
  const double wordsXMm = cx + leaf::kCrossingWordsXMm, wordsYMm = cy + leaf::kCrossingWordsYMm;
  // The words field is laid for every crossed type, sized by the scale but never by the template.
  crossing.words = fieldAt(measure, wordsXMm, wordsYMm, Font::HelveticaBold,
                           leaf::kCrossing.fontSizePt * composition.scale);
  // Other crossed types keep the strokes and an empty words field, which draws nothing.
  if (type == ChequeType::AccountPayee) {
    crossing.words.lines.push_back(laidText(measure, "A/C PAYEE ONLY", wordsXMm, wordsYMm,
                                            Align::Center, Anchor::Middle,
                                            leaf::kCrossingWordsAngleDeg));
  }
  return crossing;
}

// One digit centred on each date box; blank boxes (the pre-printed year) are
// left alone.
LaidDate dateOf(PdfDocument& measure, std::string_view date, const ChequeTemplate& chequeTemplate,
                const Composition& composition) {
  LaidDate laid;
  // One string per date box; with the skip-year rule the pre-printed year boxes come back blank.
  laid.boxes = dateDigitBoxes(date, composition.skipYear);
  laid.field = fieldAt(
      measure,
      numberOrFallbackWhenMissing(placementMember(chequeTemplate, "date", "x"), leaf::kDate.xMm) +
          composition.offsets.horizontalMm,
      numberOrFallbackWhenMissing(placementMember(chequeTemplate, "date", "y"), leaf::kDate.yMm) +
          composition.offsets.verticalMm,
      Font::CourierBold, fontSizePt(chequeTemplate, "date", leaf::kDate.fontSizePt, composition));
  // A stored pitch of 0 is honoured: the template says the digits share one spot.
  laid.pitchMm =
      numberOrFallbackWhenMissing(memberOf(chequeTemplate, "dateBoxPitch"), leaf::kDateBoxPitchMm);
  // Example: x 150 mm and pitch 5 mm put box 0's digit at 152.5 mm and box 3's at 167.5 mm.
  for (size_t i = 0; i < laid.boxes.size(); ++i) {
    // A blank box gets neither a line nor an entry in digitBoxes, so the two stay paired index for
    // index.
    if (isBlank(laid.boxes[i])) continue;
    laid.field.lines.push_back(
        laidText(measure, laid.boxes[i],
                 laid.field.xMm + static_cast<double>(i) * laid.pitchMm + laid.pitchMm / 2,
                 laid.field.yMm + leaf::kDateDigitDropMm, Align::Center, Anchor::Middle));
    // The box index of the line just added; chequeLayoutJson relies on this to tag each line with
    // its box.
    laid.digitBoxes.push_back(static_cast<int>(i));
  }
  return laid;
}

}  // namespace

ChequeLayout chequeLayout(const ChequeData& cheque, const ChequeTemplate& chequeTemplate,
                          const CalibrationSettings& calibration, PrintShift shift) {
  // The template's width and height, or the standard leaf's when missing or zero.
  const ChequeSize size = chequeSizeOf(chequeTemplate);
  const Composition composition = compositionOf(calibration, shift);
  PdfDocument measure;  // only for the writer's metrics; never written out

  ChequeLayout layout;
  layout.widthMm = size.widthMm;
  layout.heightMm = size.heightMm;
  layout.fontSizeScale = composition.scale;
  layout.skipPreprintedYear = composition.skipYear == SkipYear::On;
  layout.crossing = crossingOf(measure, cheque.chequeType, chequeTemplate, composition);
  layout.date = dateOf(measure, cheque.date, chequeTemplate, composition);

  // The field is laid even when the payee is empty, so its position still reaches the JSON.
  layout.payee = textField(measure, chequeTemplate, "payee", leaf::kPayee, composition);
  // The payee is always one line, however long.
  if (std::string payee = applyStarProtection(cheque.payee, composition.stars); !payee.empty()) {
    layout.payee.lines.push_back(laidText(measure, std::move(payee), layout.payee.xMm,
                                          layout.payee.yMm, Align::Left, Anchor::Top));
  }

  layout.amountInWords =
      textField(measure, chequeTemplate, "amountInWords", leaf::kAmountInWords, composition);
  // A missing or zero maxWidth takes the leaf's width, so the words are always wrapped against a
  // positive width.
  layout.amountInWordsMaxWidthMm = numberOrFallbackWhenMissingOrZero(
      placementMember(chequeTemplate, "amountInWords", "maxWidth"), leaf::kAmountInWordsMaxWidthMm);
  // The step follows the scale, not the font size, so the lines keep to the
  // leaf's ruled lines.
  layout.amountInWordsLineStepMm = leaf::kAmountInWordsLineStepMm * composition.scale;
  // Stars are added before the split, so they count towards each line's width.
  if (const std::string words = applyStarProtection(cheque.amountInWords, composition.stars);
      !words.empty()) {
    // Measured with the font textField set just above; moving other measuring between the two
    // would wrap with the wrong font.
    const std::vector<std::string> lines =
        measure.splitTextToSize(words, layout.amountInWordsMaxWidthMm);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Example: y 40 mm with a step of 8 mm puts the lines at 40, 48 and 56 mm.
      layout.amountInWords.lines.push_back(laidText(
          measure, lines[i], layout.amountInWords.xMm,
          layout.amountInWords.yMm + static_cast<double>(i) * layout.amountInWordsLineStepMm,
          Align::Left, Anchor::Top));
    }
  }

  layout.amount = textField(measure, chequeTemplate, "amount", leaf::kAmount, composition);
  // An absent, infinite or NaN amount draws no figures, though the field's position is still laid.
  if (cheque.amount && std::isfinite(*cheque.amount)) {
    const std::string figures = formatAmount(cheque.amount);
    // With star protection the figures are wrapped as "** " + figures + " **".
    layout.amount.lines.push_back(laidText(
        measure, composition.stars == StarProtection::On ? "** " + figures + " **" : figures,
        layout.amount.xMm, layout.amount.yMm, Align::Left, Anchor::Top));
  }
  return layout;
}

namespace {

// Any font value not listed falls through to the plain Helvetica name.
std::string_view fontName(Font font) {
  switch (font) {
    case Font::HelveticaBold: return "Helvetica-Bold";
    case Font::CourierBold: return "Courier-Bold";
    case Font::Helvetica: break;
  }
  return "Helvetica";
}

// xMm here is the measured start of the text, not the anchor it was placed from.
Json textJson(const LaidText& text) {
  return Json{{"text", text.text},
              {"xMm", text.startXMm},
              {"baselineMm", text.baselineMm},
              {"widthMm", text.widthMm},
              {"angleDeg", text.angleDeg}};
}

Json fieldJson(const LaidField& field) {
  Json lines = Json::array();
  for (const LaidText& line : field.lines) lines.push_back(textJson(line));
  return Json{{"xMm", field.xMm},
              {"yMm", field.yMm},
              {"font", fontName(field.font)},
              {"fontSizePt", field.fontSizePt},
              {"fontSizeMm", field.fontSizeMm},
              {"lines", std::move(lines)}};
}

}  // namespace

Json chequeLayoutJson(const ChequeLayout& layout) {
  // Stays null for an uncrossed cheque.
  Json crossing = nullptr;
  if (layout.crossing) {
    Json strokes = Json::array();
    for (const LaidStroke& s : layout.crossing->strokes) {
      strokes.push_back(
          Json{{"x1Mm", s.x1Mm}, {"y1Mm", s.y1Mm}, {"x2Mm", s.x2Mm}, {"y2Mm", s.y2Mm}});
    }
    crossing = Json{{"xMm", layout.crossing->xMm},
                    {"yMm", layout.crossing->yMm},
                    {"lineWidthMm", layout.crossing->lineWidthMm},
                    {"strokes", std::move(strokes)},
                    {"words", fieldJson(layout.crossing->words)}};
  }
  Json boxes = Json::array();
  for (const std::string& box : layout.date.boxes) boxes.push_back(box);
  Json date = fieldJson(layout.date.field);
  // The i-th line is the i-th drawn digit, so this tags it with the box index dateOf recorded for
  // it.
  for (size_t i = 0; i < layout.date.digitBoxes.size(); ++i) {
    date["lines"][i]["box"] = layout.date.digitBoxes[i];
  }
  date["pitchMm"] = layout.date.pitchMm;
  date["boxes"] = std::move(boxes);
  Json words = fieldJson(layout.amountInWords);
  words["maxWidthMm"] = layout.amountInWordsMaxWidthMm;
  words["lineStepMm"] = layout.amountInWordsLineStepMm;
  return Json{{"widthMm", layout.widthMm},
              {"heightMm", layout.heightMm},
              {"fontSizeScale", layout.fontSizeScale},
              {"skipPreprintedYear", layout.skipPreprintedYear},
              {"crossing", std::move(crossing)},
              {"date", std::move(date)},
              {"payee", fieldJson(layout.payee)},
              {"amountInWords", std::move(words)},
              {"amount", fieldJson(layout.amount)}};
}

}  // namespace ledrimo
