/*
 * Passes every argument after the program name to run, with the standard streams, and exits with
 * its status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "cli.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return ledrimo::cli::run(args, std::cout, std::cerr);
}
