#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "pdf_readback.hpp"

namespace ledrimo::pdf {
namespace {

using Lines = std::vector<std::string>;

constexpr double k = kPointsPerMm;

// Courier bold advances every character 600 thousandths of the font size:
// at 10 pt one character is 6 pt, so a limit can be counted in characters.
double courierChars(double count) { return count * 6 / k; }

// A width in thousandths of the font size (AFM units) at 10 pt, in mm.
double units10(double units) { return units * 10 / 1000 / k; }

Lines split(Font font, double sizePt, std::string_view text, double maxWidthMm) {
  PdfDocument document;
  document.setFont(font, sizePt);
  Lines lines = document.splitTextToSize(text, maxWidthMm);
  EXPECT_TRUE(document.bytes().ok()) << text;
  return lines;
}

// The amount in words of the default cheque: 90 mm of Helvetica at 11 pt,
// and at 13.2 pt when the font-size scale is 1.2. The expected lines were
// worked out from the AFM widths and kerning pairs.
TEST(PdfTextSplit, AmountInWordsFillsNinetyMillimetreLines) {
  struct Case {
    const char* text;
    double sizePt;
    Lines lines;
  };
  const char* const millions =
      "** One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and "
      "Fifty Cents Only **";
  const char* const billions =
      "** Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine Hundred Ninety "
      "Nine Thousand Nine Hundred Ninety Nine Rupees and Ninety Nine Cents Only **";
  const Case cases[] = {
      {"** One Rupees and Zero Cents Only **", 11, {"** One Rupees and Zero Cents Only **"}},
      {millions,
       11,
       {"** One Million Two Hundred Thirty Four Thousand",
        "Five Hundred Sixty Seven Rupees and Fifty Cents", "Only **"}},
      {millions,
       13.2,
       {"** One Million Two Hundred Thirty Four", "Thousand Five Hundred Sixty Seven",
        "Rupees and Fifty Cents Only **"}},
      {billions,
       11,
       {"** Nine Hundred Ninety Nine Billion Nine Hundred",
        "Ninety Nine Million Nine Hundred Ninety Nine",
        "Thousand Nine Hundred Ninety Nine Rupees and", "Ninety Nine Cents Only **"}},
      {billions,
       13.2,
       {"** Nine Hundred Ninety Nine Billion Nine", "Hundred Ninety Nine Million Nine Hundred",
        "Ninety Nine Thousand Nine Hundred", "Ninety Nine Rupees and Ninety Nine Cents",
        "Only **"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, split(Font::Helvetica, c.sizePt, c.text, 90))
        << c.text << " at " << c.sizePt;
  }
}

TEST(PdfTextSplit, LinesBreakAtLineFeedsAndSpaces) {
  struct Case {
    const char* text;
    double limitChars;
    Lines lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"AB\nCD\r\nEF", 10, {"AB", "CD", "EF"}},
      {"AB\n", 10, {"AB", ""}},
      {"\n\n", 10, {"", "", ""}},
      {"A\rB", 10, {"A\rB"}},  // a carriage return alone is no line break
      {"ABCDE FGHIJ", 5, {"ABCDE", "FGHIJ"}},
      // Equal fits are allowed.
      {"AB CD", 5, {"AB CD"}},
      {"AB CDE", 5, {"AB", "CDE"}},
      {"AB CD EF GH", 5, {"AB CD", "EF GH"}},
      // Two spaces make an empty word, which keeps its place.
      {"AB  CD", 10, {"AB  CD"}},
      {"ABCD  EF", 5, {"ABCD ", "EF"}},
      {" AB", 5, {" AB"}},
      // Characters, not bytes, are measured and kept whole.
      {"Café Noël", 4, {"Café", "Noël"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, split(Font::CourierBold, 10, c.text, courierChars(c.limitChars)))
        << c.text << " within " << c.limitChars;
  }
}

// A word wider than a line: the first piece fits strictly within the room
// left, middle pieces fill whole lines, the last piece opens the next line.
TEST(PdfTextSplit, OverLongWordsAreCutBetweenCharacters) {
  struct Case {
    const char* text;
    double limitChars;
    Lines lines;
  };
  const Case cases[] = {
      // Room for two characters after "AB ", but only one fits strictly.
      {"AB CDEFGHIJKLMNO P", 5, {"AB C", "DEFGH", "IJKLM", "NO P"}},
      {"ABCDEFGHIJKL", 5, {"ABCD", "EFGHI", "JKL"}},
      {"ABCDEFGHIJ", 5, {"ABCD", "EFGHI", "J"}},
      // No room left on a full line: nothing stays, no blank line appears.
      {"ABCDE FGHIJKLMNOPQ", 5, {"ABCDE", "FGHIJ", "KLMNO", "PQ"}},
      {"éééééé", 5, {"éééé", "éé"}},
      // A character wider than the line still moves on, one per line.
      {"ABC", 0.5, {"A", "B", "C"}},
      {"AB CD", 0, {"A", "B", "C", "D"}},
      {"AB", -3, {"A", "B"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, split(Font::CourierBold, 10, c.text, courierChars(c.limitChars)))
        << c.text << " within " << c.limitChars;
  }
}

// Kerning pairs inside a word count when splitting: Helvetica's "AV" is
// 667 + 667 − 70 and "To" 611 + 556 − 120 thousandths.
TEST(PdfTextSplit, KerningInsideAWordCountsWhenSplitting) {
  struct Case {
    const char* text;
    double limitUnits;
    Lines lines;
  };
  const Case cases[] = {
      {"AV AV", 2 * 1264 + 278, {"AV AV"}},  // fits only because of the kerning
      {"AV AV", 2 * 1264 + 278 - 1, {"AV", "AV"}},
      {"To To", 2 * 1047 + 278, {"To To"}},
      {"To To", 2 * 1047 + 277, {"To", "To"}},
      // Between words there is no kerning: "A V" is A, a space and V.
      {"A V", 667 + 278 + 667, {"A V"}},
      {"A V", 667 + 278 + 667 - 1, {"A", "V"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, split(Font::Helvetica, 10, c.text, units10(c.limitUnits)))
        << c.text << " within " << c.limitUnits;
  }
}

// Centring and measuring use advance widths alone, as the printed glyphs
// (which the writer does not kern) take them up.
TEST(PdfTextSplit, CentringIgnoresKerning) {
  struct Case {
    const char* text;
    int advanceUnits;
  };
  const Case cases[] = {{"AV", 1334}, {"To", 1167}, {"VAT", 1945}};
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(Font::Helvetica, 10);
    EXPECT_NEAR(units10(c.advanceUnits), document.textWidthMm(c.text), 1e-9) << c.text;
    document.text(c.text, 100, 50, Align::Center, Anchor::Top);
    const auto bytes = document.bytes();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::vector<testing_support::PdfWord> words = testing_support::pdfWords(bytes.value());
    ASSERT_EQ(1u, words.size()) << c.text;
    EXPECT_NEAR(100 - units10(c.advanceUnits) / 2, words[0].xMin, 0.01) << c.text;
    EXPECT_NEAR(100 + units10(c.advanceUnits) / 2, words[0].xMax, 0.01) << c.text;
  }
}

TEST(PdfTextSplit, WidthFollowsTheFontAndSize) {
  struct Case {
    Font font;
    double sizePt;
    const char* text;
    int units;
  };
  const Case cases[] = {
      {Font::Helvetica, 10, "A", 667},      {Font::HelveticaBold, 10, "A", 722},
      {Font::CourierBold, 10, "Ai€", 1800}, {Font::Helvetica, 20, "€", 2 * 556},
      {Font::Helvetica, 10, "", 0},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(c.font, c.sizePt);
    EXPECT_NEAR(units10(c.units), document.textWidthMm(c.text), 1e-9) << c.text;
  }
}

}  // namespace
}  // namespace ledrimo::pdf
