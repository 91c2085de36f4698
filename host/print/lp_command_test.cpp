/*
 * Checks the pure helpers behind the lp command: which printer names leave the choice to the
 * system, the first listed printer as the default, rounding and clamping of millimetres, and which
 * lp arguments appear and in what order.
 */
#include "lp_command.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ledrimo::host {
namespace {

using Args = std::vector<std::string>;
using std::nullopt;

TEST(NamedPrinter, DefaultNamesLeaveTheChoiceToTheSystem) {
  EXPECT_EQ(nullopt, namedPrinter(nullopt));
  EXPECT_EQ(nullopt, namedPrinter(""));
  EXPECT_EQ(nullopt, namedPrinter("Default Printer"));
  EXPECT_EQ(nullopt, namedPrinter("Default System Printer"));
  // Matching is exact: another letter case, a trailing space or a lone space stays a real printer
  // name.
  EXPECT_EQ("default system printer", namedPrinter("default system printer"));
  EXPECT_EQ("Default System Printer ", namedPrinter("Default System Printer "));
  EXPECT_EQ(" ", namedPrinter(" "));
  EXPECT_EQ("Office", namedPrinter("Office"));
}

TEST(DefaultPrinterOf, FirstListedOrNone) {
  EXPECT_EQ(nullopt, defaultPrinterOf({}));
  EXPECT_EQ("A", defaultPrinterOf({"A", "B"}));
}

TEST(WholeMillimetres, RoundsHalfAwayFromZeroAndClamps) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // 209.5 going to 210 and 2.5 going to 3 show that halves round away from zero, not to even.
  EXPECT_EQ(210u, wholeMillimetres(209.5));
  EXPECT_EQ(296u, wholeMillimetres(296.4));
  EXPECT_EQ(3u, wholeMillimetres(2.5));
  EXPECT_EQ(1u, wholeMillimetres(0.5));
  EXPECT_EQ(0u, wholeMillimetres(0.49));
  // -0.5 rounds to -1, which the lower bound turns into 0.
  EXPECT_EQ(0u, wholeMillimetres(-0.5));
  EXPECT_EQ(0u, wholeMillimetres(-12));
  EXPECT_EQ(0u, wholeMillimetres(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(0u, wholeMillimetres(-inf));
  // 4294967294.5 rounds up to exactly the cap.
  EXPECT_EQ(4294967295u, wholeMillimetres(4294967294.5));
  EXPECT_EQ(4294967295u, wholeMillimetres(4294967296.0));
  EXPECT_EQ(4294967295u, wholeMillimetres(1e300));
  EXPECT_EQ(4294967295u, wholeMillimetres(inf));
}

TEST(LpArguments, PrinterAndPageSizeOnlyWhenKnownPathLast) {
  EXPECT_EQ(Args({"lp", "-d", "X", "-o", "PageSize=Custom.210x297mm", "/t/a.pdf"}),
            lpArguments("X", 210.0, 297.0, "/t/a.pdf"));
  EXPECT_EQ(Args({"lp", "-o", "PageSize=Custom.210x296mm", "/t/a.pdf"}),
            lpArguments(nullopt, 209.5, 296.4, "/t/a.pdf"));
  // With one side missing, the page size option is dropped entirely.
  EXPECT_EQ(Args({"lp", "-d", "X", "/t/a.pdf"}), lpArguments("X", 210.0, nullopt, "/t/a.pdf"));
  EXPECT_EQ(Args({"lp", "/t/a.pdf"}), lpArguments(nullopt, nullopt, 297.0, "/t/a.pdf"));
  // Each side is clamped on its own: -5 becomes 0 and 1e12 becomes the cap.
  EXPECT_EQ(Args({"lp", "-o", "PageSize=Custom.0x4294967295mm", "/t/a.pdf"}),
            lpArguments(nullopt, -5.0, 1e12, "/t/a.pdf"));
  // Names and paths pass unchanged, spaces and leading dashes included.
  EXPECT_EQ(Args({"lp", "-d", "-My Printer;", "/t/a b.pdf"}),
            lpArguments("-My Printer;", nullopt, nullopt, "/t/a b.pdf"));
}

}  // namespace
}  // namespace ledrimo::host
