/*
 * Tests CommandDispatcher against RecordingServices, a fake that records each call and answers
 * before returning. Because every fake answers synchronously, run can collect the reply into a
 * local Outcome that it returns. The tests check three things: arguments are converted and passed
 * on, bad arguments are refused without calling any operation, and command names match exactly.
 */
#include "bridge/command_dispatcher.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ledrimo::host {
namespace {

using nlohmann::json;

// Records what the dispatcher passed on and answers at once.
class RecordingServices final : public PrintServices {
 public:
  std::vector<std::string> calls;
  PrintJob lastJob;
  std::vector<uint8_t> lastBytes;

  void getSystemPrinters(PrinterListReply reply) override {
    calls.push_back("get_system_printers");
    // A fixed list, so the test can compare the JSON array the dispatcher builds from it.
    reply({"PDFQ", "Office Laser"});
  }
  void printPdfDirect(PrintJob job, TextReply reply) override {
    calls.push_back("print_pdf_direct");
    lastJob = std::move(job);
    reply(std::string("Sent to printer: request id is PDFQ-1 (1 file(s))"));
  }
  void printPdfDialog(std::vector<uint8_t> bytes, TextReply reply) override {
    calls.push_back("print_pdf_dialog");
    lastBytes = std::move(bytes);
    // This fake fails on purpose, to show that an operation's error text passes through unchanged.
    reply(Error{"Failed to create temporary print file: Permission denied (os error 13)"});
  }
  void openPdfPreview(std::vector<uint8_t> bytes, TextReply reply) override {
    calls.push_back("open_pdf_preview");
    lastBytes = std::move(bytes);
    reply(std::string("Cheque opened in system preview"));
  }
};

struct Outcome {
  bool replied = false;
  std::optional<json> value;
  std::string error;
};

// The reply lambda captures outcome by reference. That only works because the fake answers before
// dispatch returns; a reply arriving later would write into a dead local.
Outcome run(CommandDispatcher& dispatcher, std::string_view command, const json& args) {
  Outcome outcome;
  dispatcher.dispatch(command, args, [&](Result<json> result) {
    outcome.replied = true;
    if (result.ok())
      outcome.value = result.value();
    else
      outcome.error = result.error();
  });
  return outcome;
}

TEST(CommandDispatcher, RunsEachCommandWithConvertedArguments) {
  RecordingServices services;
  CommandDispatcher dispatcher(services);

  EXPECT_EQ(json({"PDFQ", "Office Laser"}),
            run(dispatcher, "get_system_printers", json::object()).value);
  // Null args count as no arguments, so the printer list still comes back.
  EXPECT_EQ(json({"PDFQ", "Office Laser"}), run(dispatcher, "get_system_printers", nullptr).value);

  // The integer 210 arrives as 210.0 and 296.4 stays as given; bytes 0 and 255 test both ends of
  // the byte range.
  const Outcome printed = run(dispatcher, "print_pdf_direct",
                              json{{"bytes", {37, 80, 68, 70, 0, 255}},
                                   {"printerName", "PDFQ"},
                                   {"pageWidthMm", 210},
                                   {"pageHeightMm", 296.4}});
  EXPECT_EQ(json("Sent to printer: request id is PDFQ-1 (1 file(s))"), printed.value);
  EXPECT_EQ((std::vector<uint8_t>{37, 80, 68, 70, 0, 255}), services.lastJob.bytes);
  EXPECT_EQ("PDFQ", services.lastJob.printerName);
  EXPECT_EQ(210.0, services.lastJob.pageWidthMm);
  EXPECT_EQ(296.4, services.lastJob.pageHeightMm);

  // Null and absent optional arguments both mean "not given".
  run(dispatcher, "print_pdf_direct", json{{"bytes", json::array()}, {"printerName", nullptr}});
  EXPECT_EQ(std::nullopt, services.lastJob.printerName);
  EXPECT_EQ(std::nullopt, services.lastJob.pageWidthMm);
  EXPECT_TRUE(services.lastJob.bytes.empty());

  // An operation's error text comes back unchanged.
  const Outcome dialog = run(dispatcher, "print_pdf_dialog",
                             json{{"bytes", {1, 2}}, {"pageWidthMm", 210}, {"pageHeightMm", 297}});
  EXPECT_EQ("Failed to create temporary print file: Permission denied (os error 13)", dialog.error);

  EXPECT_EQ(json("Cheque opened in system preview"),
            run(dispatcher, "open_pdf_preview", json{{"bytes", {9}}}).value);
  EXPECT_EQ((std::vector<uint8_t>{9}), services.lastBytes);
}

TEST(CommandDispatcher, RefusesBadArgumentsWithoutCallingTheOperation) {
  struct Case {
    const char* command;
    json args;
    const char* error;
  };
  // One bad argument per case, so each error names that argument. In the printerName and page-size
  // cases, bytes is valid so that the later read is the first to fail.
  const Case cases[] = {
      {"print_pdf_direct", json::object(), "command print_pdf_direct missing required key bytes"},
      {"print_pdf_direct", json{{"printerName", "PDFQ"}},
       "command print_pdf_direct missing required key bytes"},
      {"open_pdf_preview", json{{"bytes", nullptr}},
       "invalid args `bytes` for command `open_pdf_preview`: expected an array of integers from 0 "
       "to 255, found null"},
      {"print_pdf_direct", json{{"bytes", {1, 256}}},
       "invalid args `bytes` for command `print_pdf_direct`: expected an array of integers from 0 "
       "to 255, found 256 at index 1"},
      {"print_pdf_direct", json{{"bytes", {-1}}},
       "invalid args `bytes` for command `print_pdf_direct`: expected an array of integers from 0 "
       "to 255, found -1 at index 0"},
      {"print_pdf_dialog", json{{"bytes", {1.5}}},
       "invalid args `bytes` for command `print_pdf_dialog`: expected an array of integers from 0 "
       "to 255, found 1.5 at index 0"},
      {"print_pdf_direct", json{{"bytes", {"1"}}},
       "invalid args `bytes` for command `print_pdf_direct`: expected an array of integers from 0 "
       "to 255, found \"1\" at index 0"},
      {"print_pdf_direct", json{{"bytes", {1}}, {"printerName", 7}},
       "invalid args `printerName` for command `print_pdf_direct`: expected a text, found a "
       "number"},
      {"print_pdf_direct", json{{"bytes", {1}}, {"pageWidthMm", "210"}},
       "invalid args `pageWidthMm` for command `print_pdf_direct`: expected a number, found a "
       "text"},
      {"print_pdf_dialog", json{{"bytes", {1}}, {"pageHeightMm", true}},
       "invalid args `pageHeightMm` for command `print_pdf_dialog`: expected a number, found a "
       "boolean"},
      {"get_system_printers", json::array(),
       "invalid args for command `get_system_printers`: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A fresh fake per case, so its calls list shows whether this case reached an operation.
    RecordingServices services;
    CommandDispatcher dispatcher(services);
    const Outcome outcome = run(dispatcher, c.command, c.args);
    // Even refusals answer at once, through the same reply.
    EXPECT_TRUE(outcome.replied);
    EXPECT_EQ(std::nullopt, outcome.value);
    EXPECT_EQ(c.error, outcome.error);
    // An empty calls list proves no operation ran.
    EXPECT_TRUE(services.calls.empty());
  }
}

TEST(CommandDispatcher, MatchesNamesExactly) {
  // A different case, a trailing space, the empty name and a prefix of a real name are all
  // unknown.
  for (const char* name :
       {"Print_pdf_direct", "print_pdf_direct ", "GET_SYSTEM_PRINTERS", "", "print_pdf"}) {
    RecordingServices services;
    CommandDispatcher dispatcher(services);
    // The args are valid for print_pdf_direct, so only the name can cause the refusal.
    const Outcome outcome = run(dispatcher, name, json{{"bytes", {1}}});
    EXPECT_EQ("command " + std::string(name) + " not found", outcome.error);
    EXPECT_TRUE(services.calls.empty());
  }
}

}  // namespace
}  // namespace ledrimo::host
