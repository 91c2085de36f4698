#include "detail/pdf_number.hpp"

#include <cmath>
#include <cstdint>

#include "ledrimo/text/decimal.hpp"

namespace ledrimo::pdf::detail {
namespace {

constexpr int64_t kScale = 10000;  // 10 ^ kPdfNumberDecimals
static_assert(kPdfNumberDecimals == 4);

// Beyond this the scaled value no longer fits an int64_t; such numbers carry
// no fraction worth keeping anyway.
constexpr double kLargestScaled = 9.0e18;

std::string digitsOf(uint64_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

}  // namespace

std::string pdfNumber(double value) {
  if (!std::isfinite(value)) return "0";
  const double scaled = std::round(std::fabs(value) * static_cast<double>(kScale));
  if (scaled >= kLargestScaled) return shortestDecimalText(std::round(value));
  const auto units = static_cast<uint64_t>(scaled);
  if (units == 0) return "0";

  std::string text = value < 0 ? "-" : "";
  text += digitsOf(units / kScale);
  std::string fraction = digitsOf(units % kScale);
  fraction.insert(0, static_cast<size_t>(kPdfNumberDecimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace ledrimo::pdf::detail
