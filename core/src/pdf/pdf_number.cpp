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

}  // namespace

void appendPdfNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += '0';
    return;
  }
  const double scaled = std::round(std::fabs(value) * static_cast<double>(kScale));
  if (scaled >= kLargestScaled) {
    out += shortestDecimalText(std::round(value));
    return;
  }
  auto units = static_cast<uint64_t>(scaled);
  if (units == 0) {
    out += '0';
    return;
  }
  // Written backwards into a buffer: the fraction's digits without its
  // trailing zeros, the point, then the whole part. Every page writes
  // hundreds of numbers, so none of them allocates.
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* begin = end;
  uint64_t fraction = units % kScale;
  units /= kScale;
  if (fraction != 0) {
    int places = kPdfNumberDecimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    for (; places > 0; --places) {
      *--begin = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--begin = '.';
  }
  do {
    *--begin = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (value < 0) *--begin = '-';
  out.append(begin, end);
}

std::string pdfNumber(double value) {
  std::string text;
  appendPdfNumber(text, value);
  return text;
}

}  // namespace ledrimo::pdf::detail
