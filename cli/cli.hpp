#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ledrimo::cli {

// Runs ledrimo-cli with its arguments (the program name left out), writing to
// out and err; returns the exit status: 0 done, 2 a usage error.
int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
