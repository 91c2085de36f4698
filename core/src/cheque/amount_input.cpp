/*
 * Checks amount text as the user types it and picks the text an amount field shows.
 * readAmountEntry refuses any text that is not digits with an optional two-place fraction. It also
 * refuses text whose whole part grows past kMaxAmountWholeDigits. amountFieldText keeps the user's
 * own spelling whenever it still stands for the stored amount.
 */
#include "ledrimo/cheque/amount_input.hpp"

#include <algorithm>
#include <cmath>

#include "ledrimo/text/decimal.hpp"

namespace ledrimo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, then at most one point followed by at most two digits.
bool isAmountText(std::string_view text) {
  // Empty whole parts pass, so "", "." and ".5" are all accepted, while "12.345" fails because its
  // fraction has three digits.
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (!std::all_of(whole.begin(), whole.end(), isDigit)) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return fraction.size() <= 2 && std::all_of(fraction.begin(), fraction.end(), isDigit);
}

// Whole digits that count: leading zeros hold no value.
size_t significantWholeDigits(std::string_view text) {
  const std::string_view whole = text.substr(0, text.find('.'));
  const size_t first = whole.find_first_not_of('0');
  // For "007.5" the first non-zero digit is at 2, which gives 1; all zeros give 0.
  return first == std::string_view::npos ? 0 : whole.size() - first;
}

}  // namespace

AmountEntry readAmountEntry(std::string_view previousText, std::string_view typedText) {
  AmountEntry entry;
  // Text of the wrong shape returns the default-constructed entry, with no message.
  if (!isAmountText(typedText)) return entry;
  const size_t wholeDigits = significantWholeDigits(typedText);
  // Text is refused only when it is over the limit and has more significant digits than before, so
  // a value that is already too long can still be shortened.
  if (wholeDigits > kMaxAmountWholeDigits && wholeDigits > significantWholeDigits(previousText)) {
    entry.verdict = AmountEntry::Verdict::TooLong;
    entry.message = "Amounts can have at most " + std::to_string(kMaxAmountWholeDigits) +
                    " digits before the decimal point (up to 9,999,999,999,999.99).";
    return entry;
  }
  entry.verdict = AmountEntry::Verdict::Accepted;
  entry.text = std::string(typedText);
  entry.amount = parseDecimal(typedText);
  return entry;
}

std::string amountFieldText(std::string_view text, std::optional<double> amount) {
  if (!amount || !std::isfinite(*amount)) return "";
  // "5.0" is kept as typed while it parses to the stored 5; otherwise the shortest decimal text of
  // the amount is shown.
  if (isAmountText(text) && parseDecimal(text) == amount) return std::string(text);
  return shortestDecimalText(*amount);
}

}  // namespace ledrimo
