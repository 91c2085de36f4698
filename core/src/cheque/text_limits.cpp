/*
 * Limits the payee, amount-in-words and cheque-number texts to kMaxChequeTextCharacters, counting
 * UTF-8 characters rather than bytes, and refuses only edits that make a text longer.
 */
#include "ledrimo/cheque/text_limits.hpp"

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// Characters of the text, counted no further than limit + 1.
std::size_t charactersUpTo(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  // Stops once count reaches limit + 1, so a long text is never fully decoded.
  for (std::size_t pos = 0; pos < text.size() && count <= limit; ++count) {
    pos += decodeUtf8At(text, pos).length;
  }
  return count;
}

bool grewPastLimit(std::string_view before, std::string_view after) {
  // An edit that does not add bytes passes even when the text is still over the limit, so text
  // that is already too long can be cut down.
  return after.size() > before.size() && exceedsCharacters(after);
}

std::string refusal(std::string_view field) {
  return std::string(field) + " can have at most " + std::to_string(kMaxChequeTextCharacters) +
         " characters.";
}

}  // namespace

bool exceedsCharacters(std::string_view text, std::size_t limit) {
  return charactersUpTo(text, limit) > limit;
}

std::optional<std::string> chequeTextRefusal(const ChequeData& previous, const ChequeData& next) {
  // Fields are checked as payee, then amount in words, then cheque number, and only the first one
  // over the limit is reported.
  if (grewPastLimit(previous.payee, next.payee)) return refusal("Payee Name");
  if (grewPastLimit(previous.amountInWords, next.amountInWords)) return refusal("Amount in Words");
  if (grewPastLimit(previous.chequeNumber.value_or(""), next.chequeNumber.value_or(""))) {
    return refusal("Cheque Number");
  }
  return std::nullopt;
}

}  // namespace ledrimo
