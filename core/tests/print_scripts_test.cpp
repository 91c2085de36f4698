// Sinhala, Tamil and Latin beyond Latin-1 on paper: the embedded fonts, the
// shaping, and the promise that text Helvetica can show prints as it always has.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cheque_fixtures.hpp"
#include "layout_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/pdf/print_fonts.hpp"
#include "pdf_readback.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

const std::string kSinhala =
    "ශ්‍රී ලංකා ටෙලිකොම්";  // with a zero-width joiner in
                                                              // ශ්‍රී
const std::string kTamil = "இலங்கை வங்கி";
const std::string kLatin = "Am\u0101na Bank";

std::vector<uint8_t> chequeBytes(const ChequeData& cheque, const CalibrationSettings& calibration) {
  Result<PrintDocument> document = renderChequePdf(cheque, defaultTemplate(), calibration);
  EXPECT_TRUE(document.ok()) << (document.ok() ? "" : document.error());
  if (!document.ok()) return {};
  EXPECT_TRUE(document.value().unprintableCharacters.empty());
  return document.value().bytes;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f' || text.back() == ' '))
    text.pop_back();
  return text;
}

// One row of pdffonts: the font's name without its subset tag, and the row.
std::map<std::string, std::string> fontsOf(const std::string& path) {
  const ProgramRun run = runProgram({"pdffonts", path});
  EXPECT_EQ(0, run.status) << run.err;
  std::map<std::string, std::string> fonts;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(' '));
    const size_t plus = name.find('+');
    fonts[plus == std::string::npos ? name : name.substr(plus + 1)] = line;
  }
  return fonts;
}

TEST(PrintScripts, EveryScriptReadsBackExactlyFromItsEmbeddedSubset) {
  struct Case {
    std::string payee;
    std::string font;  // the embedded font that draws what Helvetica cannot
  };
  const Case cases[] = {
      {kSinhala, "NotoSansSinhala-Regular"},
      {kTamil, "NotoSansTamil-Regular"},
      {kLatin, "LiberationSans"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payee);
    const std::string path =
        folder.write(c.font + ".pdf", chequeBytes(payeeOnlyCheque(c.payee), plainCalibration()));
    EXPECT_TRUE(qpdfAccepts(path));
    const ProgramRun text = runProgram({"pdftotext", path, "-"});
    EXPECT_EQ("** " + c.payee + " **", trimmed(text.out));

    const std::map<std::string, std::string> fonts = fontsOf(path);
    ASSERT_TRUE(fonts.contains(c.font)) << "fonts: " << runProgram({"pdffonts", path}).out;
    const std::string& row = fonts.at(c.font);
    EXPECT_NE(std::string::npos, row.find("CID TrueType      Identity-H       yes yes yes")) << row;
    EXPECT_NE(std::string::npos, row.find('+')) << "a subset carries a tag: " << row;
    EXPECT_TRUE(fonts.contains("Helvetica")) << "the asterisks stay in Helvetica";
  }
}

// The reference file was written by the program before it could embed
// fonts, from the same inputs.
TEST(PrintScripts, ALatin1ChequePrintsByteForByteAsBefore) {
  ChequeData cheque = payeeOnlyCheque("Caf\u00E9 No\u00EBl & S\u00F6hne \u2013 \u00A3 \u00BD");
  cheque.chequeType = ChequeType::AccountPayee;
  cheque.date = "2026-12-16";
  cheque.amount = 1234.5;
  cheque.amountInWords = "One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only";
  std::ifstream in(LEDRIMO_TEST_FIXTURES "/latin1_cheque.pdf", std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture";
  const std::vector<uint8_t> before{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
  EXPECT_EQ(before, chequeBytes(cheque, freshCalibration()));
}

struct PlacedGlyph {
  uint32_t id;
  double x;  // thousandths of the font size from the run's start
  double rise;
};

// The glyphs of every embedded run in the content stream (drawn at 12 pt),
// placed as a reader places them: TJ adjustments, the file's widths and the
// text rise.
std::vector<std::vector<PlacedGlyph>> embeddedRuns(const std::string& content,
                                                   const std::map<uint32_t, double>& widths) {
  std::vector<std::vector<PlacedGlyph>> runs;
  std::istringstream lines(content);
  std::string line;
  double x = 0, rise = 0;
  while (std::getline(lines, line)) {
    if (line.find("/ActualText") != std::string::npos) {
      runs.emplace_back();
      x = 0;
      rise = 0;
    } else if (line.ends_with(" Ts")) {
      rise = std::stod(line) / 12 * 1000;
    } else if (line.ends_with("] TJ")) {
      for (size_t i = 1; line[i] != ']';) {
        if (line[i] == '<') {
          const size_t close = line.find('>', i);
          const auto id =
              static_cast<uint32_t>(std::stoul(line.substr(i + 1, close - i - 1), nullptr, 16));
          runs.back().push_back({id, x, rise});
          x += widths.at(id);
          i = close + 1;
        } else {
          size_t used = 0;
          x -= std::stod(line.substr(i), &used);
          i += used;
        }
      }
    }
  }
  return runs;
}

// Glyph ids and advances as Debian's own HarfBuzz (hb-shape) gives them.
std::vector<PlacedGlyph> shapedByHarfBuzz(const std::string& fontPath, const std::string& text) {
  const ProgramRun run =
      runProgram({"hb-shape", "--no-glyph-names", "--no-clusters", fontPath, text});
  EXPECT_EQ(0, run.status) << run.err;
  std::vector<PlacedGlyph> glyphs;
  double pen = 0;
  std::string items = run.out.substr(run.out.find('[') + 1);
  items = items.substr(0, items.find(']'));
  std::istringstream list(items);
  std::string item;
  while (std::getline(list, item, '|')) {
    // gid[@x,y]+advance
    const auto id = static_cast<uint32_t>(std::stoul(item));
    double dx = 0, dy = 0;
    const size_t atSign = item.find('@');
    if (atSign != std::string::npos) {
      dx = std::stod(item.substr(atSign + 1));
      dy = std::stod(item.substr(item.find(',', atSign) + 1));
    }
    glyphs.push_back({id, pen + dx, dy});
    pen += std::stod(item.substr(item.find('+') + 1));
  }
  return glyphs;
}

TEST(PrintScripts, SinhalaIsShapedAsHarfBuzzShapesIt) {
  pdf::PdfDocument document;
  document.setFont(pdf::Font::Helvetica, 12);
  document.text(kSinhala, 20, 20);
  const auto bytes = document.bytes();
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const std::string file(bytes.value().begin(), bytes.value().end());

  std::map<uint32_t, double> widths;
  std::istringstream w(file.substr(file.find("/W [") + 4));
  std::string id, width;
  // "/W [id [width] id [width]]"
  while (w >> id >> width) {
    widths[static_cast<uint32_t>(std::stoul(id))] = std::stod(width.substr(1));
    if (width.ends_with("]]")) break;
  }
  const std::vector<std::vector<PlacedGlyph>> drawn =
      embeddedRuns(contentStream(bytes.value()), widths);

  const std::string font = "/usr/share/fonts/truetype/noto/NotoSansSinhala-Regular.ttf";
  const std::vector<std::string> words = {"ශ්‍රී", "ලංකා",
                                          "ටෙලිකොම්"};  // spaces print in Helvetica
  ASSERT_EQ(words.size(), drawn.size());
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    const std::vector<PlacedGlyph> expected = shapedByHarfBuzz(font, words[i]);
    ASSERT_EQ(expected.size(), drawn[i].size());
    for (size_t g = 0; g < expected.size(); ++g) {
      EXPECT_EQ(expected[g].id, drawn[i][g].id) << "glyph " << g;
      EXPECT_NEAR(expected[g].x, drawn[i][g].x, 0.01) << "glyph " << g;
      EXPECT_NEAR(expected[g].rise, drawn[i][g].rise, 0.01) << "glyph " << g;
    }
  }
  // ශ්‍රී is one conjunct: fewer glyphs than its five characters.
  EXPECT_LT(drawn[0].size(), 5u);
}

TEST(PrintScripts, LinesSplitAndCentreByShapedWidths) {
  pdf::PdfDocument document;
  document.setFont(pdf::Font::Helvetica, 12);
  const std::string sri = "ශ්‍රී";
  const double sriMm = document.textWidthMm(sri);
  const double spaceMm = document.textWidthMm(" ");
  // hb-shape's advances for ශ්‍රී, at 12 pt.
  double advance = 0;
  {
    const ProgramRun run =
        runProgram({"hb-shape", "--no-glyph-names", "--no-clusters",
                    "/usr/share/fonts/truetype/noto/NotoSansSinhala-Regular.ttf", sri});
    std::istringstream list(run.out.substr(1, run.out.find(']') - 1));
    std::string item;
    while (std::getline(list, item, '|')) advance += std::stod(item.substr(item.find('+') + 1));
  }
  EXPECT_NEAR(advance / 1000 * 12 / pdf::kPointsPerMm, sriMm, 1e-6);

  // Two words fit exactly; the third opens a line.
  EXPECT_EQ((std::vector<std::string>{sri + " " + sri, sri}),
            document.splitTextToSize(sri + " " + sri + " " + sri, 2 * sriMm + spaceMm));
  // A word wider than a line is cut between clusters, never inside ශ්‍රී.
  for (const std::string& line : document.splitTextToSize(sri + sri + sri + sri, 1.5 * sriMm)) {
    EXPECT_EQ(sri, line);
  }
  // Centred text is centred on its shaped width.
  const pdf::PdfDocument::TextOrigin origin =
      document.textOrigin(sri + " Lanka", 100, 20, pdf::Align::Center);
  EXPECT_NEAR(100 - (sriMm + document.textWidthMm(" Lanka")) / 2, origin.xMm, 1e-9);
}

TEST(PrintScripts, TheTestSheetHeadingPrintsTheTemplateName) {
  ChequeTemplate named = defaultTemplate();
  named["name"] = kLatin;
  TempFolder folder;
  // Unturned, so that the heading reads back as one line.
  const Result<PrintDocument> sheet = renderTestSheetPdf(named, plainCalibration(), {}, true);
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  EXPECT_TRUE(sheet.value().unprintableTexts.empty());
  const std::string path = folder.write("sheet.pdf", sheet.value().bytes);
  // In the order drawn: the heading is one line of three fonts.
  const std::string drawn = runProgram({"pdftotext", "-raw", path, "-"}).out;
  EXPECT_NE(std::string::npos, drawn.find("TEST: " + kLatin + " (")) << drawn;
  EXPECT_TRUE(fontsOf(path).contains("LiberationSans-Bold")) << "bold falls back to bold";
}

TEST(PrintFonts, NamesTheFontsATextNeedsAndChecksWhatItIsGiven) {
  using pdf::PrintedText;
  // Nothing else in these tests prints Tamil in bold, so the font is not loaded yet.
  const std::vector<PrintedText> texts = {{"Plain Café ✓ 中", pdf::Font::Helvetica},
                                          {kTamil, pdf::Font::HelveticaBold}};
  EXPECT_EQ(std::vector<std::string>{"NotoSansTamil-Bold.ttf"}, pdf::fontFilesNeeded(texts));

  const std::string path = "/usr/share/fonts/truetype/noto/NotoSansTamil-Bold.ttf";
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());

  const Status unknown = pdf::provideFontFile("Comic.ttf", bytes);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ("\"Comic.ttf\" is not a print font", unknown.error());
  std::vector<uint8_t> altered = bytes;
  altered[altered.size() / 2] ^= 1;
  const Status different = pdf::provideFontFile("NotoSansTamil-Bold.ttf", altered);
  ASSERT_FALSE(different.ok());
  EXPECT_EQ(
      "the print font NotoSansTamil-Bold.ttf differs from the one this program was built with",
      different.error());
  EXPECT_EQ(std::vector<std::string>{"NotoSansTamil-Bold.ttf"}, pdf::fontFilesNeeded(texts));

  EXPECT_TRUE(pdf::provideFontFile("NotoSansTamil-Bold.ttf", bytes).ok());
  EXPECT_TRUE(pdf::fontFilesNeeded(texts).empty());
}

}  // namespace
}  // namespace ledrimo
