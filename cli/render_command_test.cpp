/*
 * Tests the render command end to end in a temporary folder. Each written file is compared byte
 * for byte with renderChequePdf called directly on the same inputs. Bad arguments, unreadable
 * files, render and write failures and unprintable characters are each checked for their status
 * and a single-line message. The tests also check that no output file is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cheque_fixtures.hpp"
#include "cli_test_support.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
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

// Counts newlines; the tests use it to require one-line messages.
size_t lineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The shared sample cheque as the JSON a --cheque file holds; the expected bytes read it back
// through chequeDataFromJson, as the command does.
Json sampleChequeJson() { return chequeDataToJson(testing_support::sampleCheque()); }

// A template with only a payee placement: kept as written, it prints the
// payee at 40 mm and everything else at the fallbacks.
Json partialTemplate() {
  return Json{{"name", "Partial"}, {"fields", {{"payee", {{"x", 40}, {"y", 25}}}}}};
}

// Fresh settings with three values changed, so the cases that name this file use different
// settings from those that use the default.
Json calibrationJson() {
  Json calibration = freshCalibration();
  calibration["horizontalOffset"] = 1.5;
  calibration["addStarProtection"] = false;
  calibration["feedStyle"] = "logo-first";
  return calibration;
}

// The reference PDF, made by rendering the sample cheque directly. It is empty when rendering
// fails, and EXPECT_TRUE records that failure.
std::vector<uint8_t> expectedBytes(const ChequeTemplate& chequeTemplate,
                                   const CalibrationSettings& calibration,
                                   std::optional<std::string_view> feed,
                                   std::optional<std::string_view> tray) {
  const Result<PrintDocument> document = renderChequePdf(chequeDataFromJson(sampleChequeJson()),
                                                         chequeTemplate, calibration, feed, tray);
  EXPECT_TRUE(document.ok());
  return document.ok() ? document.value().bytes : std::vector<uint8_t>{};
}

TEST(CliRender, WritesTheChequesPrintFile) {
  TempFolder folder;
  const std::string cheque = folder.write("cheque.json", sampleChequeJson().dump());
  const std::string templ = folder.write("template.json", partialTemplate().dump());
  const std::string calibration = folder.write("calibration.json", calibrationJson().dump());
  struct Case {
    std::vector<std::string> args;  // after the cheque; the output is added
    ChequeTemplate chequeTemplate;
    CalibrationSettings calibration;
    std::optional<std::string_view> feed, tray;
  };
  // The cases mix the separate and '=' forms of each option. The second case expects no feed even
  // though its calibration holds a feedStyle: only a --feed argument is passed on as the feed.
  const Case cases[] = {
      {{}, defaultTemplate(), freshCalibration(), std::nullopt, std::nullopt},
      {{"--template", templ, "--calibration", calibration},
       partialTemplate(),
       calibrationJson(),
       std::nullopt,
       std::nullopt},
      {{"--calibration=" + calibration, "--feed", "date-first", "--tray", "right"},
       defaultTemplate(),
       calibrationJson(),
       "date-first",
       "right"},
      {{"--template=" + templ, "--feed=sideways", "--tray=left"},
       partialTemplate(),
       freshCalibration(),
       "sideways",
       "left"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    const std::string output = folder.file("cheque-" + std::to_string(n) + ".pdf");
    std::vector<std::string> args{"render", "--cheque", cheque};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Odd-numbered cases end with -o and even ones with --output, so both spellings are covered.
    args.insert(args.end(), {n % 2 ? "-o" : "--output", output});
    const Outcome outcome = runWith(args);
    EXPECT_EQ(0, outcome.status) << outcome.err;
    EXPECT_EQ("", outcome.out);
    EXPECT_EQ("", outcome.err);
    EXPECT_EQ(expectedBytes(c.chequeTemplate, c.calibration, c.feed, c.tray), fileBytes(output));
    EXPECT_TRUE(testing_support::qpdfAccepts(output));
  }
}

TEST(CliRender, RefusesBadArgumentsAndUnreadableFilesWithStatusTwo) {
  TempFolder folder;
  const std::string cheque = folder.write("cheque.json", sampleChequeJson().dump());
  const std::string broken = folder.write("broken.json", "{\"payee\": ");
  const std::string missing = folder.file("missing.json");
  // Valid JSON, but one byte over the 10 MB any input may have.
  const std::string huge =
      folder.write("huge.json", "\"" + std::string(10 * 1024 * 1024 - 1, 'x') + "\"");
  const std::string output = folder.file("out.pdf");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message must follow the "ledrimo-cli render: " prefix. The folder given as calibration is
  // refused at the read, before any JSON parsing.
  const Case cases[] = {
      {{"render", "-o", output}, "missing --cheque"},
      {{"render", "--cheque", cheque}, "missing -o"},
      {{"render", "--cheque", cheque, "-o"}, "-o needs a value"},
      {{"render", "--cheque", cheque, "--colour", "red", "-o", output},
       "unknown option '--colour'"},
      {{"render", "--cheque", cheque, "extra", "-o", output}, "unexpected argument 'extra'"},
      {{"render", "--cheque", missing, "-o", output}, "cannot read " + missing},
      {{"render", "--cheque", broken, "-o", output}, broken + " is not valid JSON"},
      {{"render", "--cheque", cheque, "--template", broken, "-o", output},
       broken + " is not valid JSON"},
      {{"render", "--cheque", cheque, "--calibration", folder.path(), "-o", output},
       "cannot read " + folder.path()},
      // A device without end is read no further than the limit.
      {{"render", "--cheque", "/dev/zero", "-o", output},
       "cannot read /dev/zero: the file is larger than 10 MB"},
      {{"render", "--cheque", cheque, "--template", huge, "-o", output},
       "cannot read " + huge + ": the file is larger than 10 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = runWith(c.args);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_NE(std::string::npos, outcome.err.find("ledrimo-cli render: " + c.message))
        << outcome.err;
    EXPECT_EQ(1u, lineCount(outcome.err)) << outcome.err;
    // No case may create the output, since every refusal comes before anything is written.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(CliRender, WritesNothingWhenRenderingOrWritingFails) {
  TempFolder folder;
  const std::string cheque = folder.write("cheque.json", sampleChequeJson().dump());
  // A payee x of 1e308 is valid JSON, so the template passes reading and fails only during
  // rendering.
  const std::string unprintable =
      folder.write("huge.json", Json{{"fields", {{"payee", {{"x", 1e308}}}}}}.dump());
  struct Case {
    std::vector<std::string> extra;
    std::string output;
    std::string message;
  };
  // All three cases fail with status 1: a render error, an output inside a missing folder, and an
  // output path that is the folder itself.
  const Case cases[] = {
      {{"--template", unprintable}, folder.file("huge.pdf"), "ledrimo-cli render: text position x"},
      {{},
       folder.file("no-such-folder/out.pdf"),
       "ledrimo-cli render: cannot write " + folder.file("no-such-folder/out.pdf")},
      {{}, folder.path(), "ledrimo-cli render: cannot write " + folder.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{"render", "--cheque", cheque, "-o", c.output};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Outcome outcome = runWith(args);
    EXPECT_EQ(1, outcome.status);
    EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
    EXPECT_EQ(1u, lineCount(outcome.err)) << outcome.err;
    // is_regular_file rather than exists, because the third case's output path is an existing
    // folder.
    EXPECT_FALSE(std::filesystem::is_regular_file(c.output));
  }
}

TEST(CliRender, RefusesCharactersThePrintCannotDrawUnlessAllowed) {
  TempFolder folder;
  Json chequeJson = sampleChequeJson();
  chequeJson["payee"] = "\u4E2D\u6587 Traders";  // Han: in none of the print fonts
  const std::string cheque = folder.write("cheque.json", chequeJson.dump());

  const std::string refused = folder.file("refused.pdf");
  const Outcome refusal = runWith({"render", "--cheque", cheque, "-o", refused});
  // Status 3 is the unprintable refusal. Its line names a payee character and points to
  // --allow-unprintable, and no file is written.
  EXPECT_EQ(3, refusal.status);
  EXPECT_EQ(1u, lineCount(refusal.err)) << refusal.err;
  EXPECT_EQ(0u, refusal.err.find("ledrimo-cli render: Cannot print: the payee holds \"\u4E2D\", "))
      << refusal.err;
  EXPECT_NE(std::string::npos, refusal.err.find("--allow-unprintable")) << refusal.err;
  EXPECT_FALSE(std::filesystem::exists(refused));

  const std::string allowed = folder.file("allowed.pdf");
  // With --allow-unprintable, placed here before --cheque, the same cheque is written with status
  // 0 and a one-line warning naming the character.
  const Outcome warning =
      runWith({"render", "--allow-unprintable", "--cheque", cheque, "-o", allowed});
  EXPECT_EQ(0, warning.status);
  EXPECT_EQ(1u, lineCount(warning.err));
  EXPECT_NE(std::string::npos, warning.err.find("ledrimo-cli render: warning:")) << warning.err;
  EXPECT_NE(std::string::npos, warning.err.find("\u4E2D")) << warning.err;
  EXPECT_TRUE(testing_support::qpdfAccepts(allowed));

  const Outcome help = runWith({"render", "--help"});
  EXPECT_NE(std::string::npos, help.out.find("--allow-unprintable")) << help.out;
}

}  // namespace
}  // namespace ledrimo::cli
