/*
 * Tests the dispatcher and the words command in-process. Each case runs with string streams
 * standing in for out and err. The checks are the exit status, the exact text written, and, for a
 * refusal, a single line on err with nothing on out.
 */
#include "cli.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace ledrimo::cli {
namespace {

// What one run leaves behind: the exit status and everything written to each stream.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The vector converts to the span run expects; the streams are local, so every call starts with
// empty output.
Outcome runWith(std::vector<std::string_view> args) {
  std::ostringstream out, err;
  const int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CliWords, PrintsTheSentence) {
  struct Case {
    std::vector<std::string_view> args;
    const char* expected;
  };
  // Without --scale the western scale applies: 1234567.50 reads as One Million… here but as Twelve
  // Lakhs… with indian, whether the value is given separately or after '='.
  const Case cases[] = {
      {{"words", "1234567.50", "--scale", "indian"},
       "Twelve Lakhs Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty Cents Only\n"},
      {{"words", "--scale=indian", "1234567.5"},
       "Twelve Lakhs Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty Cents Only\n"},
      {{"words", "1234567.50"},
       "One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty "
       "Cents Only\n"},
      {{"words", "0.29", "--scale", "western"}, "Zero Rupees and Twenty Nine Cents Only\n"},
      {{"words", "0"}, "Zero Rupees and Zero Cents Only\n"},
      // Read as text, so no digit is lost to floating point.
      {{"words", "12345678901234567.89"},
       "Twelve Million Three Hundred Forty Five Thousand Six Hundred Seventy Eight Billion Nine "
       "Hundred One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and "
       "Eighty Nine Cents Only\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runWith(c.args);
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ(c.expected, outcome.out);
    EXPECT_EQ("", outcome.err);
  }
}

TEST(CliWords, RefusesBadInputWithOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  // "-5" is refused as an option, not as a negative amount, because of its leading dash; "1,000"
  // fails because digit separators are not accepted.
  const Case cases[] = {
      {{"words", "-5"}, "unknown option '-5'"},
      {{"words", "1.234"},
       "'1.234' is not a non-negative decimal number with at most two decimals"},
      {{"words", "abc"}, "'abc' is not a non-negative decimal number"},
      {{"words", "1,000"}, "'1,000' is not"},
      {{"words"}, "missing AMOUNT"},
      {{"words", "5", "--scale", "metric"}, "unknown scale 'metric'"},
      {{"words", "5", "--scale"}, "--scale needs a value"},
      {{"words", "5", "--colour"}, "unknown option '--colour'"},
      {{"words", "5", "6"}, "unexpected argument '6'"},
      {{"sing"}, "unknown command 'sing'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome outcome = runWith(c.args);
    EXPECT_EQ(2, outcome.status);
    EXPECT_EQ("", outcome.out);
    EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
    // Exactly one newline: every refusal is a single line.
    EXPECT_EQ(1, std::count(outcome.err.begin(), outcome.err.end(), '\n'));
  }
}

TEST(CliHelp, PrintsUsage) {
  // Help is printed both in place of a command and after one.
  for (const auto& args : {std::vector<std::string_view>{"--help"},
                           std::vector<std::string_view>{"words", "--help"}}) {
    const Outcome outcome = runWith(args);
    EXPECT_EQ(0, outcome.status);
    EXPECT_NE(std::string::npos, outcome.out.find("words AMOUNT [--scale western|indian]"));
  }
  // No arguments at all is a usage error with status 2.
  EXPECT_EQ(2, runWith({}).status);
}

}  // namespace
}  // namespace ledrimo::cli
