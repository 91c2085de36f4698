/*
 * Turns a double or typed text into a CentAmount, which holds a sign, the rupees as digit text and
 * the cents as 0 to 99. roundToCents rounds the digits of the double's shortest decimal text
 * rather than its binary value, half away from zero. A carry into the rupees is done on the digit
 * text, so the size of an amount is not limited by an integer type. parseCentAmount accepts only
 * plain digits with an optional one- or two-digit fraction.
 */
#include "ledrimo/cheque/cent_amount.hpp"

#include <algorithm>
#include <cmath>

#include "ledrimo/text/decimal.hpp"

namespace ledrimo {
namespace {

bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string withoutLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// Adds one to a text of decimal digits.
std::string incremented(std::string digits) {
  // Carries leftwards: "199" becomes "200", and all nines such as "99" become "100".
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

int twoDigitCents(std::string_view fraction) {
  // Missing digits count as zero: a fraction of "5" gives 50 cents and an empty one gives 0.
  const int tens = fraction.size() > 0 ? fraction[0] - '0' : 0;
  const int units = fraction.size() > 1 ? fraction[1] - '0' : 0;
  return tens * 10 + units;
}

}  // namespace

std::optional<CentAmount> roundToCents(double amount) {
  if (!std::isfinite(amount)) return std::nullopt;
  const std::string written = shortestDecimalText(amount);
  std::string_view text = written;

  CentAmount result;
  result.negative = !text.empty() && text.front() == '-';
  if (result.negative) text.remove_prefix(1);

  const size_t point = text.find('.');
  std::string rupees(text.substr(0, point));
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  int cents = twoDigitCents(fraction);
  // Halves away from zero: the sign is kept aside, so rounding the magnitude up is enough.
  if (fraction.size() > 2 && fraction[2] >= '5') ++cents;
  // "9.995" rounds to 100 cents, which becomes 0 cents and rupees "10".
  if (cents == 100) {
    cents = 0;
    rupees = incremented(rupees);
  }
  result.rupees = withoutLeadingZeros(rupees);
  result.cents = cents;
  // An amount such as -0.001 rounds to zero and is then written without a minus sign.
  if (result.isZero()) result.negative = false;
  return result;
}

std::optional<CentAmount> parseCentAmount(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const bool hasPoint = point != std::string_view::npos;
  // At least one whole digit is required, so ".5" and "5." are rejected here even though the
  // amount field accepts them.
  if (whole.empty() || !allDigits(whole)) return std::nullopt;
  if (hasPoint && (fraction.empty() || fraction.size() > 2 || !allDigits(fraction))) {
    return std::nullopt;
  }
  CentAmount result;
  result.rupees = withoutLeadingZeros(whole);
  result.cents = twoDigitCents(fraction);
  return result;
}

}  // namespace ledrimo
