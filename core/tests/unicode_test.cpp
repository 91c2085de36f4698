/*
 * Checks the UTF-8 helpers: trimming and blank tests, splitting into characters, decoding one
 * character at an offset, validity checks and repair. Together the cases fix two rules. A run with
 * the right lead-and-continuation shape stays one unit even when it is not valid. A lead byte cut
 * short, a stray continuation byte or a byte that starts nothing stands alone.
 */
#include "ledrimo/text/unicode.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

TEST(TrimWhitespace, RemovesAsciiAndUnicodeSpaces) {
  EXPECT_EQ("a b", trimWhitespace("  a b\t\n"));
  // Multi-byte whitespace on either side of "a" is trimmed as well as ASCII.
  EXPECT_EQ("a", trimWhitespace("\xC2\xA0"
                                "a"
                                "\xE3\x80\x80\xEF\xBB\xBF"));
  // Text that is only whitespace, multi-byte included, trims to empty.
  EXPECT_EQ("", trimWhitespace(" \xE2\x80\xA8 "));
  // A three-byte character that is not whitespace is kept whole; only the trailing ASCII space
  // goes.
  EXPECT_EQ("\xE0\xB6\x85", trimWhitespace("\xE0\xB6\x85 "));
  EXPECT_TRUE(isBlank(" \t"));
  EXPECT_FALSE(isBlank(" x "));
}

TEST(SplitCharacters, KeepsMultiByteCharactersWholeAndInvalidBytesAlone) {
  // The last two bytes are a three-byte lead and one continuation with nothing after, so each
  // comes back alone. That makes six parts: 1, 2, 4, 1, 1 and 1 bytes.
  const auto parts = splitCharacters("a\xC3\xA5\xF0\x9F\x98\x80\xFF\xE0\xB6");
  ASSERT_EQ(6u, parts.size());
  EXPECT_EQ("a", parts[0]);
  EXPECT_EQ("\xC3\xA5", parts[1]);
  EXPECT_EQ("\xF0\x9F\x98\x80", parts[2]);
  EXPECT_EQ("\xFF", parts[3]);
  EXPECT_EQ("\xE0", parts[4]);
  EXPECT_EQ("\xB6", parts[5]);
}

TEST(DecodeUtf8At, ReadsWellFormedCharactersAndMarksTheRest) {
  const struct {
    std::string_view text;
    char32_t codePoint;
    size_t length;
    bool valid;
  } cases[] = {
      {"A", 'A', 1, true},
      {"\xC3\xA5", 0xE5, 2, true},
      {"\xE0\xB6\x85", 0xD85, 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      // A run of the right shape stays whole, but is not valid.
      {"\xC0\x80", 0xC0, 2, false},          // overlong
      {"\xE0\x80\x80", 0xE0, 3, false},      // overlong
      {"\xED\xA0\x80", 0xED, 3, false},      // surrogate
      {"\xF4\x90\x80\x80", 0xF4, 4, false},  // above U+10FFFF
      // A byte that starts no such run stands alone.
      {"\xE2\x82", 0xE2, 1, false},  // cut
      {"\xE2\x82"
       "A",
       0xE2, 1, false},
      {"\x80", 0x80, 1, false},
      {"\xFF", 0xFF, 1, false},
  };
  for (const auto& c : cases) {
    // Decoding at offset 0; for an invalid run the reported code point is the value of its first
    // byte.
    const Utf8Character decoded = decodeUtf8At(c.text, 0);
    EXPECT_EQ(c.codePoint, decoded.codePoint) << c.text;
    EXPECT_EQ(c.length, decoded.length) << c.text;
    EXPECT_EQ(c.valid, decoded.valid) << c.text;
    // isValidUtf8 holds here only when the whole text is one valid character.
    EXPECT_EQ(c.valid && c.length == c.text.size(), isValidUtf8(c.text)) << c.text;
  }
  EXPECT_TRUE(isValidUtf8(""));
  // A cut sequence at the end makes the whole text invalid.
  EXPECT_FALSE(isValidUtf8("valid \xC3\xA5 then \xC3"));
}

TEST(ToValidUtf8, KeepsValidTextAndReplacesEachIllFormedSubpartOnce) {
  // The replacement sequence expected in place of each ill-formed part.
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ("", toValidUtf8(""));
  const std::string valid = "a\xC3\xA5\xE0\xB6\x85\xF0\x9F\x98\x80";
  EXPECT_EQ(valid, toValidUtf8(valid));
  // An embedded zero byte is valid and kept.
  EXPECT_EQ(std::string("a\0b", 3), toValidUtf8(std::string_view("a\0b", 3)));
  EXPECT_EQ(r + "x", toValidUtf8("\xFFx"));
  // A lead byte cut short by the next ASCII byte is replaced once, not once per byte.
  EXPECT_EQ(r + "A", toValidUtf8("\xE2\x82"
                                 "A"));                       // cut sequence, then ASCII
  EXPECT_EQ("x" + r, toValidUtf8("x\xF0\x9F\x98"));           // cut at the end
  // In an overlong, surrogate or out-of-range run the second byte already breaks the sequence, so
  // each byte is replaced on its own: two, three or four replacements.
  EXPECT_EQ(r + r, toValidUtf8("\xC0\x80"));                  // overlong
  EXPECT_EQ(r + r + r, toValidUtf8("\xE0\x80\x80"));          // overlong
  EXPECT_EQ(r + r + r, toValidUtf8("\xED\xA0\x80"));          // surrogate
  EXPECT_EQ(r + r + r + r, toValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_EQ(r + "\xC3\xA5", toValidUtf8("\x80\xC3\xA5"));     // stray continuation byte
}

}  // namespace
}  // namespace ledrimo
