/*
 * Renders cheques to A4 PDFs through renderChequePdf and checks each result by reading the written
 * file back: word boxes in millimetres, page info fields, drawn texts and strokes, and raw content
 * operators. Each test builds its inputs from fixtures (sample and payee-only cheques, the default
 * template, fresh or plain calibration) and edits single JSON members with with and without, so
 * one setting varies at a time. Positions are compared with the template's stored values plus the
 * tray shift and the calibration offsets. Defaulting rules are checked by comparing the whole PDF
 * bytes of two renders, which relies on rendering being repeatable byte for byte.
 */
#include "ledrimo/layout/cheque_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "cheque_fixtures.hpp"
#include "layout_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

// Reports a failed render with its error text but lets the test go on. The test then gets an empty
// PrintDocument, so later checks fail rather than stop the run. With feed and tray left as
// nullopt, the calibration's stored feedStyle and trayAlignment decide.
PrintDocument render(const ChequeData& cheque, const ChequeTemplate& chequeTemplate,
                     const CalibrationSettings& calibration,
                     std::optional<std::string_view> feed = std::nullopt,
                     std::optional<std::string_view> tray = std::nullopt) {
  Result<PrintDocument> result = renderChequePdf(cheque, chequeTemplate, calibration, feed, tray);
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? std::move(result).value() : PrintDocument{};
}

// Every feed style, including the unknown "sideways", must still give one page of 210 by 297 mm,
// which the page info reports as A4 in points. No character may be reported as unprintable, and
// the payee's word must be found in the text layer.
TEST(ChequePdf, IsASoundA4PageForEveryFeedStyle) {
  TempFolder folder;
  for (const char* feed :
       {"horizontal", "date-first", "vertical-right", "logo-first", "vertical-left", "sideways"}) {
    // All six feeds share one loop, so the trace names the feed in any failure message.
    SCOPED_TRACE(feed);
    const PrintDocument document =
        render(sampleCheque(), defaultTemplate(), freshCalibration(), feed, "center");
    EXPECT_EQ(210, document.widthMm);
    EXPECT_EQ(297, document.heightMm);
    EXPECT_TRUE(document.unprintableCharacters.empty());
    const ReadBack back = readBack(folder, document);
    EXPECT_EQ("595.28 x 841.89 pts (A4)", pdfInfoField(back.path, "Page size"));
    EXPECT_EQ("1", pdfInfoField(back.path, "Pages"));
    EXPECT_NE(nullptr, findWord(back.words, "Traders"));
  }
}

// Where the payee's anchor (its x, and the top of its line) goes on the
// sheet, restated from how the leaf travels: unturned (A + x, y), date end
// leading (A + y, W − x), logo end leading (A + H − y, x).
enum class Turn { None, DateEnd, LogoEnd };

// The shift A follows the tray. Unturned, the 180 mm wide leaf leaves 30 mm of the 210 mm sheet,
// so left, center and right give 0, 15 and 30. Turned, its 90 mm height leaves 120 mm, giving 0,
// 60 and 120. "sideways" and "middle" are unknown and fall back to horizontal and center.
// "vertical-right" and "vertical-left" turn the leaf like date-first and logo-first.
TEST(ChequePdf, PutsThePayeeWhereTheFeedCarriesTheLeaf) {
  struct Case {
    const char* feed;
    const char* tray;
    double h, v;
    Turn turn;
    double shift;  // A
  };
  const Case cases[] = {
      {"horizontal", "center", 0, 0, Turn::None, 15},
      {"horizontal", "left", 0, 0, Turn::None, 0},
      {"horizontal", "right", 0, 0, Turn::None, 30},
      {"horizontal", "center", 3, -2, Turn::None, 15},
      {"sideways", "middle", 0, 0, Turn::None, 15},
      {"date-first", "center", 0, 0, Turn::DateEnd, 60},
      {"date-first", "left", 0, 0, Turn::DateEnd, 0},
      {"date-first", "right", 0, 0, Turn::DateEnd, 120},
      {"date-first", "center", 3, -2, Turn::DateEnd, 60},
      {"vertical-right", "center", 0, 0, Turn::DateEnd, 60},
      {"logo-first", "center", 0, 0, Turn::LogoEnd, 60},
      {"vertical-left", "right", 1.5, 2.5, Turn::LogoEnd, 120},
  };
  TempFolder folder;
  const double f = fontMm(12.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.feed) + "/" + c.tray + " offsets " + std::to_string(c.h) + "," +
                 std::to_string(c.v));
    // With the stars off, the payee line's first word is "ABC" itself rather than "**", so
    // findWord can locate it.
    CalibrationSettings calibration = with(plainCalibration(), {"addStarProtection"}, false);
    // The offsets move the template's payee anchor (x 18, top 20.5) before any turn is applied.
    calibration = with(with(calibration, {"horizontalOffset"}, c.h), {"verticalOffset"}, c.v);
    const ReadBack back =
        readBack(folder, render(payeeOnlyCheque(), defaultTemplate(), calibration, c.feed, c.tray));
    const PdfWord* word = findWord(back.words, "ABC");
    ASSERT_NE(nullptr, word);
    // Unturned at center, x is 18 and xMin is 15 + 18 = 33. With offsets 3 and −2 it is 15 + 21 =
    // 36, and the box moves 2 mm up the page.
    const double x = 18 + c.h;
    // These constants turn the top of the anchor line into the top and bottom of the extracted
    // word box, scaled by the font size in millimetres.
    const double boxNear = 20.5 + c.v + kBoxTopBelowTopAnchor * f;
    const double boxFar = 20.5 + c.v + kBoxBottomBelowTopAnchor * f;
    switch (c.turn) {
      case Turn::None:
        EXPECT_NEAR(c.shift + x, word->xMin, 0.01);
        EXPECT_NEAR(boxNear, word->yMin, 0.01);
        EXPECT_NEAR(boxFar, word->yMax, 0.01);
        break;
      case Turn::DateEnd:  // reads upward from its start
        // The leaf's x is mirrored along the 180 mm span, so the word's start lies at yMax = 180 −
        // x, which is 162 for x 18. Across the sheet its box spans from shift + boxNear to shift +
        // boxFar.
        EXPECT_NEAR(180 - x, word->yMax, 0.01);
        EXPECT_NEAR(c.shift + boxNear, word->xMin, 0.01);
        EXPECT_NEAR(c.shift + boxFar, word->xMax, 0.01);
        break;
      case Turn::LogoEnd:  // reads downward from its start
        // x runs down the sheet unchanged, while the anchor's y is mirrored across the 90 mm
        // height. The box's edges therefore swap, and xMin comes from boxFar.
        EXPECT_NEAR(x, word->yMin, 0.01);
        EXPECT_NEAR(c.shift + 90 - boxFar, word->xMin, 0.01);
        EXPECT_NEAR(c.shift + 90 - boxNear, word->xMax, 0.01);
        break;
    }
  }
}

// Pins the absolute numbers for the two offered feeds. Horizontal at center puts the payee 15 + 18
// = 33 mm across with its anchor top at 20.5. Date-first at center puts the anchor top 60 + 20.5 =
// 80.5 mm across and the word's yMax at 180 − 18 = 162.
TEST(ChequePdf, MatchesTheWorkedExampleOfTheDefaultCheque) {
  TempFolder folder;
  const CalibrationSettings calibration = with(freshCalibration(), {"addStarProtection"}, false);
  const double f = fontMm(12.5);
  // The payee's anchor line (its top) and start, for the two offered feeds.
  const ReadBack flat = readBack(
      folder, render(payeeOnlyCheque(), defaultTemplate(), calibration, "horizontal", "center"));
  const PdfWord* unturned = findWord(flat.words, "ABC");
  ASSERT_NE(nullptr, unturned);
  EXPECT_NEAR(33, unturned->xMin, 0.01);
  EXPECT_NEAR(20.5, unturned->yMin - kBoxTopBelowTopAnchor * f, 0.01);

  const ReadBack turned = readBack(
      folder, render(payeeOnlyCheque(), defaultTemplate(), calibration, "date-first", "center"));
  const PdfWord* dateFirst = findWord(turned.words, "ABC");
  ASSERT_NE(nullptr, dateFirst);
  EXPECT_NEAR(80.5, dateFirst->xMin - kBoxTopBelowTopAnchor * f, 0.01);
  EXPECT_NEAR(162, dateFirst->yMax, 0.01);
}

// Digits go one per box in the order day, month, year. Each digit is centred at date x + box ×
// pitch + half a pitch, so with 120.5 and 6.2, box 3 is centred at 120.5 + 18.6 + 3.1 = 142.2.
// When skipping the preprinted year, boxes 4 and 5 stay empty, so only "25" of the year prints, in
// boxes 6 and 7. An empty or incomplete date prints nothing.
TEST(ChequePdf, CentresOneDateDigitOnEachBoxAndSkipsThePreprintedYear) {
  struct Case {
    const char* date;
    bool skipYear;
    std::vector<std::pair<std::string, int>> digits;  // character, box
  };
  const Case cases[] = {
      {"2025-03-07", true, {{"0", 0}, {"7", 1}, {"0", 2}, {"3", 3}, {"2", 6}, {"5", 7}}},
      {"2025-03-07",
       false,
       {{"0", 0}, {"7", 1}, {"0", 2}, {"3", 3}, {"2", 4}, {"0", 5}, {"2", 6}, {"5", 7}}},
      {"", true, {}},
      {"2025-03", false, {}},
  };
  TempFolder folder;
  const double f = fontMm(13);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + (c.skipYear ? " skip" : " all"));
    ChequeData cheque = payeeOnlyCheque();
    // With the payee cleared, the date digits are the only words on the page, so the word count
    // equals the digit count.
    cheque.payee.clear();
    cheque.date = c.date;
    const ReadBack back =
        readBack(folder, render(cheque, defaultTemplate(),
                                with(plainCalibration(), {"skipPreprintedYear"}, c.skipYear)));
    ASSERT_EQ(c.digits.size(), back.words.size()) << joined(back.words);
    for (const auto& [digit, box] : c.digits) {
      const double centre = 120.5 + box * 6.2 + 3.1;
      // Digits are matched by their box centre, not by where they fall in the extracted text.
      const auto found = std::find_if(back.words.begin(), back.words.end(), [&](const PdfWord& w) {
        return near(centre, (w.xMin + w.xMax) / 2);
      });
      ASSERT_NE(back.words.end(), found) << "box " << box;
      EXPECT_EQ(digit, found->text) << "box " << box;
      // Courier's advance is 0.6 of the font size; the middle anchor puts
      // the baseline 0.35 font sizes below y = 6.5 + 3.2, the box's bottom
      // sits Courier Bold's descender (157 per 1000) below that.
      EXPECT_NEAR(0.6 * f, found->xMax - found->xMin, 0.01);
      EXPECT_NEAR(6.5 + 3.2 + 0.35 * f + 0.157 * f, found->yMax, 0.01);
    }
  }
}

// A stored pitch of 0 is kept, not replaced, so every box and its half-pitch shift collapse onto
// date x 120.5, and the digits overprint. Six digits show, so the plain calibration skips the
// preprinted year.
TEST(ChequePdf, UsesAStoredDateBoxPitchOfZeroUnchanged) {
  TempFolder folder;
  ChequeData cheque = payeeOnlyCheque();
  cheque.payee.clear();
  cheque.date = "2025-03-07";
  const ReadBack back = readBack(
      folder, render(cheque, with(defaultTemplate(), {"dateBoxPitch"}, 0), plainCalibration()));
  ASSERT_FALSE(back.words.empty());
  for (const PdfWord& word : back.words) EXPECT_NEAR(120.5, (word.xMin + word.xMax) / 2, 0.01);
  // Every digit is still drawn, one over the other.
  const std::vector<std::string>& shown = back.geometry.texts;
  EXPECT_EQ((std::vector<std::string>{"0", "7", "0", "3", "2", "5"}), shown);
}

// When protected, the payee and the amount each get "** " before and " **" after. The amount
// prints with thousands commas and two decimals, so 1234.5 reads "1,234.50" and 0 reads "0.00". A
// missing or NaN amount prints no amount line at all, while the payee is still framed.
TEST(ChequePdf, FramesPayeeAndAmountWithStarsWhenProtected) {
  struct Case {
    bool protect;
    std::optional<double> amount;
    const char* payeeLine;
    const char* amountLine;  // "" when no amount is printed
  };
  const Case cases[] = {
      {true, 1234.5, "** ABC Traders **", "** 1,234.50 **"},
      {false, 1234.5, "ABC Traders", "1,234.50"},
      {true, std::nullopt, "** ABC Traders **", ""},
      {true, std::numeric_limits<double>::quiet_NaN(), "** ABC Traders **", ""},
      {false, 0, "ABC Traders", "0.00"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payeeLine + std::string(" / ") + c.amountLine);
    ChequeData cheque = payeeOnlyCheque();
    cheque.amount = c.amount;
    const ReadBack back =
        readBack(folder, render(cheque, defaultTemplate(),
                                with(plainCalibration(), {"addStarProtection"}, c.protect)));
    // Lines are picked by box top: the payee anchor is at 20.5 with font 12.5, and the amount
    // anchor at 38 with font 13.5.
    EXPECT_EQ(c.payeeLine,
              joined(wordsWithTop(back.words, 20.5 + kBoxTopBelowTopAnchor * fontMm(12.5))));
    EXPECT_EQ(c.amountLine,
              joined(wordsWithTop(back.words, 38 + kBoxTopBelowTopAnchor * fontMm(13.5))));
    // The amount line begins at x 125 in both cases. With stars, the leading "**" takes that place
    // and the figure follows it.
    if (!std::string_view(c.amountLine).empty()) {
      EXPECT_NEAR(125, wordsWithTop(back.words, 38 + kBoxTopBelowTopAnchor * fontMm(13.5))[0].xMin,
                  0.01);
    }
  }
}

// A payee of spaces and an amount in words of one space count as blank. They leave no extracted
// words and no drawn texts. No strokes appear either, so this cheque draws no crossing.
TEST(ChequePdf, PrintsNothingForBlankFields) {
  TempFolder folder;
  ChequeData cheque = payeeOnlyCheque();
  cheque.payee = "   ";
  cheque.amountInWords = " ";
  const ReadBack back = readBack(folder, render(cheque, defaultTemplate(), plainCalibration()));
  EXPECT_TRUE(back.words.empty()) << joined(back.words);
  EXPECT_TRUE(back.geometry.texts.empty());
  EXPECT_TRUE(back.geometry.segments.empty());
}

// Which side of the line through a and b a point lies on (y downward:
// positive below the line).
double sideOf(PointMm a, PointMm b, PointMm p) {
  // Gives twice the signed area of the triangle a, b, p. For a = (0, 0), b = (10, 0) and p = (5,
  // 2), it is (10 − 0)(2 − 0) − (0 − 0)(5 − 0) = 20, which is positive, so p lies below the line.
  // Zero means p is on the line.
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The type as a stored record or the interface gives it: any text but the
// three known ones crosses the cheque with the strokes only, while a missing
// type is the default account-payee crossing.
TEST(ChequePdf, DrawsTheCrossingForItsType) {
  // Casing counts, so "Account_Payee" is unknown. Values that are not text, such as 7, also give
  // strokes only. A stored null is treated like an absent member.
  struct Case {
    std::optional<Json> storedType;
    size_t strokes;
    bool payeeOnly;
  };
  const Case cases[] = {
      {"not_crossed", 0, false},
      {"crossed", 2, false},
      {"account_payee", 2, true},
      {"bearer", 2, false},
      {"Account_Payee", 2, false},
      {"", 2, false},
      {7, 2, false},
      {Json(nullptr), 2, true},
      {std::nullopt, 2, true},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedType ? c.storedType->dump() : "<absent>");
    ChequeData blank = payeeOnlyCheque();
    blank.payee.clear();
    // The round trip through JSON lets each case store any value, or none, under chequeType, which
    // a ChequeType field alone cannot hold.
    Json stored = chequeDataToJson(blank);
    stored.erase("chequeType");
    if (c.storedType) stored["chequeType"] = *c.storedType;
    const ChequeData cheque = chequeDataFromJson(stored);
    const ReadBack back = readBack(folder, render(cheque, defaultTemplate(), plainCalibration()));
    const SheetGeometry& g = back.geometry;
    ASSERT_EQ(c.strokes, g.segments.size());
    const bool hasText = std::count(g.texts.begin(), g.texts.end(), "A/C PAYEE ONLY") == 1;
    EXPECT_EQ(c.payeeOnly, hasText);
    // With the payee cleared, the account-payee words are the only drawn text, and the other types
    // draw none.
    EXPECT_EQ(c.payeeOnly ? 1u : 0u, g.texts.size());
    if (c.strokes == 0) continue;
    for (const SheetSegment& stroke : g.segments) {
      EXPECT_NEAR(0.45, stroke.widthMm, 1e-4);
      EXPECT_EQ((std::array<double, 3>{0, 0, 0}), stroke.strokeRgb);
    }
    // Butt ends, so each stroke ends exactly at its points.
    const std::vector<ContentOperation> content = pageContent(folder, back.path);
    EXPECT_TRUE(std::any_of(content.begin(), content.end(), [](const ContentOperation& op) {
      // The PDF operator J sets the line cap, and 0 is the butt cap. Each stroke therefore stops
      // at its points instead of running on by half of its 0.45 mm width.
      return op.op == "J" && op.number(0) == 0;
    }));
    if (!c.payeeOnly) continue;
    // The words lie between the two strokes: below the first, above the second.
    const SheetSegment& first = g.segments[0];
    const SheetSegment& second = g.segments[1];
    size_t pieces = 0;
    // Each word's box centre must be positive against the first stroke and negative against the
    // second, so the words sit between the two lines.
    for (const PdfWord& word : back.words) {
      const PointMm middle{(word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2};
      EXPECT_GT(sideOf(first.from, first.to, middle), 0) << word.text;
      EXPECT_LT(sideOf(second.from, second.to, middle), 0) << word.text;
      ++pieces;
    }
    // Makes sure the loop checked at least one word.
    EXPECT_GT(pieces, 0u);
  }
}

// Both strokes start at x cx and climb to y cy: the first from (cx, cy + 17) to (cx + 22, cy), the
// second from (cx, cy + 24) to (cx + 31, cy). The template's own origin is (2.5, 0). A missing
// member falls back on its own, x to 2 and y to −5, and text counts as missing while zeros are
// kept. Offsets are added after the fallback, so 2 + 1.5 = 3.5 and −5 + 2 = −3.
TEST(ChequePdf, StartsTheCrossingAtItsOriginOrAboveTheTopLeftCorner) {
  struct Case {
    const char* name;
    ChequeTemplate chequeTemplate;
    double h, v;
    double cx, cy;
  };
  const ChequeTemplate standard = defaultTemplate();
  const Case cases[] = {
      {"template's own", standard, 0, 0, 2.5, 0},
      {"no crossing placement", without(standard, {"fields", "crossing"}), 0, 0, 2, -5},
      {"x missing", without(standard, {"fields", "crossing", "x"}), 0, 0, 2, 0},
      {"y null", with(standard, {"fields", "crossing", "y"}, nullptr), 0, 0, 2.5, -5},
      {"zero kept",
       with(with(standard, {"fields", "crossing", "x"}, 0), {"fields", "crossing", "y"}, 0), 0, 0,
       0, 0},
      {"text counts as missing", with(standard, {"fields", "crossing", "x"}, "abc"), 0, 0, 2, 0},
      {"offsets", without(standard, {"fields", "crossing"}), 1.5, 2, 3.5, -3},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChequeData cheque = payeeOnlyCheque();
    cheque.payee.clear();
    // Crossed draws the two strokes without the account-payee words, so only the segments need
    // checking.
    cheque.chequeType = ChequeType::Crossed;
    const CalibrationSettings calibration =
        with(with(plainCalibration(), {"horizontalOffset"}, c.h), {"verticalOffset"}, c.v);
    const ReadBack back = readBack(folder, render(cheque, c.chequeTemplate, calibration));
    const std::vector<SheetSegment>& s = back.geometry.segments;
    ASSERT_EQ(2u, s.size());
    const std::array<std::array<double, 4>, 2> expected{
        {{c.cx, c.cy + 17, c.cx + 22, c.cy}, {c.cx, c.cy + 24, c.cx + 31, c.cy}}};
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(expected[i][0], s[i].from.x, 1e-3) << i;
      EXPECT_NEAR(expected[i][1], s[i].from.y, 1e-3) << i;
      EXPECT_NEAR(expected[i][2], s[i].to.x, 1e-3) << i;
      EXPECT_NEAR(expected[i][3], s[i].to.y, 1e-3) << i;
    }
  }
}

// The longest words text wraps into lines that each start at x 18 and span at most the 90 mm
// maximum width. Line tops step by 6.2 mm at scale 1 and by 6.2 × 1.2 = 7.44 mm at scale 1.2, so
// the line gap grows with the font.
TEST(ChequePdf, BreaksTheAmountInWordsIntoLinesThatFollowTheScale) {
  const std::string words =
      "Nine Hundred Ninety Nine Million Nine Hundred Ninety Nine Thousand Nine Hundred Ninety "
      "Nine Rupees and Ninety Nine Cents Only";
  struct Case {
    double scale;
    double stepMm;
  };
  TempFolder folder;
  std::vector<size_t> firstLineWords;
  for (const Case c : {Case{1, 6.2}, Case{1.2, 7.44}}) {
    SCOPED_TRACE(c.scale);
    ChequeData cheque = payeeOnlyCheque();
    cheque.payee.clear();
    cheque.amountInWords = words;
    const ReadBack back =
        readBack(folder, render(cheque, defaultTemplate(),
                                with(with(plainCalibration(), {"fontSizeScale"}, c.scale),
                                     {"addStarProtection"}, false)));
    // The amount in words uses font size 11 times the scale, so the box top below each anchor also
    // grows with the scale.
    const double f = fontMm(11 * c.scale);
    std::vector<std::vector<PdfWord>> lines;
    // Lines are collected from anchor 31 downward until a step finds no word. A line placed off
    // the expected pitch ends the list early, and the whole-text check below then fails.
    for (size_t i = 0;; ++i) {
      std::vector<PdfWord> line = wordsWithTop(
          back.words, 31 + static_cast<double>(i) * c.stepMm + kBoxTopBelowTopAnchor * f);
      if (line.empty()) break;
      lines.push_back(std::move(line));
    }
    ASSERT_GE(lines.size(), 2u);
    std::string all;
    size_t wordCount = 0;
    for (const std::vector<PdfWord>& line : lines) {
      EXPECT_NEAR(18, line.front().xMin, 0.01);
      // The 0.001 mm of slack absorbs rounding in the read-back coordinates.
      EXPECT_LE(line.back().xMax - line.front().xMin, 90.001);
      all += (all.empty() ? "" : " ") + joined(line);
      wordCount += line.size();
    }
    // Every word printed, in order, on these lines and nowhere else.
    EXPECT_EQ(words, all);
    EXPECT_EQ(back.words.size(), wordCount);
    firstLineWords.push_back(lines.front().size());
  }
  // At scale 1.2 fewer words fit in 90 mm, so the first line must hold fewer of them.
  EXPECT_LT(firstLineWords[1], firstLineWords[0]);
}

// Values that the table replaces print exactly like the replacement; values
// used unchanged do not.
TEST(ChequePdf, ReplacesMissingValuesAsTheirKindRequires) {
  // Geometry values fall back when missing, zero, text or a boolean: payee x to 18, width to 180,
  // words maxWidth to 90, amount font to 13.5, scale to 1 and offsets to 0. Date x and date box
  // pitch fall back only when absent or null, so their zeros are used as stored.
  const ChequeTemplate standard = defaultTemplate();
  const CalibrationSettings calibration = plainCalibration();
  struct Case {
    const char* name;
    ChequeTemplate chequeTemplate;
    CalibrationSettings calibration;
    ChequeTemplate sameAsTemplate;
    CalibrationSettings sameAsCalibration;
    bool same;
  };
  // Each helper changes one member of the standard template or plain calibration, so a case and
  // its comparison differ in that member only.
  const auto payeeX = [&](Json value) { return with(standard, {"fields", "payee", "x"}, value); };
  const auto dateX = [&](Json value) { return with(standard, {"fields", "date", "x"}, value); };
  const auto setting = [&](const char* key, Json value) { return with(calibration, {key}, value); };
  // Switches are on unless stored as a JSON boolean, so "no" and null both count as true. A
  // missing crossing becomes x 2 and y −5. An unknown or absent feed becomes horizontal, and an
  // unknown or empty tray becomes center, while "right" is kept.
  const Case cases[] = {
      // missing or zero
      {"payee x 0", payeeX(0), calibration, payeeX(18), calibration, true},
      {"payee x null", payeeX(nullptr), calibration, payeeX(18), calibration, true},
      {"payee x text", payeeX("abc"), calibration, payeeX(18), calibration, true},
      {"payee x empty", payeeX(""), calibration, payeeX(18), calibration, true},
      {"payee x absent", without(standard, {"fields", "payee", "x"}), calibration, payeeX(18),
       calibration, true},
      {"payee x 19", payeeX(19), calibration, payeeX(18), calibration, false},
      {"width 0", with(standard, {"width"}, 0), calibration, with(standard, {"width"}, 180),
       calibration, true},
      {"words max width 0", with(standard, {"fields", "amountInWords", "maxWidth"}, 0), calibration,
       with(standard, {"fields", "amountInWords", "maxWidth"}, 90), calibration, true},
      {"amount font 0", with(standard, {"fields", "amount", "fontSize"}, 0), calibration,
       with(standard, {"fields", "amount", "fontSize"}, 13.5), calibration, true},
      {"scale 0", standard, setting("fontSizeScale", 0), standard, setting("fontSizeScale", 1),
       true},
      {"scale text", standard, setting("fontSizeScale", "1.5"), standard,
       setting("fontSizeScale", 1), true},
      {"offset true", standard, setting("horizontalOffset", true), standard,
       setting("horizontalOffset", 0), true},
      // missing only
      {"date x absent", without(standard, {"fields", "date", "x"}), calibration, dateX(120.5),
       calibration, true},
      {"date x null", dateX(nullptr), calibration, dateX(120.5), calibration, true},
      {"date x 0 kept", dateX(0), calibration, dateX(120.5), calibration, false},
      {"pitch absent", without(standard, {"dateBoxPitch"}), calibration,
       with(standard, {"dateBoxPitch"}, 6.2), calibration, true},
      {"pitch 0 kept", with(standard, {"dateBoxPitch"}, 0), calibration,
       with(standard, {"dateBoxPitch"}, 6.2), calibration, false},
      {"crossing absent", without(standard, {"fields", "crossing"}), calibration,
       with(with(standard, {"fields", "crossing", "x"}, 2), {"fields", "crossing", "y"}, -5),
       calibration, true},
      // switches: on unless stored as a boolean
      {"stars not boolean", standard, setting("addStarProtection", "no"), standard,
       setting("addStarProtection", true), true},
      {"skip-year null", standard, setting("skipPreprintedYear", nullptr), standard,
       setting("skipPreprintedYear", true), true},
      {"skip-year off", standard, setting("skipPreprintedYear", false), standard,
       setting("skipPreprintedYear", true), false},
      // feed and tray
      {"unknown feed", standard, setting("feedStyle", "sideways"), standard,
       setting("feedStyle", "horizontal"), true},
      {"feed absent", standard, without(calibration, {"feedStyle"}), standard,
       setting("feedStyle", "horizontal"), true},
      {"unknown tray", standard, setting("trayAlignment", "middle"), standard,
       setting("trayAlignment", "center"), true},
      {"tray empty", standard, setting("trayAlignment", ""), standard,
       setting("trayAlignment", "center"), true},
      {"tray right", standard, setting("trayAlignment", "right"), standard,
       setting("trayAlignment", "center"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both renders leave feed and tray to the calibration, so the stored feedStyle and
    // trayAlignment are the values under test.
    const PrintDocument a = render(sampleCheque(), c.chequeTemplate, c.calibration);
    const PrintDocument b = render(sampleCheque(), c.sameAsTemplate, c.sameAsCalibration);
    // Without this check, two failed renders would both give empty bytes and compare equal.
    EXPECT_FALSE(a.bytes.empty());
    EXPECT_EQ(c.same, a.bytes == b.bytes);
  }
}

// A non-empty feed or tray given to the call overrides the stored one. An empty string or nullopt
// falls back to the stored value, and each argument is decided on its own. The last case therefore
// takes its feed from the call and its tray from the calibration, and "vertical-left" renders the
// same bytes as "logo-first".
TEST(ChequePdf, LetsTheCallsFeedAndTrayWinWhenGiven) {
  struct Case {
    std::optional<std::string_view> feed, tray;
    const char* storedFeed;
    const char* storedTray;
    const char* sameFeed;
    const char* sameTray;
  };
  const Case cases[] = {
      {"horizontal", "right", "date-first", "left", "horizontal", "right"},
      {"", "", "date-first", "left", "date-first", "left"},
      {std::nullopt, std::nullopt, "logo-first", "right", "logo-first", "right"},
      {"vertical-left", std::nullopt, "horizontal", "right", "logo-first", "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sameFeed) + "/" + c.sameTray);
    const CalibrationSettings stored = with(with(freshCalibration(), {"feedStyle"}, c.storedFeed),
                                            {"trayAlignment"}, c.storedTray);
    const PrintDocument given = render(sampleCheque(), defaultTemplate(), stored, c.feed, c.tray);
    const PrintDocument expected =
        render(sampleCheque(), defaultTemplate(), freshCalibration(), c.sameFeed, c.sameTray);
    EXPECT_EQ(expected.bytes, given.bytes);
  }
}

// Characters the fonts lack are listed in unprintableCharacters and printed as "?". The
// multiplication sign is neither listed nor replaced.
TEST(ChequePdf, ReportsCharactersTheFontsCannotShow) {
  TempFolder folder;
  ChequeData cheque = payeeOnlyCheque();
  cheque.payee = "ABC \u4E2D\u6587 Traders \u00D7";  // Han letters, and ×
  const PrintDocument document = render(cheque, defaultTemplate(), plainCalibration());
  EXPECT_NE(document.unprintableCharacters.end(),
            std::find(document.unprintableCharacters.begin(), document.unprintableCharacters.end(),
                      "\u4E2D"));
  EXPECT_EQ(document.unprintableCharacters.end(),
            std::find(document.unprintableCharacters.begin(), document.unprintableCharacters.end(),
                      "\u00D7"));
  const ReadBack back = readBack(folder, document);
  const std::string line =
      joined(wordsWithTop(back.words, 20.5 + kBoxTopBelowTopAnchor * fontMm(12.5)));
  // The Han characters come out as question marks after "ABC ", and the words around them keep
  // their places in the line.
  EXPECT_NE(std::string::npos, line.find("ABC ?")) << line;
  EXPECT_NE(std::string::npos, line.find("Traders \u00D7")) << line;
}

// A payee x of 1e308 is a finite number, so it gets past the template, but the page writer fails.
// That failure must come back as a non-empty error.
TEST(ChequePdf, PassesTheWritersFailureOn) {
  // Finite in the template, but no page can hold it.
  const Result<PrintDocument> result = renderChequePdf(
      sampleCheque(), with(defaultTemplate(), {"fields", "payee", "x"}, 1e308), plainCalibration());
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
  // The returned error text must not hold a non-finite number.
  EXPECT_FALSE(holdsNonFiniteNumber(result.error())) << result.error();
}

}  // namespace
}  // namespace ledrimo
