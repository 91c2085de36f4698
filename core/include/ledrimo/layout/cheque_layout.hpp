#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo {

// Whether the calibration's print shift moves the fields. The print and the
// print dialog's picture of it apply it; the main window shows the template's
// own positions.
enum class PrintShift { Applied, Omitted };

// One line of text as the page gets it: the writer's anchor and rules, and
// where its baseline starts (before any turn) and how far it advances.
struct LaidText {
  std::string text;
  double xMm = 0;
  double yMm = 0;
  pdf::Align align = pdf::Align::Left;
  pdf::Anchor anchor = pdf::Anchor::Top;
  double angleDeg = 0;
  double startXMm = 0;
  double baselineMm = 0;
  double widthMm = 0;
};

// A printed field: its anchor (shown even when the field is empty), font and
// lines; fields without text have no lines.
struct LaidField {
  double xMm = 0;
  double yMm = 0;
  pdf::Font font = pdf::Font::Helvetica;
  double fontSizePt = 0;
  double fontSizeMm = 0;
  std::vector<LaidText> lines;
};

struct LaidStroke {
  double x1Mm, y1Mm, x2Mm, y2Mm;
};

// The crossing: two strokes from its origin, and the words for an
// account-payee cheque.
struct LaidCrossing {
  double xMm = 0;
  double yMm = 0;
  double lineWidthMm = 0;
  std::vector<LaidStroke> strokes;
  LaidField words;
};

// The date boxes: the first box's left edge and top, the pitch, the eight
// box texts, and as the field's lines the digits that print, each with the
// index of its box.
struct LaidDate {
  LaidField field;
  double pitchMm = 0;
  DateBoxes boxes;
  std::vector<int> digitBoxes;
};

// Everything the cheque PDF draws, in the cheque frame (millimetres from the
// leaf's top-left corner), with every fallback of the template and the
// calibration resolved. The PDF draws from it and the previews show it, so
// screen and paper cannot disagree about a position.
struct ChequeLayout {
  double widthMm = standard_leaf::kWidthMm;
  double heightMm = standard_leaf::kHeightMm;
  double fontSizeScale = 1;
  bool skipPreprintedYear = true;
  std::optional<LaidCrossing> crossing;  // none for a cheque that is not crossed
  LaidDate date;
  LaidField payee;
  LaidField amountInWords;
  double amountInWordsMaxWidthMm = 0;
  double amountInWordsLineStepMm = 0;
  LaidField amount;
};

// Lays the cheque out as renderChequePdf prints it.
ChequeLayout chequeLayout(const ChequeData& cheque, const ChequeTemplate& chequeTemplate,
                          const CalibrationSettings& calibration, PrintShift shift);

// The layout as the views read it (lower camel case keys, font by PDF name).
Json chequeLayoutJson(const ChequeLayout& layout);

}  // namespace ledrimo
