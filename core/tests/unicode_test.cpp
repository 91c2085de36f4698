#include "ledrimo/text/unicode.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

TEST(TrimWhitespace, RemovesAsciiAndUnicodeSpaces) {
  EXPECT_EQ("a b", trimWhitespace("  a b\t\n"));
  EXPECT_EQ("a", trimWhitespace("\xC2\xA0"
                                "a"
                                "\xE3\x80\x80\xEF\xBB\xBF"));
  EXPECT_EQ("", trimWhitespace(" \xE2\x80\xA8 "));
  EXPECT_EQ("\xE0\xB6\x85", trimWhitespace("\xE0\xB6\x85 "));
  EXPECT_TRUE(isBlank(" \t"));
  EXPECT_FALSE(isBlank(" x "));
}

TEST(SplitCharacters, KeepsMultiByteCharactersWholeAndInvalidBytesAlone) {
  const auto parts = splitCharacters("a\xC3\xA5\xF0\x9F\x98\x80\xFF\xE0\xB6");
  ASSERT_EQ(6u, parts.size());
  EXPECT_EQ("a", parts[0]);
  EXPECT_EQ("\xC3\xA5", parts[1]);
  EXPECT_EQ("\xF0\x9F\x98\x80", parts[2]);
  EXPECT_EQ("\xFF", parts[3]);
  EXPECT_EQ("\xE0", parts[4]);
  EXPECT_EQ("\xB6", parts[5]);
}

TEST(ToValidUtf8, KeepsValidTextAndReplacesEachIllFormedSubpartOnce) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ("", toValidUtf8(""));
  const std::string valid = "a\xC3\xA5\xE0\xB6\x85\xF0\x9F\x98\x80";
  EXPECT_EQ(valid, toValidUtf8(valid));
  EXPECT_EQ(std::string("a\0b", 3), toValidUtf8(std::string_view("a\0b", 3)));
  EXPECT_EQ(r + "x", toValidUtf8("\xFFx"));
  EXPECT_EQ(r + "A", toValidUtf8("\xE2\x82"
                                 "A"));                       // cut sequence, then ASCII
  EXPECT_EQ("x" + r, toValidUtf8("x\xF0\x9F\x98"));           // cut at the end
  EXPECT_EQ(r + r, toValidUtf8("\xC0\x80"));                  // overlong
  EXPECT_EQ(r + r + r, toValidUtf8("\xE0\x80\x80"));          // overlong
  EXPECT_EQ(r + r + r, toValidUtf8("\xED\xA0\x80"));          // surrogate
  EXPECT_EQ(r + r + r + r, toValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_EQ(r + "\xC3\xA5", toValidUtf8("\x80\xC3\xA5"));     // stray continuation byte
}

}  // namespace
}  // namespace ledrimo
