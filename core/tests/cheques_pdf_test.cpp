// Several cheques in one file: each page is the cheque's own single print,
// and the fonts are written once for the whole file.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cheque_fixtures.hpp"
#include "layout_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"
#include "pdf_readback.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

// Sinhala-script payee texts that need the embedded Noto Sans Sinhala font; the font test puts
// both in one file to show that one embedded subset holds the glyphs of both.
const std::string kSinhala = "ශ්‍රී ලංකා ටෙලිකොම්";
const std::string kOtherSinhala = "කොළඹ වෙළඳසැල";

// Counts matches that may overlap, because each search restarts one byte after the previous match
// rather than after its end: "aa" is found twice in "aaa".
size_t occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Runs pdftotext with the same first and last page and "-" as the output, so stdout holds exactly
// one page's text. A nonzero exit is recorded as a failure, but whatever was printed is still
// returned.
std::string pageText(const std::string& path, int page) {
  const std::string number = std::to_string(page);
  const ProgramRun run = runProgram({"pdftotext", "-f", number, "-l", number, path, "-"});
  EXPECT_EQ(0, run.status) << run.err;
  return run.out;
}

// The rows of pdffonts (after its two header lines) naming the font.
size_t fontRows(const std::string& path, std::string_view font) {
  const ProgramRun run = runProgram({"pdffonts", path});
  EXPECT_EQ(0, run.status) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  size_t rows = 0;
  while (std::getline(lines, line)) {
    // The font name is the row's first space-delimited word, and a subset tag before '+' is
    // dropped, so "ABCDEF+Helvetica" counts as "Helvetica".
    const std::string name = line.substr(0, line.find(' '));
    const size_t plus = name.find('+');
    if ((plus == std::string::npos ? name : name.substr(plus + 1)) == font) ++rows;
  }
  return rows;
}

// Three cheques that differ in every printed field: crossing, script, a
// character beyond ASCII, words on two lines.
std::vector<ChequeData> threeCheques() {
  // The first cheque stays the plain sample; the other two overwrite its fields so that no page
  // could pass by matching a neighbour.
  ChequeData first = sampleCheque();
  ChequeData second = sampleCheque();
  second.payee = kSinhala;
  second.chequeType = ChequeType::Crossed;
  second.date = "2026-01-31";
  second.amount = 25000;
  second.amountInWords = "Twenty Five Thousand Rupees Only";
  ChequeData third = sampleCheque();
  third.payee = "Caf\u00E9 Colombo (Pvt) Ltd";
  third.chequeType = ChequeType::NotCrossed;
  third.date = "2026-02-28";
  // A nine-digit amount with cents, whose words are long enough to need the second line.
  third.amount = 987654321.99;
  third.amountInWords =
      "Nine Hundred Eighty Seven Million Six Hundred Fifty Four Thousand Three Hundred Twenty One "
      "Rupees and Ninety Nine Cents Only";
  return {first, second, third};
}

// Not the fresh settings, so that the pages must carry them too.
CalibrationSettings shiftedCalibration() {
  // Moves the horizontal offset to 1.5 and the vertical offset to -0.75.
  return with(with(freshCalibration(), {"horizontalOffset"}, 1.5), {"verticalOffset"}, -0.75);
}

Result<ChequesDocument> renderThree(std::optional<std::string_view> feed,
                                    std::optional<std::string_view> tray) {
  // The batch and each single print in the first test get the same template and the same
  // calibration, so any difference between them comes from how the batch assembles its pages.
  return renderChequesPdf(threeCheques(), defaultTemplate(), shiftedCalibration(), feed, tray);
}

TEST(ChequesPdf, EachPageIsTheChequesOwnSinglePrint) {
  struct Case {
    std::optional<std::string_view> feed, tray;
  };
  // No override, which uses the feed and tray from the calibration, and then two explicit feed and
  // tray pairs.
  const Case cases[] = {
      {std::nullopt, std::nullopt}, {"date-first", "right"}, {"horizontal", "left"}};
  TempFolder folder;
  const std::vector<ChequeData> cheques = threeCheques();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.feed.value_or("calibration's feed")));
    const Result<ChequesDocument> rendered = renderThree(c.feed, c.tray);
    ASSERT_TRUE(rendered.ok()) << rendered.error();
    // The file is reused for each case and removed at the end of the loop body.
    const std::string path = folder.write("batch.pdf", rendered.value().document.bytes);
    std::string report;
    EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
    EXPECT_EQ("3", pdfInfoField(path, "Pages"));
    // Each cheque gets its own A4 page, so the page count equals the number of cheques.
    EXPECT_EQ("595.28 x 841.89 pts (A4)", pdfInfoField(path, "Page size"));

    for (size_t i = 0; i < cheques.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      // The same cheque rendered alone with the same feed and tray is the reference that the batch
      // page must match.
      const Result<PrintDocument> single =
          renderChequePdf(cheques[i], defaultTemplate(), shiftedCalibration(), c.feed, c.tray);
      ASSERT_TRUE(single.ok()) << single.error();
      // Every iteration writes the same file name, so the file is removed before the next cheque.
      const std::string singlePath = folder.write("single.pdf", single.value().bytes);
      const int page = static_cast<int>(i) + 1;
      const std::string text = pageText(path, page);
      EXPECT_NE(std::string::npos, text.find(cheques[i].payee)) << text;
      // The text of the batch page must equal the single print's text exactly, not just contain
      // the payee.
      EXPECT_EQ(pageText(singlePath, 1), text);
      // Not only the same words: the same drawing, operator for operator.
      EXPECT_EQ(pageContentText(folder, singlePath), pageContentText(folder, path, page));
      std::filesystem::remove(singlePath);
    }
    std::filesystem::remove(path);
  }
}

TEST(ChequesPdf, AnEmbeddedFontIsWrittenOnceForAllItsPages) {
  std::vector<ChequeData> cheques = threeCheques();
  cheques[2].payee = kOtherSinhala;  // other glyphs of the same font, two pages apart
  const Result<ChequesDocument> rendered =
      renderChequesPdf(cheques, defaultTemplate(), freshCalibration());
  ASSERT_TRUE(rendered.ok()) << rendered.error();
  TempFolder folder;
  const std::string path = folder.write("batch.pdf", rendered.value().document.bytes);
  EXPECT_TRUE(qpdfAccepts(path));

  // One row per font in pdffonts means the pages share a single font object instead of each page
  // carrying its own copy.
  EXPECT_EQ(1u, fontRows(path, "NotoSansSinhala-Regular"));
  EXPECT_EQ(1u, fontRows(path, "Helvetica"));
  EXPECT_EQ(1u, fontRows(path, "Helvetica-Bold"));
  // /FontFile2 is the PDF key for an embedded TrueType font program, so exactly one occurrence
  // means one subset is written for pages 2 and 3.
  EXPECT_EQ(1u, occurrences(asText(rendered.value().document.bytes), "/FontFile2"));
  // The one subset holds both pages' glyphs: each page reads back whole.
  EXPECT_NE(std::string::npos, pageText(path, 2).find("** " + kSinhala + " **"));
  EXPECT_NE(std::string::npos, pageText(path, 3).find("** " + kOtherSinhala + " **"));
  // A page names only the fonts it draws with.
  const ProgramRun firstPageFonts = runProgram({"pdffonts", "-f", "1", "-l", "1", path});
  // The file embeds the Sinhala font, but page 1's resources must not list it.
  EXPECT_EQ(std::string::npos, firstPageFonts.out.find("NotoSansSinhala")) << firstPageFonts.out;
}

TEST(ChequesPdf, ReportsTheUnprintableTextsOfEachPage) {
  std::vector<ChequeData> cheques = threeCheques();
  // A check mark that the test expects to be reported as unprintable in the payee field.
  cheques[1].payee = "Tick \u2713 Traders";
  const Result<ChequesDocument> rendered =
      renderChequesPdf(cheques, defaultTemplate(), freshCalibration());
  ASSERT_TRUE(rendered.ok()) << rendered.error();
  const std::vector<UnprintableText> tick{{PrintedField::Payee, {"\u2713"}}};
  // One list per page, in page order; pages 1 and 3 have nothing to report.
  const std::vector<std::vector<UnprintableText>> expected{{}, tick, {}};
  EXPECT_EQ(expected, rendered.value().unprintableTextsByPage);
  // The document-level list holds the entries of every page, here just the one from page 2.
  EXPECT_EQ(tick, rendered.value().document.unprintableTexts);
}

TEST(ChequesPdf, RefusesAnEmptyListAndPassesTheWritersFailureOn) {
  // An empty cheque list is refused before anything is drawn.
  const Result<ChequesDocument> empty = renderChequesPdf({}, defaultTemplate(), freshCalibration());
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ("there is no cheque to print", empty.error());

  // A non-finite payee position on the template fails the whole file.
  const ChequeTemplate broken = with(defaultTemplate(), {"fields", "payee", "x"}, 1e308);
  const Result<ChequesDocument> failed =
      renderChequesPdf(threeCheques(), broken, freshCalibration());
  ASSERT_FALSE(failed.ok());
  const Result<PrintDocument> single =
      renderChequePdf(threeCheques()[0], broken, freshCalibration());
  ASSERT_FALSE(single.ok());
  // The batch passes on the single render's error text unchanged, with no batch-specific wrapping.
  EXPECT_EQ(single.error(), failed.error());
}

// The writer: a new page starts from the initial graphics state and lists
// only its own fonts.
TEST(PdfDocumentPages, ANewPageStartsAfreshAndSharesTheFonts) {
  pdf::PdfDocument document;
  // Shifts the origin 50 mm to the right on page 1 only; "Fresh" on page 2 must still start at x =
  // 20.
  document.concatMatrix(1, 0, 0, 1, 50 * pdf::kPointsPerMm, 0);
  document.setFont(pdf::Font::Helvetica, 12);
  document.text("Moved", 20, 20);
  document.newPage();
  document.setFont(pdf::Font::CourierBold, 12);
  document.text("Fresh", 20, 20);
  document.newPage();
  document.setFont(pdf::Font::Helvetica, 12);
  document.text("Again", 20, 20);
  // newPage is called twice, giving three pages.
  EXPECT_EQ(3u, document.pageCount());
  const Result<std::vector<uint8_t>> bytes = document.bytes();
  ASSERT_TRUE(bytes.ok()) << bytes.error();

  TempFolder folder;
  const std::string path = folder.write("pages.pdf", bytes.value());
  std::string report;
  EXPECT_TRUE(qpdfAccepts(path, &report)) << report;
  EXPECT_EQ("3", pdfInfoField(path, "Pages"));
  // The trailing space keeps Helvetica-Bold or other Helvetica variants from matching, so only the
  // plain Helvetica object is counted, even though pages 1 and 3 both use it.
  EXPECT_EQ(1u, occurrences(asText(bytes.value()), "/BaseFont /Helvetica "));
  const std::vector<PdfWord> words = pdfWords(path);
  const PdfWord* fresh = findWord(words, "Fresh");
  ASSERT_NE(nullptr, fresh);
  EXPECT_NEAR(20, fresh->xMin, 0.01) << "page 1's transformation stays on page 1";
  const ProgramRun secondPageFonts = runProgram({"pdffonts", "-f", "2", "-l", "2", path});
  EXPECT_NE(std::string::npos, secondPageFonts.out.find("Courier-Bold"));
  // Page 2 must list Courier-Bold and no Helvetica, although the pages before and after it use
  // Helvetica.
  EXPECT_EQ(std::string::npos, secondPageFonts.out.find("Helvetica")) << secondPageFonts.out;
}

}  // namespace
}  // namespace ledrimo
