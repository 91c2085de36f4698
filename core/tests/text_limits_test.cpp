#include "ledrimo/cheque/text_limits.hpp"

#include <gtest/gtest.h>

namespace ledrimo {
namespace {

std::string repeated(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ChequeTextLimits, CountsCharactersNotBytes) {
  EXPECT_FALSE(exceedsCharacters(repeated("a", 200)));
  EXPECT_TRUE(exceedsCharacters(repeated("a", 201)));
  // 200 Sinhala letters are 600 bytes and still fit; 201 do not.
  EXPECT_FALSE(exceedsCharacters(repeated("\xE0\xB6\x85", 200)));
  EXPECT_TRUE(exceedsCharacters(repeated("\xE0\xB6\x85", 201)));
  // An emoji outside the basic plane is one character (two in UTF-16).
  EXPECT_FALSE(exceedsCharacters(repeated("\xF0\x9F\x98\x80", 200)));
}

TEST(ChequeTextLimits, RefusesATextGrowingPastTheLimitInAnyTypedField) {
  const std::string fits = repeated("b", 200);
  const std::string tooLong = repeated("b", 201);
  const std::string longer = repeated("b", 250);
  struct Case {
    const char* name;
    void (*set)(ChequeData&, const std::string&);
    const char* message;  // empty: accepted
    std::string before;
    std::string after;
  };
  const auto payee = [](ChequeData& c, const std::string& t) { c.payee = t; };
  const auto words = [](ChequeData& c, const std::string& t) { c.amountInWords = t; };
  const auto number = [](ChequeData& c, const std::string& t) { c.chequeNumber = t; };
  const Case cases[] = {
      {"payee at the limit", payee, "", "", fits},
      {"payee one over", payee, "Payee Name can have at most 200 characters.", fits, tooLong},
      {"words pasted over", words, "Amount in Words can have at most 200 characters.", "", longer},
      {"number one over", number, "Cheque Number can have at most 200 characters.", fits, tooLong},
      // Shortening a long text from an older register is allowed, and so is
      // leaving it as it is while another field changes.
      {"payee shortened", payee, "", longer, tooLong},
      {"payee unchanged", payee, "", longer, longer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChequeData previous;
    c.set(previous, c.before);
    ChequeData next = previous;
    c.set(next, c.after);
    const std::optional<std::string> refusal = chequeTextRefusal(previous, next);
    EXPECT_EQ(std::string(c.message), refusal.value_or(""));
  }
}

}  // namespace
}  // namespace ledrimo
