/*
 * Tests for PdfDocument. Each test builds a document through the drawing calls, turns it into
 * bytes with bytes(), and checks the file. The checks cover the raw content stream, the trailer
 * and cross-reference table, and what qpdf and pdftotext read back from it. The failure cases also
 * check that bytes() reports the first invalid call and ignores later ones.
 */
#include "ledrimo/pdf/pdf_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "pdf_readback.hpp"

namespace ledrimo::pdf {
namespace {

using testing_support::asText;
using testing_support::contentStream;
using testing_support::PdfWord;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

size_t occurrences(std::string_view text, std::string_view part) {
  size_t count = 0;
  // The search restarts one byte after each match, so overlapping matches count: "aa" occurs twice
  // in "aaa".
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::vector<uint8_t> finished(const PdfDocument& document) {
  const auto bytes = document.bytes();
  // A failed build records a non-fatal failure and yields no bytes, so the caller's own checks
  // still run and fail on the empty file.
  if (!bytes.ok()) ADD_FAILURE() << bytes.error();
  return bytes.ok() ? bytes.value() : std::vector<uint8_t>{};
}

// Every operator the writer has, in one page.
PdfDocument documentWithEveryOperator() {
  PdfDocument document;
  // The translation is passed already in points and is written as given, not flipped: 357 mm ×
  // 72/25.4 = 1011.9685 and 117 mm gives 331.6535, as the first expected line shows.
  document.concatMatrix(0, 1, -1, 0, (297 + 60) * kPointsPerMm, (297 - 180) * kPointsPerMm);
  document.setStrokeColor({255, 0, 128});
  document.setLineWidth(0.45);
  document.setButtLineCaps();
  document.line(10, 10, 50, 30);
  document.rectOutline(5, 5, 100, 50);
  document.setTextColor({0, 0, 0});
  document.setFont(Font::Helvetica, 12.5);
  document.text("Payee", 18, 20.5);
  document.setFont(Font::HelveticaBold, 7);
  document.text("A/C PAYEE ONLY", 18, 2, Align::Center, Anchor::Middle, 37.6);
  document.setFont(Font::CourierBold, 13);
  document.text("7", 123.6, 10.7, Align::Center, Anchor::Middle);
  return document;
}

TEST(PdfDocument, EveryOperatorMakesAFileQpdfAccepts) {
  const std::vector<uint8_t> pdf = finished(documentWithEveryOperator());
  std::string report;
  EXPECT_TRUE(testing_support::qpdfAccepts(pdf, &report)) << report;
  EXPECT_NE(std::string::npos, report.find("No syntax or stream encoding errors")) << report;

  // Millimetres from the top-left corner become points from the bottom-left.
  const std::string content = contentStream(pdf);
  // Worked values: line start (10, 10) mm becomes x = 28.3465 and y = 841.89 − 28.3465 = 813.5435.
  // The rectangle's y is its lower edge, 841.89 − 55 × 2.83465 = 685.9845. The width 0.45 mm
  // becomes 1.2756. The colour 128/255 becomes 0.502. "Payee" lands 10.625 pt (0.85 × 12.5) below
  // 20.5 mm. Only the tail of the turned text is checked, because its Tm numbers depend on the
  // angle.
  const char* const expectedLines[] = {
      "0 1 -1 0 1011.9685 331.6535 cm\n",
      "1 0 0.502 RG\n",
      "1.2756 w\n",
      "0 J\n",
      "28.3465 813.5435 m\n141.7323 756.8506 l\nS\n",
      "14.1732 685.9845 283.4646 141.7323 re\nS\n",
      "0 0 0 rg\n",
      "BT\n/F1 12.5 Tf\n51.0236 773.1548 Td\n(Payee) Tj\nET\n",
      "/F2 7 Tf\n",
      " Tm\n(A/C PAYEE ONLY) Tj\n",
      "/F3 13 Tf\n",
  };
  for (const char* line : expectedLines) {
    EXPECT_NE(std::string::npos, content.find(line)) << "missing " << line << "in\n" << content;
  }
}

TEST(PdfDocument, FileHoldsOneA4PageAndNoMetadata) {
  const std::string file = asText(finished(documentWithEveryOperator()));
  EXPECT_EQ(0u, file.find("%PDF-1.4\n"));
  // 595.28 × 841.89 points is an A4 sheet.
  EXPECT_NE(std::string::npos, file.find("/MediaBox [0 0 595.28 841.89]"));
  EXPECT_NE(std::string::npos, file.find("/Count 1"));
  for (const char* absent : {"/Info", "/Title", "/Producer", "/Metadata", "/Filter", "/FontFile"}) {
    EXPECT_EQ(std::string::npos, file.find(absent)) << absent;
  }
}

// The cross-reference table must point at each object's first byte.
TEST(PdfDocument, CrossReferenceOffsetsPointAtTheirObjects) {
  const std::string file = asText(finished(documentWithEveryOperator()));
  const size_t startxref = file.rfind("startxref\n");
  ASSERT_NE(std::string::npos, startxref);
  // The offset of the table follows the 10 bytes of "startxref\n".
  const size_t xref = std::stoul(file.substr(startxref + 10));
  ASSERT_EQ(0u, file.compare(xref, 5, "xref\n"));
  // The subsection header reads "0 8"; the count starts after its space.
  const size_t countAt = file.find(' ', xref + 5) + 1;
  const int count = std::stoi(file.substr(countAt));
  ASSERT_EQ(8, count);  // the free entry, catalog, pages, page, content, three fonts
  size_t entry = file.find('\n', countAt) + 1;
  for (int number = 0; number < count; ++number, entry += 20) {
    // Every entry is exactly 20 bytes ending in a newline, so the entries can be stepped through
    // without parsing each line.
    ASSERT_EQ('\n', file[entry + 19]) << "entries are 20 bytes";
    // Entry 0 is the free-list head and points at no object.
    if (number == 0) continue;
    const size_t offset = std::stoul(file.substr(entry, 10));
    // The compared length is the object number's digits plus the 6 bytes of " 0 obj".
    EXPECT_EQ(0u, file.compare(offset, std::to_string(number).size() + 6,
                               std::to_string(number) + " 0 obj"))
        << "object " << number;
  }
}

TEST(PdfDocument, DeclaresExactlyTheFontsItsTextUses) {
  struct Case {
    std::vector<Font> drawn;
    std::vector<const char*> declared;
  };
  const Case cases[] = {
      {{}, {}},
      {{Font::CourierBold}, {"/Courier-Bold"}},
      {{Font::Helvetica, Font::Helvetica}, {"/Helvetica "}},
      {{Font::HelveticaBold, Font::Helvetica}, {"/Helvetica-Bold", "/Helvetica "}},
  };
  // The trailing space keeps "/Helvetica " from matching inside "/Helvetica-Bold".
  const char* const allFonts[] = {"/Helvetica ", "/Helvetica-Bold", "/Courier-Bold"};
  for (const Case& c : cases) {
    PdfDocument document;
    // Selecting a font without drawing with it does not declare it.
    document.setFont(Font::CourierBold, 10);
    document.setFont(Font::Helvetica, 10);
    for (const Font font : c.drawn) {
      document.setFont(font, 10);
      document.text("x", 10, 10);
    }
    const std::vector<uint8_t> pdf = finished(document);
    const std::string file = asText(pdf);
    for (const char* font : allFonts) {
      const bool expected = std::find_if(c.declared.begin(), c.declared.end(), [&](const char* d) {
                              return std::string_view(d) == font;
                            }) != c.declared.end();
      EXPECT_EQ(expected, file.find("/BaseFont " + std::string(font)) != std::string::npos)
          << font << " with " << c.drawn.size() << " texts";
    }
    // Each declared font carries its own encoding entry, so the count must equal the number of
    // declared fonts. It is zero when nothing is drawn.
    EXPECT_EQ(c.declared.size(), occurrences(file, "/Encoding /WinAnsiEncoding"));
    EXPECT_TRUE(testing_support::qpdfAccepts(pdf));
  }
}

// Backslashes and parentheses must not end or bend the PDF string.
TEST(PdfDocument, EscapesTextInPdfStrings) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Each backslash and parenthesis gets a backslash in front. Read back, the words joined by
  // single spaces must give the input again, because the inputs use single spaces.
  const Case cases[] = {
      {"(A)", "(\\(A\\)) Tj"},
      {"a\\b", "(a\\\\b) Tj"},
      {"x) Tj (y", "(x\\) Tj \\(y) Tj"},
      {"\\)", "(\\\\\\)) Tj"},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(Font::Helvetica, 12);
    document.text(c.text, 20, 20);
    const std::vector<uint8_t> pdf = finished(document);
    EXPECT_NE(std::string::npos, contentStream(pdf).find(c.written)) << contentStream(pdf);
    const std::vector<PdfWord> words = testing_support::pdfWords(pdf);
    std::string readBack;
    for (const PdfWord& word : words) readBack += (readBack.empty() ? "" : " ") + word.text;
    EXPECT_EQ(c.text, readBack);
  }
}

TEST(PdfDocument, NumberThatIsNotFiniteFailsTheDocumentNamingTheCall) {
  struct Case {
    std::function<void(PdfDocument&)> call;
    const char* message;
  };
  const Case cases[] = {
      {[](PdfDocument& d) { d.concatMatrix(kNaN, 0, 0, 1, 0, 0); },
       "transformation matrix a is not a finite number"},
      {[](PdfDocument& d) { d.concatMatrix(1, 0, 0, 1, 0, -kInfinity); },
       "transformation matrix f is not a finite number"},
      {[](PdfDocument& d) { d.setLineWidth(kInfinity); }, "line width is not a finite number"},
      {[](PdfDocument& d) { d.line(0, kNaN, 1, 1); }, "line start y is not a finite number"},
      {[](PdfDocument& d) { d.line(0, 0, kInfinity, 1); }, "line end x is not a finite number"},
      {[](PdfDocument& d) { d.rectOutline(0, 0, 10, kNaN); },
       "rectangle height is not a finite number"},
      {[](PdfDocument& d) { d.setFont(Font::Helvetica, kNaN); },
       "font size is not a finite number"},
      {[](PdfDocument& d) { d.text("x", kNaN, 0); }, "text position x is not a finite number"},
      {[](PdfDocument& d) { d.text("x", 0, -kInfinity); },
       "text position y is not a finite number"},
      {[](PdfDocument& d) { d.text("x", 0, 0, Align::Left, Anchor::Top, kNaN); },
       "text angle is not a finite number"},
      {[](PdfDocument& d) { (void)d.splitTextToSize("x y", kNaN); },
       "line width for splitting is not a finite number"},
      // Finite, but beyond the integers PDF readers take (2^31 − 1), some
      // only once turned into points or moved by centring.
      {[](PdfDocument& d) { d.line(0, 0, 1e308, 1); }, "line end x is too large"},
      {[](PdfDocument& d) { d.text("x", 0, -1e308); }, "text position y is too large"},
      {[](PdfDocument& d) { d.rectOutline(0, 0, 8e8, 1); }, "rectangle width is too large"},
      {[](PdfDocument& d) { d.concatMatrix(1, 0, 0, 1, 3e9, 0); },
       "transformation matrix e is too large"},
      {[](PdfDocument& d) { d.setFont(Font::Helvetica, 1e12); }, "font size is too large"},
      {[](PdfDocument& d) {
         d.setFont(Font::Helvetica, 2e9);
         d.text("WWW", 0, 0, Align::Center);
       },
       "text position x is too large"},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    // A valid text drawn first shows that earlier successful calls do not hide a later failure.
    document.setFont(Font::Helvetica, 12);
    document.text("before", 10, 10);
    // Example: a rectangle width of 8e8 mm is 8e8 × 72/25.4 ≈ 2.27e9 points, above 2147483647. The
    // centred "WWW" at position 0 fails only because centring shifts its x.
    c.call(document);
    // A later failure does not replace the first.
    document.setLineWidth(kNaN);
    const auto bytes = document.bytes();
    ASSERT_FALSE(bytes.ok()) << c.message;
    EXPECT_EQ(c.message, bytes.error());
  }
}

// Whatever reaches the writer, no "nan", "inf", exponent or "-0" reaches the file.
TEST(PdfDocument, WritesOnlyPlainFiniteNumbers) {
  PdfDocument document;
  // Values here are tiny, negative zero, or just under the limit. For example, 7e8 mm ≈ 1.98e9
  // points, and with a 1e-5 font the centring shift is negligible, so these calls must succeed and
  // be written as plain decimals.
  document.concatMatrix(1, -0.0, 0.0, 1, 1e-12, -1e-7);
  document.setLineWidth(1e-9);
  document.line(-0.0, 1e-15, 12345.6789, -0.00001);
  document.rectOutline(1e6, -1e6, 0.1, 1e-300);
  document.setFont(Font::Helvetica, 1e-5);
  document.text("x", 7e8, -7e8, Align::Center, Anchor::Middle, 1e-20);
  document.setFont(Font::Helvetica, 12);
  document.text("y", 0, 0, Align::Left, Anchor::Top, 360.0000001);
  const std::vector<uint8_t> pdf = finished(document);
  const std::string content = contentStream(pdf);
  // " -0 " catches a negative zero, and ".0 " and ". " catch trailing zeros or a bare point left
  // by the number formatting.
  for (const char* bad : {"nan", "NaN", "inf", "Inf", "e+", "e-", " -0 ", "\n-0 ", ".0 ", ". "}) {
    EXPECT_EQ(std::string::npos, content.find(bad)) << bad << " in\n" << content;
  }
  EXPECT_TRUE(testing_support::qpdfAccepts(pdf));
}

TEST(PdfDocument, ColoursScaleFrom255AndClamp) {
  struct Case {
    Rgb color;
    const char* stroke;
  };
  const Case cases[] = {
      {{0, 0, 0}, "0 0 0 RG"},
      {{255, 255, 255}, "1 1 1 RG"},
      {{51, 102, 204}, "0.2 0.4 0.8 RG"},
      {{-20, 300, 128}, "0 1 0.502 RG"},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    document.setStrokeColor(c.color);
    document.setTextColor(c.color);
    const std::string content = contentStream(finished(document));
    // The whole stream must be just these two lines. The fill line repeats the stroke numbers with
    // "RG" cut off and "rg" added, so setting colours without drawing writes nothing more.
    EXPECT_EQ(
        std::string(c.stroke) + "\n" + std::string(c.stroke, std::strlen(c.stroke) - 2) + "rg\n",
        content);
  }
}

}  // namespace
}  // namespace ledrimo::pdf
