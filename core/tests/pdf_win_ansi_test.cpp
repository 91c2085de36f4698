#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ledrimo/pdf/pdf_document.hpp"
#include "pdf_readback.hpp"

// Text goes into the file as WinAnsiEncoding bytes; what the standard fonts
// cannot show is printed as "?" and reported.

namespace ledrimo::pdf {
namespace {

using Characters = std::vector<std::string>;

std::string readBack(const std::vector<uint8_t>& pdf) {
  std::string text;
  for (const testing::Word& word : testing::readWords(pdf)) {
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
      {"€ 5×3 ÷ ½", "\x80 5\xD7" "3 \xF7 \xBD", "€ 5×3 ÷ ½", {}},
      {"“Sri” – Lanka…", "\x93Sri\x94 \x96 Lanka\x85", "“Sri” – Lanka…", {}},
      {"Šćž", "\x8A?\x9E", "Š?ž", {"ć"}},
      // Sinhala, with a zero-width joiner inside.
      {"ශ්\u200Dරී", "?????", "?????", {"ශ", "්", "\u200D", "ර", "ී"}},
      {"ශ්‍රී Lanka ශ", "????? Lanka ?", "????? Lanka ?", {"ශ", "්", "\u200D", "ර", "ී"}},
      {"தமிழ்", "?????", "?????", {"த", "ம", "ி", "ழ", "்"}},
      // Bytes that are not UTF-8 print as "?" and are reported as U+FFFD.
      {"A\xFF" "B\xC3", "A?B?", "A?B?", {"\xEF\xBF\xBD"}},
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
    const std::string content = testing::contentStream(bytes.value());
    EXPECT_NE(std::string::npos, content.find("(" + c.written + ") Tj")) << c.text << "\n" << content;
    EXPECT_EQ(c.shown, readBack(bytes.value())) << c.text;
  }
}

TEST(PdfWinAnsi, ReportsEachUnprintableCharacterOnceInTheOrderMet) {
  PdfDocument document;
  document.setFont(Font::Helvetica, 12);
  document.text("ශ x ශ", 10, 10);
  document.setFont(Font::CourierBold, 12);
  document.text("ර ශ ට", 10, 20);
  // A text whose position is unusable writes nothing and reports nothing.
  document.text("ක", std::nan(""), 30);
  EXPECT_EQ((Characters{"ශ", "ර", "ට"}), document.unprintableCharacters());
}

// Every font measures a replaced character as the "?" it prints.
TEST(PdfWinAnsi, ReplacedCharactersMeasureAsQuestionMarks) {
  for (const Font font : {Font::Helvetica, Font::HelveticaBold, Font::CourierBold}) {
    PdfDocument document;
    document.setFont(font, 12);
    EXPECT_DOUBLE_EQ(document.textWidthMm("???"), document.textWidthMm("ශ\xFF😀"));
    EXPECT_EQ((std::vector<std::string>{"A ශශ", "Z"}),
              document.splitTextToSize("A ශශ Z", document.textWidthMm("A ??")));
    EXPECT_TRUE(document.unprintableCharacters().empty()) << "measuring reports nothing";
  }
}

}  // namespace
}  // namespace ledrimo::pdf
