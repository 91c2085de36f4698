/*
 * Helpers shared by the command tests. runWith turns owned argument strings into the views run
 * needs and captures the status and both streams. fileBytes loads a written output file so it can
 * be compared byte for byte.
 */
#pragma once

// Runs ledrimo-cli in-process for the command tests.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.hpp"

namespace ledrimo::cli::cli_testing {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome runWith(const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = run(views, out, err);
  return {status, out.str(), err.str()};
}

// A file that cannot be opened gives an empty vector, since the iterators then read nothing.
inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ledrimo::cli::cli_testing
