// The batch command around its payment-list reader. The reader itself (CSV,
// columns, the entry form's checks) is the core's import and is tested
// there; here a stand-in hands over fixed rows, so these tests are about
// what the command does with them: arguments, the file, refusals, statuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch_command.hpp"
#include "cheque_fixtures.hpp"
#include "cli_test_support.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

using cli_testing::fileBytes;
using cli_testing::Outcome;
using testing_support::TempFolder;

// The list file holds only a header; the rows the command sees are the answer StandInReader was
// built with, not anything parsed from the file.
const std::string kList = "Payee,Amount,Date\n";  // what the stand-in must be handed

// Counts newline characters, which equals the number of messages on err when each message ends its
// own line.
size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Starts from sampleCheque so every other field is a known value; only payee and amount differ
// between pages.
ChequeData chequeTo(std::string payee, double amount) {
  ChequeData cheque = testing_support::sampleCheque();
  cheque.payee = std::move(payee);
  cheque.amount = amount;
  return cheque;
}

// Lines 2, 4 and 5 make cheques; line 3 is refused.
BatchRows mixedRows() {
  return {{{2, chequeTo("Perera Hardware", 25000)},
           {4, chequeTo("Silva Stores", 1234.5)},
           {5, chequeTo("Lanka Paper Mills", 980)}},
          {{3, "Line 3: the amount \"abc\" is not a number."}}};
}

// The stand-in reader: checks that it is handed the list's text and the
// calibration the command read, and answers the rows it was given.
struct StandInReader {
  Result<BatchRows> answer;
  // Defaults equal what the command reads when no --template or --calibration is given; a test
  // passing files sets these to the files' contents.
  ChequeTemplate expectedTemplate = defaultTemplate();
  CalibrationSettings expectedCalibration = freshCalibration();
  // Mutable so the const call operator can count calls, letting a test check the reader ran
  // exactly once.
  mutable int calls = 0;

  Result<BatchRows> operator()(std::string_view text, const ChequeTemplate& chequeTemplate,
                               const CalibrationSettings& calibration) const {
    ++calls;
    // These checks run inside the command's call, so a mismatch fails the test even though the
    // command carries on.
    EXPECT_EQ(kList, text);
    EXPECT_EQ(expectedTemplate, chequeTemplate);
    EXPECT_EQ(expectedCalibration, calibration);
    return answer;
  }
};

Outcome runBatch(const StandInReader& reader, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  // std::cref makes the BatchRowReader hold a reference to the reader rather than a copy, so its
  // calls count is visible afterwards.
  const int status = runBatchWith(std::cref(reader), views, out, err);
  return {status, out.str(), err.str()};
}

std::vector<ChequeData> chequesOf(const BatchRows& rows) {
  std::vector<ChequeData> cheques;
  for (const BatchRow& row : rows.rows) cheques.push_back(row.cheque);
  return cheques;
}

// Extracts one page's text with pdftotext, first and last page both set to that page, written to
// standard output through "-".
std::string pageText(const std::string& path, int page) {
  const std::string number = std::to_string(page);
  return testing_support::runProgram({"pdftotext", "-f", number, "-l", number, path, "-"}).out;
}

TEST(CliBatch, WritesAPagePerGoodRowAndReportsTheRefusedOnes) {
  TempFolder folder;
  const std::string list = folder.write("payments.csv", kList);
  Json calibration = freshCalibration();
  // A changed offset and field position make any fall-back to the default template or calibration
  // show up in the reader's checks and the byte comparison.
  calibration["horizontalOffset"] = 2;
  const std::string calibrationPath = folder.write("calibration.json", calibration.dump());
  Json chequeTemplate = defaultTemplate();
  chequeTemplate["fields"]["payee"]["x"] = 30;
  const std::string templatePath = folder.write("template.json", chequeTemplate.dump());
  const std::string output = folder.file("cheques.pdf");

  StandInReader reader{mixedRows()};
  reader.expectedTemplate = chequeTemplate;
  reader.expectedCalibration = calibration;
  const Outcome outcome = runBatch(reader, {list, "--template", templatePath, "--calibration",
                                            calibrationPath, "--feed", "date-first", "-o", output});
  // Status 5 because one row was refused; the three good rows are still written.
  EXPECT_EQ(5, outcome.status);
  EXPECT_EQ(1, reader.calls);
  EXPECT_EQ("ledrimo-cli batch: Line 3: the amount \"abc\" is not a number.\n", outcome.err);
  EXPECT_EQ("Wrote 3 cheques to " + output + "; 1 row refused\n", outcome.out);

  // The good rows are the pages, in order, as the core writes them.
  const Result<ChequesDocument> expected =
      renderChequesPdf(chequesOf(mixedRows()), chequeTemplate, calibration, "date-first");
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(expected.value().document.bytes, fileBytes(output));
  EXPECT_TRUE(testing_support::qpdfAccepts(output));
  EXPECT_EQ("3", testing_support::pdfInfoField(output, "Pages"));
  EXPECT_NE(std::string::npos, pageText(output, 2).find("** Silva Stores **"));

  // Every row good: status 0 and nothing on stderr.
  BatchRows good = mixedRows();
  good.refused.clear();
  const std::string allGood = folder.file("all-good.pdf");
  const Outcome clean = runBatch(StandInReader{good}, {list, "-o", allGood});
  EXPECT_EQ(0, clean.status);
  EXPECT_EQ("", clean.err);
  EXPECT_EQ("Wrote 3 cheques to " + allGood + "\n", clean.out);
  EXPECT_EQ("3", testing_support::pdfInfoField(allGood, "Pages"));
}

TEST(CliBatch, RefusesBadArgumentsAndUnreadableInputsWithStatusTwo) {
  TempFolder folder;
  const std::string list = folder.write("payments.csv", kList);
  const std::string broken = folder.write("broken.json", "{\"name\": ");
  const std::string missing = folder.file("missing.csv");
  const std::string output = folder.file("out.pdf");
  struct Case {
    std::vector<std::string> args;
    Result<BatchRows> answer;
    std::string message;
  };
  // Each case must stop before anything is written: status 2, nothing on out, one err line
  // starting with the message, and no output file. BatchRows{} has no rows and no refusals, which
  // counts as an empty list, not a refusal.
  const Case cases[] = {
      {{"-o", output}, mixedRows(), "missing the payment list"},
      {{list}, mixedRows(), "missing -o OUT.pdf"},
      {{list, "-o"}, mixedRows(), "-o needs a value"},
      {{list, "--colour", "red", "-o", output}, mixedRows(), "unknown option '--colour'"},
      {{list, "other.csv", "-o", output}, mixedRows(), "unexpected argument 'other.csv'"},
      {{missing, "-o", output}, mixedRows(), "cannot read " + missing},
      {{list, "--template", broken, "-o", output}, mixedRows(), broken + " is not valid JSON"},
      {{list, "-o", output},
       Error{"no column holds the payee"},
       list + ": no column holds the payee"},
      {{list, "-o", output}, BatchRows{}, list + " holds no payment; nothing written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = runBatch(StandInReader{c.answer}, c.args);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_EQ(0u, outcome.err.find("ledrimo-cli batch: " + c.message)) << outcome.err;
    EXPECT_EQ(1u, lineCount(outcome.err)) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(CliBatch, NeverReplacesAFileAndFailsWithStatusOneWhenItCannotWrite) {
  TempFolder folder;
  const std::string list = folder.write("payments.csv", kList);
  const std::string existing = folder.write("existing.pdf", "an earlier batch");
  const std::string target = folder.write("target.pdf", "not to be written through");
  const std::string link = folder.file("link.pdf");
  // A link to an existing file must be refused as well, so the target can never be written through
  // it.
  std::filesystem::create_symlink(target, link);
  // An x of 1e308 makes rendering fail after the arguments and inputs were read, which takes the
  // status-1 path.
  const Json huge{{"fields", {{"payee", {{"x", 1e308}}}}}};
  const std::string hugeTemplate = folder.write("huge.json", huge.dump());
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{list, "-o", existing}, "Cannot create " + existing},
      {{list, "-o", link}, "Cannot create " + link},
      {{list, "-o", folder.file("no-such-folder/out.pdf")},
       "Cannot create " + folder.file("no-such-folder/out.pdf")},
      {{list, "--template", hugeTemplate, "-o", folder.file("huge.pdf")}, "text position x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    BatchRows good = mixedRows();
    good.refused.clear();
    StandInReader reader{good};
    // Only the huge-template case gives the reader a template other than the default.
    if (c.args[1] == "--template") reader.expectedTemplate = huge;
    const Outcome outcome = runBatch(reader, c.args);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_EQ(0u, outcome.err.find("ledrimo-cli batch: " + c.message)) << outcome.err;
  }
  // Both files that existed before keep their contents after every case.
  EXPECT_EQ("an earlier batch", testing_support::asText(fileBytes(existing)));
  EXPECT_EQ("not to be written through", testing_support::asText(fileBytes(target)));
  EXPECT_FALSE(std::filesystem::exists(folder.file("huge.pdf")));
}

TEST(CliBatch, ARowThePrintCannotDrawIsRefusedUnlessAllowed) {
  TempFolder folder;
  const std::string list = folder.write("payments.csv", kList);
  BatchRows rows = mixedRows();
  rows.rows[1].cheque.payee = "\u4E2D\u6587 Traders";  // Han: in none of the print fonts

  const std::string refusedPath = folder.file("refused.pdf");
  const Outcome refusal = runBatch(StandInReader{rows}, {list, "-o", refusedPath});
  EXPECT_EQ(5, refusal.status);
  EXPECT_EQ(2u, lineCount(refusal.err)) << refusal.err;
  // In line order, the reader's refusal first.
  EXPECT_EQ(0u, refusal.err.find("ledrimo-cli batch: Line 3: ")) << refusal.err;
  EXPECT_NE(std::string::npos,
            refusal.err.find("ledrimo-cli batch: Line 4: Cannot print: the payee holds \"\u4E2D\""))
      << refusal.err;
  EXPECT_EQ("Wrote 2 cheques to " + refusedPath + "; 2 rows refused\n", refusal.out);
  EXPECT_EQ("2", testing_support::pdfInfoField(refusedPath, "Pages"));
  EXPECT_NE(std::string::npos, pageText(refusedPath, 2).find("Lanka Paper Mills"));

  const std::string allowedPath = folder.file("allowed.pdf");
  rows.refused.clear();
  // With --allow-unprintable the row is kept, the status is 0 and a warning goes to err instead of
  // a refusal.
  const Outcome allowed =
      runBatch(StandInReader{rows}, {list, "--allow-unprintable", "-o", allowedPath});
  EXPECT_EQ(0, allowed.status);
  EXPECT_EQ(0u, allowed.err.find("ledrimo-cli batch: warning: ")) << allowed.err;
  EXPECT_EQ("3", testing_support::pdfInfoField(allowedPath, "Pages"));
}

TEST(CliBatch, WritesNothingWhenEveryRowIsRefused) {
  TempFolder folder;
  const std::string list = folder.write("payments.csv", kList);
  const std::string output = folder.file("out.pdf");
  // Given out of line order, and line 3 for two reasons: reported by line,
  // each line's reasons in their order.
  const BatchRows refused{{},
                          {{3, "Line 3: the payee is missing."},
                           {2, "Line 2: the amount is missing."},
                           {3, "Line 3: the date \"31/02/2026\" does not exist."}}};
  const Outcome outcome = runBatch(StandInReader{refused}, {list, "-o", output});
  // Status 5 even though nothing is written, because rows were refused rather than the list being
  // empty.
  EXPECT_EQ(5, outcome.status);
  EXPECT_EQ(
      "ledrimo-cli batch: Line 2: the amount is missing.\n"
      "ledrimo-cli batch: Line 3: the payee is missing.\n"
      "ledrimo-cli batch: Line 3: the date \"31/02/2026\" does not exist.\n"
      "ledrimo-cli batch: no row can be printed; nothing written\n",
      outcome.err);
  EXPECT_FALSE(std::filesystem::exists(output));

  // Help succeeds whatever the reader would answer and prints the usage text on out.
  const Outcome help = runBatch(StandInReader{refused}, {"--help"});
  EXPECT_EQ(0, help.status);
  EXPECT_EQ(kUsage, help.out);
}

// The command as a user runs it, through the window's own import.
TEST(CliBatch, PrintsARealPaymentListAsTheWindowReadsIt) {
  TempFolder folder;
  // Read by the real reader: semicolon separators, CRLF line ends, different column names, a
  // quoted amount with a thousands separator and a day-first date.
  const std::string list = folder.write(
      "payments.csv",
      "\xEF\xBB\xBFSupplier Name;Amount;Cheque Date;Crossing\r\n"
      "\"Perera Hardware\";\"25,000.00\";16/12/2026;A/C Payee\r\n"
      "Silva Stores;abc;2026-12-16;Crossed\r\n"
      "\"ශ්‍රී ලංකා ටෙලිකොම්\";1234.5;2026-12-31;Not "
      "Crossed\r\n");
  const std::string output = folder.file("cheques.pdf");
  const Outcome outcome = cli_testing::runWith({"batch", list, "-o", output});
  EXPECT_EQ(5, outcome.status);
  EXPECT_EQ(0u, outcome.err.find("ledrimo-cli batch: Line 3: ")) << outcome.err;
  EXPECT_NE(std::string::npos, outcome.err.find("abc")) << outcome.err;
  EXPECT_EQ(1u, lineCount(outcome.err)) << outcome.err;
  EXPECT_EQ("Wrote 2 cheques to " + output + "; 1 row refused\n", outcome.out);

  std::string report;
  EXPECT_TRUE(testing_support::qpdfAccepts(output, &report)) << report;
  EXPECT_EQ("2", testing_support::pdfInfoField(output, "Pages"));
  // The expected cheques are what the reader should produce: the amount in words and the date in
  // year-month-day form.
  ChequeData first = testing_support::sampleCheque();
  first.payee = "Perera Hardware";
  first.amount = 25000;
  first.amountInWords = "Twenty Five Thousand Rupees and Zero Cents Only";
  first.date = "2026-12-16";
  ChequeData second = first;
  second.payee = "ශ්‍රී ලංකා ටෙලිකොම්";
  second.amount = 1234.5;
  second.amountInWords = "One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only";
  second.date = "2026-12-31";
  second.chequeType = ChequeType::NotCrossed;
  // Each batch page must carry the same text as that cheque rendered alone with the default
  // template and calibration.
  int page = 0;
  for (const ChequeData& cheque : {first, second}) {
    SCOPED_TRACE(++page);
    const Result<PrintDocument> single =
        renderChequePdf(cheque, defaultTemplate(), freshCalibration());
    ASSERT_TRUE(single.ok());
    const std::string singlePath =
        folder.write("single-" + std::to_string(page) + ".pdf", single.value().bytes);
    EXPECT_EQ(pageText(singlePath, 1), pageText(output, page));
  }

  // The top-level help lists the batch command.
  const Outcome help = cli_testing::runWith({"--help"});
  EXPECT_NE(std::string::npos, help.out.find("  batch PAYMENTS.csv")) << help.out;
}

}  // namespace
}  // namespace ledrimo::cli
