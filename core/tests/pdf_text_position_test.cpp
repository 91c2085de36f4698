#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "pdf_readback.hpp"

// Where texts land on the page, read back with poppler's pdftotext -bbox.
// Poppler spans a word's box across the font's ascender and descender (from
// the standard fonts' AFM metrics) around the baseline, and starts it at the
// first glyph's origin, so the baseline and the start can be derived from it.

namespace ledrimo::pdf {
namespace {

using testing_support::findWord;
using Word = testing_support::PdfWord;

constexpr double kToleranceMm = 0.01;
constexpr double k = kPointsPerMm;

struct VerticalMetrics {
  double ascender;  // thousandths of the font size
  double descender;
};

VerticalMetrics verticalMetrics(Font font) {
  return font == Font::CourierBold ? VerticalMetrics{629, 157} : VerticalMetrics{718, 207};
}

struct Vec {
  double x, y;
};

// The box poppler reports for a word whose baseline starts at `start` on
// the page (mm, y downward), reads along `reading` and has its glyphs' tops
// toward `up` (both unit vectors along the page's axes).
struct Box {
  double xMin, yMin, xMax, yMax;
};

Box expectedBox(Vec start, Vec reading, Vec up, double advanceMm, Font font, double sizePt) {
  const VerticalMetrics v = verticalMetrics(font);
  const double sizeMm = sizePt / k;
  const double ascent = v.ascender / 1000 * sizeMm, descent = v.descender / 1000 * sizeMm;
  Box box{1e9, 1e9, -1e9, -1e9};
  for (const double along : {0.0, advanceMm}) {
    for (const double across : {-descent, ascent}) {
      const double x = start.x + along * reading.x + across * up.x;
      const double y = start.y + along * reading.y + across * up.y;
      box = {std::min(box.xMin, x), std::min(box.yMin, y), std::max(box.xMax, x),
             std::max(box.yMax, y)};
    }
  }
  return box;
}

void expectBox(const Box& expected, const Word& word, const std::string& label) {
  EXPECT_NEAR(expected.xMin, word.xMin, kToleranceMm) << label;
  EXPECT_NEAR(expected.yMin, word.yMin, kToleranceMm) << label;
  EXPECT_NEAR(expected.xMax, word.xMax, kToleranceMm) << label;
  EXPECT_NEAR(expected.yMax, word.yMax, kToleranceMm) << label;
}

std::vector<Word> wordsOf(const PdfDocument& document) {
  const auto bytes = document.bytes();
  if (!bytes.ok()) {
    ADD_FAILURE() << bytes.error();
    return {};
  }
  return testing_support::pdfWords(bytes.value());
}

constexpr Vec kRight{1, 0}, kLeft{-1, 0}, kUp{0, -1}, kDown{0, 1};

// Baseline 0.85·F below y for `top` and 0.35·F for `middle`; `center` starts
// half the advance width to the left. Advances are the AFM widths summed.
TEST(PdfTextPosition, AnchorsAndAlignmentsPlaceTheBaselineAndStart) {
  struct Case {
    const char* text;
    Font font;
    double sizePt;
    double xMm, yMm;
    Align align;
    Anchor anchor;
    int advanceUnits;  // sum of the AFM widths
    double startXMm, baselineYMm;
  };
  const double f125 = 12.5 / k, f7 = 7 / k, f13 = 13 / k, f11 = 11 / k;
  const Case cases[] = {
      {"Payee", Font::Helvetica, 12.5, 18, 20.5, Align::Left, Anchor::Top, 2835, 18,
       20.5 + 0.85 * f125},
      {"Payee", Font::Helvetica, 12.5, 18, 20.5, Align::Left, Anchor::Middle, 2835, 18,
       20.5 + 0.35 * f125},
      {"Payee", Font::Helvetica, 12.5, 18, 20.5, Align::Center, Anchor::Top, 2835,
       18 - 2835 * 12.5 / 1000 / k / 2, 20.5 + 0.85 * f125},
      {"ONLY", Font::HelveticaBold, 7, 100, 60, Align::Center, Anchor::Middle, 2778,
       100 - 2778 * 7 / 1000.0 / k / 2, 60 + 0.35 * f7},
      {"7", Font::CourierBold, 13, 123.6, 10.7, Align::Center, Anchor::Middle, 600,
       123.6 - 600 * 13 / 1000.0 / k / 2, 10.7 + 0.35 * f13},
      {"1,234.50", Font::Helvetica, 11, 125, 38, Align::Left, Anchor::Top, 3892, 125,
       38 + 0.85 * f11},
      // Off the cheque's top edge, as the crossing's default origin can be.
      {"Edge", Font::Helvetica, 11, 5, 0.5, Align::Left, Anchor::Middle, 2335, 5, 0.5 + 0.35 * f11},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(c.font, c.sizePt);
    document.text(c.text, c.xMm, c.yMm, c.align, c.anchor);
    const std::vector<Word> words = wordsOf(document);
    const Word* word = findWord(words, c.text);
    ASSERT_NE(nullptr, word) << c.text;
    const double advanceMm = c.advanceUnits * c.sizePt / 1000 / k;
    expectBox(expectedBox({c.startXMm, c.baselineYMm}, kRight, kUp, advanceMm, c.font, c.sizePt),
              *word, c.text);
  }
}

// An angle turns the text counter-clockwise as seen on the page, about its
// (centred) start, not about its middle.
TEST(PdfTextPosition, QuarterTurnsTurnAboutTheStart) {
  struct Case {
    double angleDeg;
    Align align;
    Anchor anchor;
    Vec reading, up;
  };
  const Case cases[] = {
      {90, Align::Left, Anchor::Top, kUp, kLeft},
      {90, Align::Center, Anchor::Middle, kUp, kLeft},
      {180, Align::Left, Anchor::Top, kLeft, kDown},
      {-90, Align::Center, Anchor::Top, kDown, kRight},
      {270, Align::Left, Anchor::Middle, kDown, kRight},
      {450, Align::Left, Anchor::Middle, kUp, kLeft},
  };
  constexpr double kX = 100, kY = 150, kSizePt = 10;
  const char* text = "WORD";
  const double wordAdvanceMm = (944 + 778 + 722 + 722) * kSizePt / 1000 / k;  // AFM widths
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(Font::Helvetica, kSizePt);
    document.text(text, kX, kY, c.align, c.anchor, c.angleDeg);
    const std::vector<Word> words = wordsOf(document);
    const Word* word = findWord(words, text);
    ASSERT_NE(nullptr, word) << c.angleDeg;
    const double drop = (c.anchor == Anchor::Top ? 0.85 : 0.35) * kSizePt / k;
    const Vec start{kX - (c.align == Align::Center ? wordAdvanceMm / 2 : 0), kY + drop};
    expectBox(expectedBox(start, c.reading, c.up, wordAdvanceMm, Font::Helvetica, kSizePt), *word,
              "angle " + std::to_string(c.angleDeg));
  }
}

// The crossing's label: centred, anchored in the middle, at 37.6°. Poppler
// reports slanted text in pieces; each piece starts at its first glyph's
// origin, which must lie on the turned baseline.
TEST(PdfTextPosition, SlantedTextRisesAlongItsBaseline) {
  const std::string text = "A/C PAYEE ONLY";
  constexpr double kSizePt = 7, kAngle = 37.6, cx = 2, cy = 40;
  PdfDocument document;
  document.setFont(Font::HelveticaBold, kSizePt);
  const double lengthMm = document.textWidthMm(text);
  EXPECT_NEAR(20.86, lengthMm, 0.005);
  document.text(text, cx + 16, cy + 16, Align::Center, Anchor::Middle, kAngle);

  const Vec start{cx + 16 - 10.43, cy + 16 + 0.86};
  const double radians = kAngle * std::numbers::pi / 180;
  const double descentMm = 207.0 / 1000 * kSizePt / k;
  const std::vector<Word> words = wordsOf(document);
  ASSERT_GE(words.size(), 2u);
  for (const Word& word : words) {
    bool onBaseline = false;
    for (size_t at = text.find(word.text); at != std::string::npos && !onBaseline;
         at = text.find(word.text, at + 1)) {
      PdfDocument measure;
      measure.setFont(Font::HelveticaBold, kSizePt);
      const double along = measure.textWidthMm(text.substr(0, at));
      const double originX = start.x + along * std::cos(radians);
      const double originY = start.y - along * std::sin(radians);
      onBaseline =
          std::abs(word.xMin - originX) < 0.02 && std::abs(word.yMax - descentMm - originY) < 0.02;
    }
    EXPECT_TRUE(onBaseline) << word.text << " at " << word.xMin << ", " << word.yMax;
  }
}

// The caller's matrix acts on PDF points (e and f in points): the cheque
// frame's payee point (18, 20.5) must land where the feed puts it.
TEST(PdfTextPosition, ConcatenatedMatrixCarriesTheFrameOntoTheSheet) {
  struct Case {
    const char* feed;
    double a, b, c, d, e, f;
    Vec lands;           // where (18, 20.5) lands on the sheet
    Vec frameX, frameY;  // the frame's axes on the sheet
  };
  const Case cases[] = {
      {"horizontal, centred", 1, 0, 0, 1, 15 * k, 0, {33, 20.5}, kRight, kDown},
      {"horizontal, right", 1, 0, 0, 1, 30 * k, 0, {48, 20.5}, kRight, kDown},
      {"date first, centred",
       0,
       1,
       -1,
       0,
       (297 + 60) * k,
       (297 - 180) * k,
       {80.5, 162},
       kUp,
       kRight},
      {"date first, right",
       0,
       1,
       -1,
       0,
       (297 + 120) * k,
       (297 - 180) * k,
       {140.5, 162},
       kUp,
       kRight},
      {"logo first, centred", 0, -1, 1, 0, (60 + 90 - 297) * k, 297 * k, {129.5, 18}, kDown, kLeft},
  };
  constexpr double kSizePt = 12.5;
  const double drop = 0.85 * kSizePt / k;
  const double advanceMm = 2835 * kSizePt / 1000 / k;  // "Payee"
  for (const Case& c : cases) {
    PdfDocument document;
    document.concatMatrix(c.a, c.b, c.c, c.d, c.e, c.f);
    document.setFont(Font::Helvetica, kSizePt);
    document.text("Payee", 18, 20.5);
    const std::vector<Word> words = wordsOf(document);
    const Word* word = findWord(words, "Payee");
    ASSERT_NE(nullptr, word) << c.feed;
    const Vec start{c.lands.x + drop * c.frameY.x, c.lands.y + drop * c.frameY.y};
    const Vec up{-c.frameY.x, -c.frameY.y};
    expectBox(expectedBox(start, c.frameX, up, advanceMm, Font::Helvetica, kSizePt), *word, c.feed);
  }
}

}  // namespace
}  // namespace ledrimo::pdf
