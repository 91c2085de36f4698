#include "printer_list.hpp"

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::host {

std::vector<std::string> parsePrinterList(std::string_view lpstatOutput) {
  const std::string text = toValidUtf8(lpstatOutput);
  std::vector<std::string> printers;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // A carriage return before the line feed is part of the line break, not
    // of the name; trimming would drop it anyway, but only as white space.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    line = trimWhitespace(line);
    if (!line.empty()) printers.emplace_back(line);
  }
  return printers;
}

}  // namespace ledrimo::host
