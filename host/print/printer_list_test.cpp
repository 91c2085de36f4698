#include "printer_list.hpp"

#include <gtest/gtest.h>

namespace ledrimo::host {
namespace {

using Names = std::vector<std::string>;

TEST(ParsePrinterList, OneTrimmedNamePerLineInOrder) {
  EXPECT_EQ(Names{}, parsePrinterList(""));
  EXPECT_EQ(Names{}, parsePrinterList("\n\r\n  \t\n"));
  EXPECT_EQ(Names({"Office", "Back Room"}), parsePrinterList("Office\r\n\n  Back Room  \n"));
  EXPECT_EQ(Names({"B", "A"}), parsePrinterList("B\nA"));  // no final line feed
  EXPECT_EQ(Names({"Lab Printer"}), parsePrinterList("\xC2\xA0Lab Printer\xE3\x80\x80\r\n"));
  // A lone carriage return is not a line break.
  EXPECT_EQ(Names({"A\rB"}), parsePrinterList("A\rB\n"));
}

TEST(ParsePrinterList, ReplacesInvalidUtf8) {
  EXPECT_EQ(Names({"Caf\xEF\xBF\xBD", "\xE0\xB6\xBD"}),
            parsePrinterList("Caf\xE9\n\xE0\xB6\xBD\n"));
}

}  // namespace
}  // namespace ledrimo::host
