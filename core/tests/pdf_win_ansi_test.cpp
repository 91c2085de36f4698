#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "pdf_readback.hpp"

// Text the standard fonts can show goes into the file as WinAnsiEncoding
// bytes; what no font can show (the embedded fallbacks included) is printed
// as "?" and reported.

namespace ledrimo::pdf {
namespace {

using Characters = std::vector<std::string>;

std::string readBack(const std::vector<uint8_t>& pdf) {
  std::string text;
  for (const testing_support::PdfWord& word : testing_support::pdfWords(pdf)) {
    text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

TEST(PdfWinAnsi, PrintsWinAnsiCharactersAndReplacesTheRest) {
  struct Case {
    std::string text;
    std::string written;  // the bytes inside the PDF string
    std::string shown;    // what pdftotext reads back
    Characters unprintable;
  };
  const Case cases[] = {
      {"Café Noël", "Caf\xE9 No\xEBl", "Café Noël", {}},
      {"€ 5×3 ÷ ½",
       "\x80 5\xD7"
       "3 \xF7 \xBD",
       "€ 5×3 ÷ ½",
       {}},
      {"“Sri” – Lanka…", "\x93Sri\x94 \x96 Lanka\x85", "“Sri” – Lanka…", {}},
      // Han and symbols are in none of the fonts.
      {"中文", "??", "??", {"中", "文"}},
      {"\u2713 Lanka 中", "? Lanka ?", "? Lanka ?", {"\u2713", "中"}},
      // Bytes that are not UTF-8 print as "?" and are reported as U+FFFD.
      {"A\xFF"
       "B\xC3",
       "A?B?",
       "A?B?",
       {"\xEF\xBF\xBD"}},
      {"Tab\there", "Tab?here", "Tab?here", {"\t"}},
      {"😀", "?", "?", {"😀"}},
  };
  for (const Case& c : cases) {
    PdfDocument document;
    document.setFont(Font::Helvetica, 12);
    document.text(c.text, 20, 20);
    EXPECT_EQ(c.unprintable, document.unprintableCharacters()) << c.text;
    const auto bytes = document.bytes();
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const std::string content = testing_support::contentStream(bytes.value());
    EXPECT_NE(std::string::npos, content.find("(" + c.written + ") Tj")) << c.text << "\n"
                                                                         << content;
    EXPECT_EQ(c.shown, readBack(bytes.value())) << c.text;
  }
}

TEST(PdfWinAnsi, ReportsEachUnprintableCharacterOnceInTheOrderMet) {
  PdfDocument document;
  document.setFont(Font::Helvetica, 12);
  document.text("中 x 中", 10, 10);
  document.setFont(Font::CourierBold, 12);
  document.text("字 中 文", 10, 20);
  // A text whose position is unusable writes nothing and reports nothing.
  document.text("国", std::nan(""), 30);
  EXPECT_EQ((Characters{"中", "字", "文"}), document.unprintableCharacters());
}

// Every font measures a replaced character as the "?" it prints.
TEST(PdfWinAnsi, ReplacedCharactersMeasureAsQuestionMarks) {
  for (const Font font : {Font::Helvetica, Font::HelveticaBold, Font::CourierBold}) {
    PdfDocument document;
    document.setFont(font, 12);
    EXPECT_DOUBLE_EQ(document.textWidthMm("???"), document.textWidthMm("中\xFF😀"));
    EXPECT_EQ((std::vector<std::string>{"A 中中", "Z"}),
              document.splitTextToSize("A 中中 Z", document.textWidthMm("A ??")));
    EXPECT_TRUE(document.unprintableCharacters().empty()) << "measuring reports nothing";
  }
}

}  // namespace
}  // namespace ledrimo::pdf
