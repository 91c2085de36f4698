#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

// Register amounts are nearly always whole cents. For those the decimal text
// can be written from the cents alone, which keeps indexing and exporting
// 100,000 records away from the general shortest-form writer.
namespace ledrimo::detail {

// The amount as whole cents when it is exactly the number nearest to some
// cents / 100 and small enough (below 10^13) that no shorter decimal reads
// back as the same number; nothing otherwise.
inline std::optional<int64_t> exactCents(double amount) {
  if (!(std::fabs(amount) < 1e13)) return std::nullopt;
  const auto cents = static_cast<int64_t>(std::llround(amount * 100));
  if (static_cast<double>(cents) / 100.0 != amount) return std::nullopt;
  return cents;
}

// "-12.50" style: the rupees, a point and exactly two digits.
inline void appendCentsText(std::string& out, int64_t cents, bool trimZeros) {
  if (cents < 0) {
    out += '-';
    cents = -cents;
  }
  out += std::to_string(cents / 100);
  const int fraction = static_cast<int>(cents % 100);
  if (trimZeros && fraction == 0) return;
  out += '.';
  out += static_cast<char>('0' + fraction / 10);
  if (!trimZeros || fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
}

}  // namespace ledrimo::detail
