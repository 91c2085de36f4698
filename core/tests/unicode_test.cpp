#include "ledrimo/text/unicode.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

TEST(TrimWhitespace, RemovesAsciiAndUnicodeSpaces) {
  EXPECT_EQ("a b", trimWhitespace("  a b\t\n"));
  EXPECT_EQ("a", trimWhitespace("\xC2\xA0" "a" "\xE3\x80\x80\xEF\xBB\xBF"));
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

}  // namespace
}  // namespace ledrimo
