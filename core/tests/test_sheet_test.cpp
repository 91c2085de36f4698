/*
 * Renders the alignment sheet through renderTestSheetPdf in both its ruler-test and test-sheet
 * forms, reads the PDF back with readBack and checks the text and vector geometry it holds.
 * Strokes are told apart by colour: segmentsIn and rectsIn keep only the lines or rectangles whose
 * stroke matches one of the three colour constants, so a test can look at the outline, the ruler
 * ticks or the field marks alone. Each test builds a template or calibration from the fixtures
 * with with/without and renders it through renderSheet. It then compares positions in millimetres
 * within small tolerances. The locale test changes the process-wide locale and puts it back before
 * any expectation runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "layout_fixtures.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

// Chooses the form renderSheet asks for; only RulerTest turns on the ruler flag passed to
// renderTestSheetPdf.
enum class Sheet { TestSheet, RulerTest };

PrintDocument renderSheet(const ChequeTemplate& chequeTemplate,
                          const CalibrationSettings& calibration, Sheet sheet,
                          std::optional<std::string_view> feed = std::nullopt,
                          std::optional<std::string_view> tray = std::nullopt) {
  Result<PrintDocument> result =
      renderTestSheetPdf(chequeTemplate, calibration, feed, sheet == Sheet::RulerTest, tray);
  // EXPECT rather than ASSERT because gtest's ASSERT needs a void function. On failure the error
  // is printed and an empty PrintDocument comes back, so the caller's own checks fail instead of
  // the test crashing.
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? std::move(result).value() : PrintDocument{};
}

// Scales 0–255 channels to the 0–1 range the read-back strokes use; for example rgb(37, 99, 235)
// gives about {0.145, 0.388, 0.922}.
std::array<double, 3> rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

bool sameColor(const std::array<double, 3>& expected, const std::array<double, 3>& actual) {
  for (size_t i = 0; i < 3; ++i) {
    // A tolerance of 0.002 is about half of one 1/255 step (0.0039), so small differences are
    // absorbed while a neighbouring channel value never matches.
    if (std::fabs(expected[i] - actual[i]) > 0.002) return false;
  }
  return true;
}

// Stroke colours that separate the cheque outline, the ruler ticks and the field marks in the
// read-back geometry.
const std::array<double, 3> kOutline = rgb(80, 80, 90);
const std::array<double, 3> kRuler = rgb(150, 150, 160);
const std::array<double, 3> kFieldMark = rgb(37, 99, 235);

// Keeps the segments of the given colour in drawing order; later tests compare these lists index
// by index, so the order matters.
std::vector<SheetSegment> segmentsIn(const SheetGeometry& g, const std::array<double, 3>& color) {
  std::vector<SheetSegment> found;
  for (const SheetSegment& s : g.segments) {
    if (sameColor(color, s.strokeRgb)) found.push_back(s);
  }
  return found;
}

// Same filter for rectangles; fieldMarks relies on the kept order to take the last field-mark
// rectangle as the amount box.
std::vector<SheetRect> rectsIn(const SheetGeometry& g, const std::array<double, 3>& color) {
  std::vector<SheetRect> found;
  for (const SheetRect& r : g.rects) {
    if (sameColor(color, r.strokeRgb)) found.push_back(r);
  }
  return found;
}

// The heading expected from the default template on either form.
const char* const kStandardHeading =
    "ALIGNMENT TEST: Standard Sri Lanka CTS (180mm \u00D7 90mm) (180x90mm) | Scale: 100% Actual "
    "Size (1:1)";
// Expected on the ruler test only; it names the 180x90mm leaf whatever size the template has.
const char* const kInstruction =
    "Place your physical cheque over the 180x90mm box below to verify exact 1:1 millimeter "
    "alignment.";

// The ruler test heads its page with 9 pt text whose top is at 6 mm and adds the 7.5 pt
// instruction; the test sheet uses 8 pt text at 8 mm and no instruction.
TEST(TestSheet, HeadsTheRulerTestAndTheTestSheetDifferently) {
  struct Case {
    Sheet sheet;
    double headingPt, headingTop;
    bool instruction;
  };
  // headingPt also serves as the trace label, so the two cases stay distinct in failure output.
  const Case cases[] = {{Sheet::RulerTest, 9, 6, true}, {Sheet::TestSheet, 8, 8, false}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headingPt);
    const PrintDocument document = renderSheet(defaultTemplate(), plainCalibration(), c.sheet);
    // Both forms render on a 210 × 297 mm page.
    EXPECT_EQ(210, document.widthMm);
    EXPECT_EQ(297, document.heightMm);
    const ReadBack back = readBack(folder, document);
    const double f = fontMm(c.headingPt);
    // Words are found by their top edge: the anchor top plus kBoxTopBelowTopAnchor font heights in
    // millimetres, e.g. 6 + kBoxTopBelowTopAnchor × fontMm(9) for the ruler test.
    const std::vector<PdfWord> heading =
        wordsWithTop(back.words, c.headingTop + kBoxTopBelowTopAnchor * f);
    ASSERT_FALSE(heading.empty());
    EXPECT_EQ(kStandardHeading, joined(heading));
    // Centred at x = 90: the midpoint of the first word's left edge and the last word's right
    // edge.
    EXPECT_NEAR(90, (heading.front().xMin + heading.back().xMax) / 2, 0.01);
    // The first word's box is ascent plus descent tall at this size, which checks the point size
    // actually used.
    EXPECT_NEAR((kHelveticaAscent + kHelveticaDescent) * f,
                heading.front().yMax - heading.front().yMin, 0.01);

    // The instruction would sit with its top at 11.5 mm in 7.5 pt; on the test sheet nothing is
    // found there and joined gives "".
    const std::vector<PdfWord> instruction =
        wordsWithTop(back.words, 11.5 + kBoxTopBelowTopAnchor * fontMm(7.5));
    EXPECT_EQ(c.instruction ? kInstruction : "", joined(instruction));
    if (c.instruction) {
      EXPECT_NEAR(90, (instruction.front().xMin + instruction.back().xMax) / 2, 0.01);
    }
    // A second check over the whole page, so an instruction placed anywhere else on the test sheet
    // is caught too.
    EXPECT_EQ(c.instruction, findWord(back.words, "Place") != nullptr);
  }
}

// The heading names the template's own width and height, with no trailing zeros (180.5, 95.25,
// 200). A 0 × 0 template falls back to 180x90 in the heading.
TEST(TestSheet, NamesTheTemplatesOwnSizeButAlwaysTheStandardLeafInTheInstruction) {
  struct Case {
    double width, height;
    const char* heading;
  };
  const Case cases[] = {
      {180.5, 90, "ALIGNMENT TEST: My Bank (180.5x90mm) | Scale: 100% Actual Size (1:1)"},
      {200, 95.25, "ALIGNMENT TEST: My Bank (200x95.25mm) | Scale: 100% Actual Size (1:1)"},
      {0, 0, "ALIGNMENT TEST: My Bank (180x90mm) | Scale: 100% Actual Size (1:1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    ChequeTemplate chequeTemplate = with(defaultTemplate(), {"name"}, "My Bank");
    chequeTemplate = with(with(chequeTemplate, {"width"}, c.width), {"height"}, c.height);
    TempFolder folder;
    const ReadBack back =
        readBack(folder, renderSheet(chequeTemplate, plainCalibration(), Sheet::RulerTest));
    // The test expects geometry.texts in drawing order, with the heading first and the instruction
    // second.
    const std::vector<std::string>& texts = back.geometry.texts;
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(c.heading, texts[0]);
    EXPECT_EQ(kInstruction, texts[1]);
  }
}

// Both forms draw the same rulers, so each size case is run on each form.
TEST(TestSheet, MarksTheRulersEveryTenMillimetres) {
  struct Case {
    double width, height;
    int lastTop, lastLeft;  // 0: no tick on that edge
  };
  const Case cases[] = {
      {180, 90, 170, 80},
      {200, 95, 190, 80},
      {180.5, 90.5, 170, 80},
      {25, 15, 10, 0},
      // A size no leaf has (a slip of the keyboard) stops ticking at ten metres.
      {1e8, 90, 9990, 80},
  };
  TempFolder folder;
  // The ruler expectations are identical for both sheet forms.
  for (const Sheet sheet : {Sheet::RulerTest, Sheet::TestSheet}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
      const ChequeTemplate chequeTemplate =
          with(with(defaultTemplate(), {"width"}, c.width), {"height"}, c.height);
      const ReadBack back =
          readBack(folder, renderSheet(chequeTemplate, plainCalibration(), sheet));
      std::vector<int> top, left;
      for (const SheetSegment& s : segmentsIn(back.geometry, kRuler)) {
        // Every ruler stroke is 0.25 mm wide.
        EXPECT_NEAR(0.25, s.widthMm, 1e-4);
        // A top tick starts on y = 0 and is vertical (from.x equals to.x); its x rounded to whole
        // millimetres is the tick's position.
        if (std::fabs(s.from.y) < 1e-6 && std::fabs(s.from.x - s.to.x) < 1e-6) {
          top.push_back(static_cast<int>(std::lround(s.from.x)));
          // Ticks on multiples of 50 reach 5 mm, the rest 3.5 mm: the tick at 50 ends at y = 5,
          // the one at 40 at y = 3.5.
          EXPECT_NEAR(top.back() % 50 == 0 ? 5 : 3.5, s.to.y, 1e-4) << "top " << top.back();
        } else if (std::fabs(s.from.x) < 1e-6 && std::fabs(s.from.y - s.to.y) < 1e-6) {
          left.push_back(static_cast<int>(std::lround(s.from.y)));
          EXPECT_NEAR(left.back() % 50 == 0 ? 5 : 3.5, s.to.x, 1e-4) << "left " << left.back();
        } else {
          // Any other ruler-coloured segment fails the test, so the rulers consist of ticks alone.
          ADD_FAILURE() << "a ruler line that is no tick";
        }
      }
      std::vector<int> expectedTop, expectedLeft;
      // Ticks are expected from 10 in steps of 10 up to lastTop and lastLeft; a last value of 0
      // leaves the list empty.
      for (int x = 10; x <= c.lastTop; x += 10) expectedTop.push_back(x);
      for (int y = 10; y <= c.lastLeft; y += 10) expectedLeft.push_back(y);
      EXPECT_EQ(expectedTop, top);
      EXPECT_EQ(expectedLeft, left);
      // Each top value is labelled once, and a second time when the left ruler reaches it too.
      // With lastLeft 80, "50" is counted twice and "120" once.
      for (const int mark : expectedTop) {
        EXPECT_EQ(1 + (mark <= c.lastLeft ? 1 : 0),
                  std::count(back.geometry.texts.begin(), back.geometry.texts.end(),
                             std::to_string(mark)))
            << mark;
      }
    }
  }
}

// Checks that the ruler labels sit centred on the top ticks and just right of the left ones.
TEST(TestSheet, PlacesTheRulerNumbersBesideTheirTicks) {
  TempFolder folder;
  // On the test sheet the heading sits lower, clear of the top numbers.
  const ReadBack back =
      readBack(folder, renderSheet(defaultTemplate(), plainCalibration(), Sheet::TestSheet));
  // Ruler labels are 6 pt.
  const double f = fontMm(6);
  // The top labels have their top at 6 mm; the default template gives 17 of them, 10 through 170.
  const std::vector<PdfWord> topNumbers = wordsWithTop(back.words, 6 + kBoxTopBelowTopAnchor * f);
  ASSERT_EQ(17u, topNumbers.size()) << joined(topNumbers);
  for (size_t i = 0; i < topNumbers.size(); ++i) {
    const double x = 10.0 * static_cast<double>(i + 1);
    EXPECT_EQ(std::to_string(10 * (i + 1)), topNumbers[i].text);
    // Each label is centred on its tick: label i = 2 reads "30" with its box midpoint at x = 30.
    EXPECT_NEAR(x, (topNumbers[i].xMin + topNumbers[i].xMax) / 2, 0.01);
  }
  for (int y = 10; y <= 80; y += 10) {
    const PdfWord* number = nullptr;
    for (const PdfWord& word : back.words) {
      // A left label is matched by its text and a left edge near 5.5 mm; if several match, the
      // last one is kept.
      if (word.text == std::to_string(y) && near(5.5, word.xMin)) number = &word;
    }
    // Each of 10 through 80 must have a label on the left ruler.
    ASSERT_NE(nullptr, number) << y;
    // Middle anchor: the baseline 0.35 font sizes below y.
    EXPECT_NEAR(y + 0.35 * f + kHelveticaDescent * f, number->yMax, 0.01) << y;
  }
}

// Feed style and tray alignment decide where the cheque outline lands on the 210 mm page. A
// horizontal 180 mm leaf centred spans (210 − 180) / 2 = 15 to 195. Date-first stands the leaf 90
// × 180, so centred it spans 60 to 150 and right-aligned 120 to 210. The unknown "sideways" lands
// like horizontal.
TEST(TestSheet, OutlinesTheChequeWhereTheFeedPutsIt) {
  struct Case {
    const char* feed;
    const char* tray;
    double left, top, right, bottom;
  };
  const Case cases[] = {
      {"horizontal", "center", 15, 0, 195, 90},  {"date-first", "center", 60, 0, 150, 180},
      {"date-first", "right", 120, 0, 210, 180}, {"logo-first", "left", 0, 0, 90, 180},
      {"sideways", "center", 15, 0, 195, 90},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.feed) + "/" + c.tray);
    const ReadBack back = readBack(folder, renderSheet(defaultTemplate(), freshCalibration(),
                                                       Sheet::TestSheet, c.feed, c.tray));
    const std::vector<SheetRect> outline = rectsIn(back.geometry, kOutline);
    // Exactly one outline rectangle is drawn, with a 0.5 mm stroke.
    ASSERT_EQ(1u, outline.size());
    EXPECT_NEAR(0.5, outline[0].widthMm, 1e-4);
    const BoxMm box = boundsOf(outline[0]);
    EXPECT_NEAR(c.left, box.left, 1e-3);
    EXPECT_NEAR(c.top, box.top, 1e-3);
    EXPECT_NEAR(c.right, box.right, 1e-3);
    EXPECT_NEAR(c.bottom, box.bottom, 1e-3);
  }
}

// The field marks read back from one sheet: the date boxes, the payee line and the amount box.
struct Marks {
  std::vector<BoxMm> dateBoxes;
  SheetSegment payeeLine;
  BoxMm amountBox;
};

// Splits the field-mark rectangles by drawing order: all but the last are date boxes and the last
// is the amount box. It expects 9 rectangles and 1 line, all with 0.35 mm strokes. When fewer are
// found, the count checks fail and the missing parts keep their value-initialised defaults, so
// callers fail on values instead of indexing past the end.
Marks fieldMarks(const SheetGeometry& g) {
  const std::vector<SheetRect> rects = rectsIn(g, kFieldMark);
  const std::vector<SheetSegment> lines = segmentsIn(g, kFieldMark);
  EXPECT_EQ(9u, rects.size());
  EXPECT_EQ(1u, lines.size());
  Marks marks{};
  // i + 1 < size, not i < size − 1, so an empty list cannot wrap size − 1 round to the largest
  // size_t.
  for (size_t i = 0; i + 1 < rects.size(); ++i) marks.dateBoxes.push_back(boundsOf(rects[i]));
  if (!rects.empty()) marks.amountBox = boundsOf(rects.back());
  if (!lines.empty()) marks.payeeLine = lines.front();
  for (const SheetRect& r : rects) EXPECT_NEAR(0.35, r.widthMm, 1e-4);
  for (const SheetSegment& s : lines) EXPECT_NEAR(0.35, s.widthMm, 1e-4);
  return marks;
}

// Compares left and top, then width and height, rather than the right and bottom edges.
void expectBox(const BoxMm& box, double left, double top, double width, double height) {
  EXPECT_NEAR(left, box.left, 1e-3);
  EXPECT_NEAR(top, box.top, 1e-3);
  EXPECT_NEAR(width, box.right - box.left, 1e-3);
  EXPECT_NEAR(height, box.bottom - box.top, 1e-3);
}

// Calibration offsets move every field mark by (h, v) mm, while the outline, the ruler ticks and
// every word keep their positions.
TEST(TestSheet, OffsetsMoveTheFieldMarksOnly) {
  struct Case {
    double h, v;
  };
  TempFolder folder;
  const ReadBack unmoved =
      readBack(folder, renderSheet(defaultTemplate(), plainCalibration(), Sheet::RulerTest));
  for (const Case c : {Case{0, 0}, Case{3, 2}, Case{-4, 1.5}}) {
    SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
    const CalibrationSettings calibration =
        with(with(plainCalibration(), {"horizontalOffset"}, c.h), {"verticalOffset"}, c.v);
    const ReadBack back =
        readBack(folder, renderSheet(defaultTemplate(), calibration, Sheet::RulerTest));
    const Marks marks = fieldMarks(back.geometry);
    ASSERT_EQ(8u, marks.dateBoxes.size());
    for (size_t i = 0; i < 8; ++i) {
      // Date boxes start at 120.5 and step 6.2 mm, each 5.7 wide and 6.5 tall. With h = 3 and v =
      // 2, box 2 starts at 120.5 + 3 + 12.4 = 135.9, top 8.5.
      expectBox(marks.dateBoxes[i], 120.5 + c.h + 6.2 * static_cast<double>(i), 6.5 + c.v, 5.7,
                6.5);
    }
    // The payee line runs from x 18 to 133 at y 26, shifted by the same offsets.
    EXPECT_NEAR(18 + c.h, marks.payeeLine.from.x, 1e-3);
    EXPECT_NEAR(133 + c.h, marks.payeeLine.to.x, 1e-3);
    EXPECT_NEAR(26 + c.v, marks.payeeLine.from.y, 1e-3);
    EXPECT_NEAR(26 + c.v, marks.payeeLine.to.y, 1e-3);
    // The amount box is 42 × 8.5 mm at (125, 37) before the offsets.
    expectBox(marks.amountBox, 125 + c.h, 37 + c.v, 42, 8.5);

    // Outline, rulers and every word stay where they were.
    EXPECT_EQ(boundsOf(rectsIn(unmoved.geometry, kOutline).at(0)).right,
              boundsOf(rectsIn(back.geometry, kOutline).at(0)).right);
    // Ruler ticks are compared by their end points, in drawing order, against the unmoved render.
    ASSERT_EQ(segmentsIn(unmoved.geometry, kRuler).size(),
              segmentsIn(back.geometry, kRuler).size());
    for (size_t i = 0; i < segmentsIn(back.geometry, kRuler).size(); ++i) {
      EXPECT_EQ(segmentsIn(unmoved.geometry, kRuler)[i].to.x,
                segmentsIn(back.geometry, kRuler)[i].to.x);
      EXPECT_EQ(segmentsIn(unmoved.geometry, kRuler)[i].to.y,
                segmentsIn(back.geometry, kRuler)[i].to.y);
    }
    // Words must match exactly in text and position, since the offsets may not move any text.
    ASSERT_EQ(unmoved.words.size(), back.words.size());
    for (size_t i = 0; i < back.words.size(); ++i) {
      EXPECT_EQ(unmoved.words[i].text, back.words[i].text);
      EXPECT_EQ(unmoved.words[i].xMin, back.words[i].xMin);
      EXPECT_EQ(unmoved.words[i].yMin, back.words[i].yMin);
    }
  }
}

// Date boxes always step by a positive pitch, so they never sit on top of one another.
TEST(TestSheet, NeverStacksTheDateBoxes) {
  struct Case {
    const char* name;
    ChequeTemplate chequeTemplate;
    double pitch;
    double left, top;
  };
  const ChequeTemplate standard = defaultTemplate();
  // A stored pitch of 0, a missing pitch or a pitch given as text all fall back to 6.2 mm, while a
  // stored 7 is used. A null date x falls back to 120.5. A missing date y falls back to 7.5, not
  // the default template's 6.5. An explicit x of 0 is kept as a real position.
  const Case cases[] = {
      {"stored 0", with(standard, {"dateBoxPitch"}, 0), 6.2, 120.5, 6.5},
      {"absent", without(standard, {"dateBoxPitch"}), 6.2, 120.5, 6.5},
      {"text", with(standard, {"dateBoxPitch"}, "7"), 6.2, 120.5, 6.5},
      {"stored 7", with(standard, {"dateBoxPitch"}, 7), 7, 120.5, 6.5},
      {"date x null", with(standard, {"fields", "date", "x"}, nullptr), 6.2, 120.5, 6.5},
      {"date y absent", without(standard, {"fields", "date", "y"}), 6.2, 120.5, 7.5},
      {"date x 0 kept", with(standard, {"fields", "date", "x"}, 0), 6.2, 0, 6.5},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadBack back =
        readBack(folder, renderSheet(c.chequeTemplate, plainCalibration(), Sheet::TestSheet));
    const Marks marks = fieldMarks(back.geometry);
    ASSERT_EQ(8u, marks.dateBoxes.size());
    for (size_t i = 0; i < 8; ++i) {
      // Each box is the pitch less 0.5 mm wide: 5.7 for 6.2, 6.5 for 7.
      expectBox(marks.dateBoxes[i], c.left + c.pitch * static_cast<double>(i), c.top, c.pitch - 0.5,
                6.5);
    }
  }
}

// A position that is present but not a number (text, boolean, list), and a null or missing payee
// position, make both sheet forms fail with a message. Contrast the date x null case above, which
// falls back instead.
TEST(TestSheet, FailsWithTheWritersMessageOnAPositionThatIsNoNumber) {
  const ChequeTemplate standard = defaultTemplate();
  struct Case {
    const char* name;
    ChequeTemplate chequeTemplate;
  };
  const Case cases[] = {
      {"payee x text", with(standard, {"fields", "payee", "x"}, "abc")},
      {"payee y null", with(standard, {"fields", "payee", "y"}, nullptr)},
      {"payee x absent", without(standard, {"fields", "payee", "x"})},
      {"no payee placement", without(standard, {"fields", "payee"})},
      {"amount y text", with(standard, {"fields", "amount", "y"}, "38")},
      {"amount x boolean", with(standard, {"fields", "amount", "x"}, true)},
      {"date x text", with(standard, {"fields", "date", "x"}, "abc")},
      {"date y list", with(standard, {"fields", "date", "y"}, Json::array({1}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool ruler : {true, false}) {
      const Result<PrintDocument> sheet =
          renderTestSheetPdf(c.chequeTemplate, plainCalibration(), std::nullopt, ruler);
      ASSERT_FALSE(sheet.ok());
      EXPECT_FALSE(sheet.error().empty());
      // holdsNonFiniteNumber must find nothing in the message.
      EXPECT_FALSE(holdsNonFiniteNumber(sheet.error())) << sheet.error();
    }
    // The cheque itself falls back instead: its positions are never required.
    ChequeData cheque;
    // A complete cheque, so that only the template differs between this render and the failing
    // sheets.
    cheque.date = "2025-03-07";
    cheque.payee = "ABC Traders";
    cheque.amount = 10;
    const Result<PrintDocument> printed =
        renderChequePdf(cheque, c.chequeTemplate, plainCalibration());
    ASSERT_TRUE(printed.ok()) << printed.error();
    // The cheque's bytes are checked the same way as the sheet's messages.
    EXPECT_FALSE(holdsNonFiniteNumber(bytesText(printed.value())));
  }
}

TEST(TestSheet, TreatsUnknownFeedAndTrayTextsAsTheDefaults) {
  struct Case {
    std::optional<std::string_view> feed, tray;
    const char* storedFeed;
    const char* sameFeed;
    const char* sameTray;
  };
  // An explicit feed or tray overrides the stored one; an unknown text becomes the default.
  // "sideways"/"middle" therefore render as horizontal/center despite the stored date-first.
  // Missing arguments use the stored values, and a stored "" feed counts as horizontal. An empty
  // feed argument keeps the stored logo-first, as nullopt would.
  const Case cases[] = {
      {"sideways", "middle", "date-first", "horizontal", "center"},
      {std::nullopt, std::nullopt, "", "horizontal", "left"},
      {"", "right", "logo-first", "logo-first", "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sameFeed) + "/" + c.sameTray);
    // Every stored calibration sets the tray to left, which the nullopt case has to inherit.
    const CalibrationSettings stored =
        with(with(freshCalibration(), {"feedStyle"}, c.storedFeed), {"trayAlignment"}, "left");
    for (const Sheet sheet : {Sheet::RulerTest, Sheet::TestSheet}) {
      // Whole outputs are compared byte for byte, so any difference in layout or text shows.
      EXPECT_EQ(
          renderSheet(defaultTemplate(), freshCalibration(), sheet, c.sameFeed, c.sameTray).bytes,
          renderSheet(defaultTemplate(), stored, sheet, c.feed, c.tray).bytes);
    }
  }
  // The ruler test unless asked otherwise.
  const Result<PrintDocument> byDefault = renderTestSheetPdf(defaultTemplate(), freshCalibration());
  // With no feed, tray or form given, renderTestSheetPdf must still succeed.
  ASSERT_TRUE(byDefault.ok());
  EXPECT_EQ(renderSheet(defaultTemplate(), freshCalibration(), Sheet::RulerTest).bytes,
            byDefault.value().bytes);
  // The test sheet must differ from the default output, so the equality above singles out the
  // ruler test.
  EXPECT_NE(renderSheet(defaultTemplate(), freshCalibration(), Sheet::TestSheet).bytes,
            byDefault.value().bytes);
}

// The command-line program runs under the user's locale; a decimal comma
// must not reach the heading or the page.
TEST(TestSheet, IgnoresADecimalCommaLocale) {
  // Both values have fractions, so a decimal comma would show in the heading and in the drawn
  // positions.
  const ChequeTemplate chequeTemplate = with(defaultTemplate(), {"width"}, 180.5);
  const CalibrationSettings calibration = with(plainCalibration(), {"horizontalOffset"}, 0.25);
  const PrintDocument plain = renderSheet(chequeTemplate, calibration, Sheet::RulerTest);
  // Copied into a std::string because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"))
      << "the test locale is generated by the build; is LOCPATH set?";
  const PrintDocument comma = renderSheet(chequeTemplate, calibration, Sheet::RulerTest);
  // Restored before the expectations below, so a failing comparison cannot leave the changed
  // locale for later tests.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(plain.bytes, comma.bytes);
  // The heading keeps a decimal point: 180.5x90mm.
  EXPECT_NE(std::string::npos, bytesText(comma).find("180.5x90mm"));
}

}  // namespace
}  // namespace ledrimo
