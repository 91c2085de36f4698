#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ledrimo::cli {

// `words AMOUNT [--scale western|indian]`: prints the amount in words.
int runWords(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
