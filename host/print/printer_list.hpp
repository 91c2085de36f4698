#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ledrimo::host {

// The destination names in the output of `lpstat -e`, in the order printed:
// one per line, trimmed, blank lines dropped, invalid UTF-8 replaced.
std::vector<std::string> parsePrinterList(std::string_view lpstatOutput);

}  // namespace ledrimo::host
