/*
 * Spells amounts in words for cheques, using either Western grouping (Thousand, Million, Billion)
 * or Indian grouping (Thousand, Lakh, Crore). Rupees are handled as digit text, not as numbers.
 * Lower groups are peeled off three or two digits at a time, and whatever is left forms the
 * highest group. When that group has more than three digits it goes back through groupsToWords.
 * The double overload rounds to cents with roundToCents before any words are built. The words for
 * the currency and the fraction come from kCurrencyWords.
 */
#include "ledrimo/cheque/amount_words.hpp"

#include <array>
#include <cmath>
#include <vector>

namespace ledrimo {
namespace {

// Indexed by value from 0 to 19; zero maps to empty text so that joinWords drops it.
constexpr std::array<std::string_view, 20> kOnes = {
    "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit; entries 0 and 1 are never read, because values below 20 use kOnes.
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

std::string joinWords(const std::vector<std::string>& parts) {
  std::string result;
  for (const std::string& part : parts) {
    // Skipping empty parts means a zero lowest group, as in 2000, leaves no trailing or double
    // space.
    if (part.empty()) continue;
    if (!result.empty()) result += ' ';
    result += part;
  }
  return result;
}

// Splits off the last `width` digits of a digit text: returns them as a
// number and leaves the digits before them in `digits`.
int takeLowDigits(std::string_view& digits, size_t width) {
  // When fewer digits remain than width, all of them are taken: "12345" with width 3 returns 345
  // and leaves "12", and empty text returns 0.
  const size_t cut = digits.size() > width ? digits.size() - width : 0;
  int value = 0;
  for (char c : digits.substr(cut)) value = value * 10 + (c - '0');
  digits = digits.substr(0, cut);
  return value;
}

bool isZeroDigits(std::string_view digits) {
  return digits.find_first_not_of('0') == std::string_view::npos;
}

std::string_view stripLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

std::string groupsToWords(std::string_view digits, NumberingScale scale);

// Words of the highest group, which may hold any number of digits.
std::string leadingGroupWords(std::string_view digits, NumberingScale scale) {
  digits = stripLeadingZeros(digits);
  // A highest group of "1234" billions is more than three digits, so it is spelled recursively as
  // "One Thousand Two Hundred Thirty Four".
  if (digits.size() <= 3) {
    std::string_view rest = digits;
    return hundredsToWords(takeLowDigits(rest, 3));
  }
  return groupsToWords(digits, scale);
}

std::string westernWords(std::string_view digits) {
  // "1234567890" splits into rest 890, thousands 567 and millions 234, leaving "1", which gives
  // "One Billion Two Hundred Thirty Four Million ...".
  const int rest = takeLowDigits(digits, 3);
  const int thousands = takeLowDigits(digits, 3);
  const int millions = takeLowDigits(digits, 3);
  std::vector<std::string> parts;
  if (!isZeroDigits(digits)) {
    parts.push_back(leadingGroupWords(digits, NumberingScale::Western) + " Billion");
  }
  if (millions) parts.push_back(hundredsToWords(millions) + " Million");
  if (thousands) parts.push_back(hundredsToWords(thousands) + " Thousand");
  parts.push_back(hundredsToWords(rest));
  return joinWords(parts);
}

std::string indianWords(std::string_view digits) {
  const int rest = takeLowDigits(digits, 3);
  // Indian groups are 3, 2 and 2 digits: "123456789" gives rest 789, thousands 56, lakhs 34 and
  // "12", so the words are "Twelve Crores Thirty Four Lakhs Fifty Six Thousand Seven Hundred
  // Eighty Nine".
  const int thousands = takeLowDigits(digits, 2);
  const int lakhs = takeLowDigits(digits, 2);
  std::vector<std::string> parts;
  if (!isZeroDigits(digits)) {
    // Crore is singular only when the group is exactly one; the Western "Billion" is never made
    // plural.
    const bool one = stripLeadingZeros(digits) == "1";
    parts.push_back(leadingGroupWords(digits, NumberingScale::Indian) +
                    (one ? " Crore" : " Crores"));
  }
  if (lakhs) parts.push_back(hundredsToWords(lakhs) + (lakhs == 1 ? " Lakh" : " Lakhs"));
  if (thousands) parts.push_back(hundredsToWords(thousands) + " Thousand");
  parts.push_back(hundredsToWords(rest));
  return joinWords(parts);
}

std::string groupsToWords(std::string_view digits, NumberingScale scale) {
  // Zero is caught here because the splitting functions would return empty text for it.
  if (isZeroDigits(digits)) return "Zero";
  return scale == NumberingScale::Indian ? indianWords(digits) : westernWords(digits);
}

}  // namespace

NumberingScale parseNumberingScale(std::string_view text) {
  return text == "indian" ? NumberingScale::Indian : NumberingScale::Western;
}

std::string hundredsToWords(int n) {
  // Values outside 1 to 999 give empty text, which callers either skip or never pass.
  if (n <= 0 || n > 999) return "";
  if (n < 20) return std::string(kOnes[static_cast<size_t>(n)]);
  if (n < 100) {
    std::string words(kTens[static_cast<size_t>(n / 10)]);
    if (n % 10) words += " " + std::string(kOnes[static_cast<size_t>(n % 10)]);
    return words;
  }
  std::string words = std::string(kOnes[static_cast<size_t>(n / 100)]) + " Hundred";
  if (n % 100) words += " " + hundredsToWords(n % 100);
  return words;
}

std::string westernGroupsToWords(uint64_t n) {
  return groupsToWords(std::to_string(n), NumberingScale::Western);
}

std::string indianGroupsToWords(uint64_t n) {
  return groupsToWords(std::to_string(n), NumberingScale::Indian);
}

std::string amountToWords(const CentAmount& amount, NumberingScale scale) {
  if (amount.negative) return "";
  const std::string rupeeWords = groupsToWords(amount.rupees, scale);
  // Zero cents are written as "Zero", so 5.00 ends "... and Zero ... Only".
  const std::string centWords = amount.cents > 0 ? hundredsToWords(amount.cents) : "Zero";
  return rupeeWords + " " + std::string(kCurrencyWords.currencyWord) + " and " + centWords + " " +
         std::string(kCurrencyWords.fractionWord) + " Only";
}

std::string amountToWords(std::optional<double> amount, NumberingScale scale) {
  // Infinities pass this check, but roundToCents rejects them, so they also give empty text.
  if (!amount || std::isnan(*amount) || *amount < 0) return "";
  const std::optional<CentAmount> cents = roundToCents(*amount);
  return cents ? amountToWords(*cents, scale) : "";
}

}  // namespace ledrimo
