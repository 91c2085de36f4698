#pragma once

#include <string_view>

namespace ledrimo::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

inline constexpr std::string_view kUsage =
    "Usage: ledrimo-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  words AMOUNT [--scale western|indian]\n"
    "      Print the amount in words as it is written on a cheque.\n"
    "      AMOUNT is a non-negative decimal number with at most two decimals.\n"
    "\n"
    "Options:\n"
    "  -h, --help   Show this help.\n";

}  // namespace ledrimo::cli
