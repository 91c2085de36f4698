#pragma once

#include <string>
#include <string_view>

// The CSV exports quote the way spreadsheets read back: a field in double
// quotes, each quote inside doubled.
namespace ledrimo::detail {

inline void appendQuotedCsv(std::string& line, std::string_view text) {
  line += '"';
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
    line.append(text.substr(0, quote + 1));
    line += '"';
    text.remove_prefix(quote + 1);
  }
  line.append(text);
  line += '"';
}

// A field of the program's own texts (ids, dates, cheque numbers) that stored
// data may still fill with anything: quoted only when it holds a separator, a
// quote or a line break, which would otherwise split or shift the row.
inline void appendCsvField(std::string& line, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(text);
  } else {
    appendQuotedCsv(line, text);
  }
}

}  // namespace ledrimo::detail
