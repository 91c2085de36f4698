#include "ledrimo/layout/printable_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cheque_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

// Which of the user's characters reach the paper, field by field, and the
// notice that refuses a print holding any the print cannot draw.

namespace ledrimo {
namespace {

using Texts = std::vector<UnprintableText>;
using Runs = std::vector<pdf::TextRun>;

ChequeData chequeWith(std::string payee, std::string words) {
  ChequeData cheque = testing_support::sampleCheque();
  cheque.payee = std::move(payee);
  cheque.amountInWords = std::move(words);
  return cheque;
}

TEST(UnprintableText, TheChequeReportsEachFieldAndTheNoticeNamesThem) {
  struct Case {
    std::string payee;
    std::string words;
    Texts texts;
    std::optional<std::string> notice;
  };
  const std::string words = "One Thousand Five Hundred Rupees Only";
  const Case cases[] = {
      {"ABC Traders", words, {}, std::nullopt},
      // WinAnsi letters print; star protection adds only asterisks.
      {"Café Noël € 5×3", words, {}, std::nullopt},
      // Latin beyond WinAnsi, Sinhala and Tamil print in the embedded fonts.
      {"Am\u0101na Bank \u0DC1\u0DCA\u200D\u0DBB\u0DD3 \u0B87", words, {}, std::nullopt},
      {"\u4E2D Bank",
       words,
       {{PrintedField::Payee, {"\u4E2D"}}},
       "Cannot print: the payee holds \"\u4E2D\", which no print font can draw. Replace it and "
       "try again."},
      // Each character once per field, also when the words come apart into
      // several lines; both fields named.
      {"\u2713 Paid",
       "Rupees \u2713 " + std::string(120, 'x') + " \u0DC1 \u4E2D \u2713",
       {{PrintedField::Payee, {"\u2713"}}, {PrintedField::AmountInWords, {"\u2713", "\u4E2D"}}},
       "Cannot print: the payee holds \"\u2713\" and the amount in words holds \"\u2713\", "
       "\"\u4E2D\", which no print font can draw. Replace them and try again."},
      // Characters that cannot be seen are named by their code.
      {"A\tB\u2060C",
       words,
       {{PrintedField::Payee, {"\t", "\u2060"}}},
       "Cannot print: the payee holds U+0009, U+2060, which no print font can draw. Replace "
       "them and try again."},
      // A line break in the words starts a new line; it is not printed.
      {"ABC", "One Thousand\r\nRupees Only", {}, std::nullopt},
      {"ABC\xFF",
       words,
       {{PrintedField::Payee, {"\xEF\xBF\xBD"}}},
       "Cannot print: the payee holds \"\xEF\xBF\xBD\", which no print font can draw. Replace "
       "it and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payee);
    const Result<PrintDocument> document =
        renderChequePdf(chequeWith(c.payee, c.words), defaultTemplate(), freshCalibration());
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ(c.texts, document.value().unprintableTexts);
    EXPECT_EQ(c.notice, unprintableNotice(document.value().unprintableTexts));
  }
}

TEST(UnprintableText, TestSheetsReportTheTemplateName) {
  ChequeTemplate named = defaultTemplate();  // its name holds "×", which prints
  for (const bool ruler : {false, true}) {
    const Result<PrintDocument> plain = renderTestSheetPdf(named, freshCalibration(), {}, ruler);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(Texts{}, plain.value().unprintableTexts);
  }
  named["name"] = "Am\u0101na \u2713 \u4E2D";
  for (const bool ruler : {false, true}) {
    const Result<PrintDocument> sheet = renderTestSheetPdf(named, freshCalibration(), {}, ruler);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ((Texts{{PrintedField::TemplateName, {"\u2713", "\u4E2D"}}}),
              sheet.value().unprintableTexts);
    EXPECT_EQ(
        "Cannot print: the template name holds \"\u2713\", \"\u4E2D\", which no print font "
        "can draw. Replace them and try again.",
        unprintableNotice(sheet.value().unprintableTexts));
  }
}

TEST(UnprintableText, RunsMarkWhatThePrintCannotDraw) {
  struct Case {
    PrintedField field;
    std::string text;
    Runs runs;
  };
  const auto runsOf = [](const Runs& runs) {
    std::string shown;
    for (const pdf::TextRun& run : runs)
      shown += (run.printable ? "[" : "{") + run.text + (run.printable ? "]" : "}");
    return shown;
  };
  const Case cases[] = {
      {PrintedField::Payee, "", {}},
      {PrintedField::Payee, "** ABC Traders **", {{"** ABC Traders **", true}}},
      // Fonts change inside a printable stretch; only what no font has is marked.
      {PrintedField::Payee, "Am\u0101na \u0DC1\u0DD3", {{"Am\u0101na \u0DC1\u0DD3", true}}},
      {PrintedField::Payee, "\u2713\u4E2D\u0DC1x", {{"\u2713\u4E2D", false}, {"\u0DC1x", true}}},
      // A mark stays with the letter it sits on: no font has the pair.
      {PrintedField::Payee, "a\u20E3b", {{"a\u20E3", false}, {"b", true}}},
      {PrintedField::AmountInWords,
       "One\r\nTwo \u2713\n",
       {{"One\r\nTwo ", true}, {"\u2713", false}, {"\n", true}}},
      // The payee is one line: a line break there would print as "?".
      {PrintedField::Payee, "One\nTwo", {{"One", true}, {"\n", false}, {"Two", true}}},
      {PrintedField::TemplateName, "Bank \u00D7", {{"Bank \u00D7", true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runsOf(c.runs), runsOf(printableRuns(c.field, c.text))) << c.text;
  }
}

}  // namespace
}  // namespace ledrimo
