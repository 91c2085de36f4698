/*
 * Tests test-sheet in-process and as the installed program. Outputs are compared byte for byte
 * with renderTestSheetPdf on the same inputs, with the ruler test expected unless --sheet is
 * given. Each refusal is checked for its status, the "ledrimo-cli test-sheet: " prefix, a single
 * line and no output file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_support.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "pdf_readback.hpp"

namespace ledrimo::cli {
namespace {

using testing_support::TempFolder;

using cli_testing::fileBytes;
using cli_testing::Outcome;
using cli_testing::runWith;

// The default template renamed and set to width 150, so the case that names it uses a different
// template from the default.
Json narrowTemplate() {
  Json chequeTemplate = defaultTemplate();
  chequeTemplate["name"] = "Narrow";
  chequeTemplate["width"] = 150;
  return chequeTemplate;
}

// The reference sheet rendered directly; empty when rendering fails, with the failure recorded by
// EXPECT_TRUE.
std::vector<uint8_t> expectedSheet(const ChequeTemplate& chequeTemplate,
                                   const CalibrationSettings& calibration,
                                   std::optional<std::string_view> feed, bool ruler,
                                   std::optional<std::string_view> tray) {
  const Result<PrintDocument> document =
      renderTestSheetPdf(chequeTemplate, calibration, feed, ruler, tray);
  EXPECT_TRUE(document.ok());
  return document.ok() ? document.value().bytes : std::vector<uint8_t>{};
}

TEST(CliTestSheet, WritesTheRulerTestUnlessTheSheetIsAskedFor) {
  TempFolder folder;
  const std::string templ = folder.write("template.json", narrowTemplate().dump());
  Json calibration = freshCalibration();
  calibration["verticalOffset"] = -2;
  const std::string calibrationPath = folder.write("calibration.json", calibration.dump());
  struct Case {
    std::vector<std::string> args;
    ChequeTemplate chequeTemplate;
    CalibrationSettings calibration;
    std::optional<std::string_view> feed;
    bool ruler;
    std::optional<std::string_view> tray;
  };
  // The first two cases expect the same ruler sheet, with and without --ruler; the last puts
  // --sheet after the other options to show that order does not matter.
  const Case cases[] = {
      {{}, defaultTemplate(), freshCalibration(), std::nullopt, true, std::nullopt},
      {{"--ruler"}, defaultTemplate(), freshCalibration(), std::nullopt, true, std::nullopt},
      {{"--sheet", "--template", templ},
       narrowTemplate(),
       freshCalibration(),
       std::nullopt,
       false,
       std::nullopt},
      {{"--calibration", calibrationPath, "--feed=horizontal", "--tray", "left", "--sheet"},
       defaultTemplate(),
       calibration,
       "horizontal",
       false,
       "left"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    const std::string output = folder.file("sheet-" + std::to_string(n) + ".pdf");
    // -o comes first here, with each case's options after it.
    std::vector<std::string> args{"test-sheet", "-o", output};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome outcome = runWith(args);
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ("", outcome.err);
    EXPECT_EQ(expectedSheet(c.chequeTemplate, c.calibration, c.feed, c.ruler, c.tray),
              fileBytes(output));
  }
}

TEST(CliTestSheet, RefusesBadArgumentsWithStatusTwoAndFailedSheetsWithOne) {
  TempFolder folder;
  const std::string broken = folder.write("broken.json", "[1, 2");
  Json noPayee = defaultTemplate();
  // An x given as text keeps the file valid JSON, so it passes reading and fails only when drawn,
  // with status 1.
  noPayee["fields"]["payee"]["x"] = "abc";
  const std::string undrawable = folder.write("undrawable.json", noPayee.dump());
  const std::string output = folder.file("out.pdf");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // "--feed -o out" takes -o as the feed value, leaving the output path as an unexpected argument.
  // --cheque is accepted by render only, so here it is an unknown option.
  const Case cases[] = {
      {{"test-sheet"}, 2, "missing -o"},
      {{"test-sheet", "--ruler", "--sheet", "-o", output}, 2, "either --ruler or --sheet"},
      {{"test-sheet", "--cheque", "c.json", "-o", output}, 2, "unknown option '--cheque'"},
      {{"test-sheet", "--feed", "-o", output}, 2, "unexpected argument"},
      {{"test-sheet", "--template", broken, "-o", output}, 2, broken + " is not valid JSON"},
      {{"test-sheet", "--template", undrawable, "-o", output},
       1,
       "line start x is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = runWith(c.args);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_NE(std::string::npos, outcome.err.find("ledrimo-cli test-sheet: ")) << outcome.err;
    EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
    EXPECT_EQ(1, std::count(outcome.err.begin(), outcome.err.end(), '\n')) << outcome.err;
    // Even the status 1 case must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// The installed program, as a script would call it.
TEST(CliTestSheet, RunsAsAProgram) {
  TempFolder folder;
  const std::string output = folder.file("ruler.pdf");
  // Runs the program named by LEDRIMO_CLI_PROGRAM with its arguments, exercising main and the real
  // output streams instead of in-process string streams.
  const testing_support::ProgramRun run = testing_support::runProgram(
      {LEDRIMO_CLI_PROGRAM, "test-sheet", "--feed", "date-first", "-o", output});
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ("", run.err);
  EXPECT_TRUE(testing_support::qpdfAccepts(output));
  EXPECT_EQ(expectedSheet(defaultTemplate(), freshCalibration(), "date-first", true, std::nullopt),
            fileBytes(output));
  // Reading the words back checks that the sheet carries its text, here ALIGNMENT.
  const std::vector<testing_support::PdfWord> words = testing_support::pdfWords(output);
  EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                          [](const testing_support::PdfWord& w) { return w.text == "ALIGNMENT"; }));

  // A usage error from the real program: status 2, the exact single err line, and no output file.
  const testing_support::ProgramRun usage =
      testing_support::runProgram({LEDRIMO_CLI_PROGRAM, "render", "-o", output + ".x"});
  EXPECT_EQ(2, usage.status);
  EXPECT_EQ("ledrimo-cli render: missing --cheque C.json\n", usage.err);
  EXPECT_FALSE(std::filesystem::exists(output + ".x"));
}

}  // namespace
}  // namespace ledrimo::cli
