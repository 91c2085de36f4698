#include "ledrimo/layout/cheque_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cheque_fixtures.hpp"
#include "layout_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

ChequeData longCheque() {
  ChequeData cheque = sampleCheque();
  cheque.date = "2027-11-28";
  cheque.payee = "Lanka Hospitals PLC";
  cheque.amount = 15001500;
  cheque.amountInWords = "Fifteen Million One Thousand Five Hundred Rupees Only";
  return cheque;
}

// Every unturned line the layout holds, with its field's font size.
struct Line {
  LaidText text;
  double fontSizeMm;
};
std::vector<Line> flatLines(const ChequeLayout& layout) {
  std::vector<Line> lines;
  for (const LaidField* field :
       {&layout.date.field, &layout.payee, &layout.amountInWords, &layout.amount}) {
    for (const LaidText& text : field->lines) lines.push_back({text, field->fontSizeMm});
  }
  return lines;
}

// What the print dialog's preview and the main window's show is what the page
// gets: each line of the layout is found by poppler in the printed file
// starting at the layout's baseline start, as wide as the layout says, and the
// unshifted layout is the same less the print shift.
TEST(ChequeLayout, IsWhereThePdfPrintsEveryTextWithAndWithoutTheShift) {
  TempFolder folder;
  const ChequeTemplate firstStart = defaultTemplate();
  const ChequeTemplate noCrossingZeroPayee =
      with(without(*normaliseTemplate(defaultTemplate()), {"fields", "crossing"}),
           {"fields", "payee", "x"}, 0);
  const CalibrationSettings shifted =
      with(with(with(plainCalibration(), {"horizontalOffset"}, 2.5), {"verticalOffset"}, -1.5),
           {"fontSizeScale"}, 1.2);
  struct Case {
    std::string name;
    ChequeTemplate chequeTemplate;
    CalibrationSettings calibration;
    double h, v;
  };
  const Case cases[] = {
      {"first start", firstStart, plainCalibration(), 0, 0},
      {"no crossing placement, payee x 0", noCrossingZeroPayee, plainCalibration(), 0, 0},
      {"shift and scale", firstStart, shifted, 2.5, -1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChequeLayout printed =
        chequeLayout(longCheque(), c.chequeTemplate, c.calibration, PrintShift::Applied);
    Result<PrintDocument> pdf = renderChequePdf(longCheque(), c.chequeTemplate, c.calibration);
    ASSERT_TRUE(pdf.ok());
    const ReadBack back = readBack(folder, pdf.value());

    const std::vector<Line> lines = flatLines(printed);
    ASSERT_EQ(6u + 1u + 2u + 1u, lines.size());  // 6 digits, payee, 2 lines of words, amount
    for (const Line& line : lines) {
      SCOPED_TRACE(line.text.text);
      // Poppler splits a line at blanks; its first word starts where the line
      // does, its box top one Helvetica ascent above the baseline (the date's
      // Courier digits are told apart by their start alone).
      const std::string first = line.text.text.substr(0, line.text.text.find(' '));
      const bool helvetica = line.text.text.size() > 1;
      const PdfWord* word = nullptr;
      for (const PdfWord& candidate : back.words) {
        if (candidate.text == first && near(line.text.startXMm, candidate.xMin) &&
            (!helvetica ||
             near(line.text.baselineMm, candidate.yMin + kHelveticaAscent * line.fontSizeMm))) {
          word = &candidate;
        }
      }
      ASSERT_NE(nullptr, word);
      if (first == line.text.text) {
        EXPECT_NEAR(line.text.widthMm, word->xMax - word->xMin, 0.01);
      }
    }
    // The words break where the page breaks them.
    const LaidField& words = printed.amountInWords;
    EXPECT_EQ(words.lines[0].text,
              joined(wordsWithTop(
                  back.words, words.lines[0].baselineMm - kHelveticaAscent * words.fontSizeMm)));
    EXPECT_EQ(words.lines[1].text,
              joined(wordsWithTop(
                  back.words, words.lines[1].baselineMm - kHelveticaAscent * words.fontSizeMm)));

    const ChequeLayout shown =
        chequeLayout(longCheque(), c.chequeTemplate, c.calibration, PrintShift::Omitted);
    ASSERT_TRUE(shown.crossing && printed.crossing);
    EXPECT_NEAR(printed.crossing->xMm - c.h, shown.crossing->xMm, 1e-9);
    EXPECT_NEAR(printed.crossing->yMm - c.v, shown.crossing->yMm, 1e-9);
    EXPECT_NEAR(printed.date.field.xMm - c.h, shown.date.field.xMm, 1e-9);
    EXPECT_NEAR(printed.date.field.yMm - c.v, shown.date.field.yMm, 1e-9);
    EXPECT_EQ(printed.date.pitchMm, shown.date.pitchMm);
    const std::vector<Line> shownLines = flatLines(shown);
    ASSERT_EQ(lines.size(), shownLines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text.text, shownLines[i].text.text);
      EXPECT_NEAR(lines[i].text.startXMm - c.h, shownLines[i].text.startXMm, 1e-9);
      EXPECT_NEAR(lines[i].text.baselineMm - c.v, shownLines[i].text.baselineMm, 1e-9);
    }
  }
}

// The positions a first start shows are the template's, resolved as the PDF
// resolves them, not the calibration's stored screen positions (110, 4.5,
// 6.3; 128, 35.5; −1, −1).
TEST(ChequeLayout, ShowsTheTemplatesPositionsNotTheCalibrationsScreenPositions) {
  const ChequeLayout shown =
      chequeLayout(longCheque(), defaultTemplate(), freshCalibration(), PrintShift::Omitted);
  EXPECT_EQ(120.5, shown.date.field.xMm);
  EXPECT_EQ(6.5, shown.date.field.yMm);
  EXPECT_EQ(6.2, shown.date.pitchMm);
  EXPECT_EQ(125, shown.amount.xMm);
  EXPECT_EQ(38, shown.amount.yMm);
  ASSERT_TRUE(shown.crossing);
  EXPECT_EQ(2.5, shown.crossing->xMm);
  EXPECT_EQ(0, shown.crossing->yMm);
  const ChequeLayout reset =
      chequeLayout(longCheque(), defaultTemplate(),
                   calibrationAfterTemplateReset(freshCalibration()), PrintShift::Omitted);
  EXPECT_EQ(6.5, reset.date.field.yMm);

  ChequeData notCrossed = longCheque();
  notCrossed.chequeType = ChequeType::NotCrossed;
  EXPECT_FALSE(chequeLayout(notCrossed, defaultTemplate(), freshCalibration(), PrintShift::Omitted)
                   .crossing);
}

}  // namespace
}  // namespace ledrimo
