/*
 * Tests how stored calibration JSON becomes the print dialog's choices, how those choices are
 * written back into the calibration, and which printer list and selection the dialog shows after
 * loading. Each test is table-driven, one case per stored input, and compares whole results with
 * EXPECT_EQ.
 */
#include "ledrimo/printing/print_choices.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

TEST(InitialPrintChoices, OffersOnlyTheTwoFeedsOfTheDialog) {
  struct Case {
    const char* stored;
    PrintChoices expected;
  };
  // Only "horizontal" and "date-first" survive as feed styles. Any other feed, or none, gives
  // date-first with "center" alignment, which also replaces an empty tray alignment. A
  // selectedPrinter that is null or not a string becomes "".
  const Case cases[] = {
      {R"({"selectedPrinter":"PDFQ","feedStyle":"horizontal","trayAlignment":"left"})",
       {"PDFQ", "horizontal", "left"}},
      {R"({"feedStyle":"date-first"})", {"", "date-first", "center"}},
      {R"({"feedStyle":"logo-first","trayAlignment":""})", {"", "date-first", "center"}},
      {R"({"feedStyle":"vertical-right","selectedPrinter":null})", {"", "date-first", "center"}},
      {R"({"feedStyle":"vertical-left","selectedPrinter":7})", {"", "date-first", "center"}},
      {R"({})", {"", "date-first", "center"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.expected, initialPrintChoices(Json::parse(c.stored)));
  }
}

TEST(CalibrationWithPrintChoices, WritesAllThreeAndKeepsTheRest) {
  const CalibrationSettings stored = Json::parse(
      R"({"horizontalOffset":1.5,"feedStyle":"logo-first","unknownKey":[1],"selectedPrinter":"Old"})");
  // The old feed and printer are overwritten, trayAlignment is added, and keys such as
  // horizontalOffset and unknownKey pass through unchanged.
  const CalibrationSettings written =
      calibrationWithPrintChoices(stored, {"PDFQ", "date-first", "right"});
  EXPECT_EQ(Json::parse(R"({"horizontalOffset":1.5,"feedStyle":"date-first","unknownKey":[1],
                            "selectedPrinter":"PDFQ","trayAlignment":"right"})"),
            written);
}

TEST(PrinterListAfterLoading, SystemListOrTheFixedOne) {
  using Names = std::vector<std::string>;
  struct Case {
    std::optional<Names> system;
    const char* selected;
    Names printers;
    const char* expectedSelection;
    bool fromSystem;
  };
  const Names fixed = {"Default System Printer", "Pantum P2500 Series", "Epson LQ-310"};
  // A non-empty system list is used as is. A stored selection stays only on an exact,
  // case-sensitive match; otherwise the first name is chosen. An empty or absent list gives the
  // fixed list, where a non-empty stored selection stands even though it is not listed.
  const Case cases[] = {
      {Names{"Office", "PDFQ"}, "PDFQ", {"Office", "PDFQ"}, "PDFQ", true},
      {Names{"Office", "PDFQ"}, "Gone Printer", {"Office", "PDFQ"}, "Office", true},
      {Names{"Office", "PDFQ"}, "", {"Office", "PDFQ"}, "Office", true},
      {Names{"Office"}, "office", {"Office"}, "Office", true},  // names are exact
      {Names{}, "", fixed, "Default System Printer", false},
      {std::nullopt, "", fixed, "Default System Printer", false},
      {std::nullopt, "PDFQ", fixed, "PDFQ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    const PrinterList list = printerListAfterLoading(c.system, c.selected);
    EXPECT_EQ(c.printers, list.printers);
    EXPECT_EQ(c.expectedSelection, list.selected);
    EXPECT_EQ(c.fromSystem, list.fromSystem);
  }
}

}  // namespace
}  // namespace ledrimo
