#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/result.hpp"

// Reading the payment lists that accounting programs and spreadsheets export
// as CSV: UTF-8 with or without a byte-order mark, comma or semicolon
// separated, fields in double quotes with doubled quotes and line breaks
// inside, CRLF or LF line ends.
namespace ledrimo {

enum class CsvSeparator { Comma, Semicolon };

// ',' or ';'.
char csvSeparatorCharacter(CsvSeparator separator);

// One record of the file: its fields as written (quotes taken off, doubled
// quotes made single, nothing else changed) and the line of the file it
// starts on, 1-based, the header being line 1 of a file that starts with it.
struct CsvRow {
  std::size_t line = 0;
  std::vector<std::string> fields;

  bool operator==(const CsvRow&) const = default;
};

// A whole file: the header (its first record) and the records after it.
// Records whose fields are all empty (blank lines, a line of separators
// only) hold no payment and are not kept.
struct CsvTable {
  CsvSeparator separator = CsvSeparator::Comma;
  CsvRow header;
  std::vector<CsvRow> rows;
};

// The separator the header line uses: a semicolon when it holds more
// semicolons than commas outside quotes, otherwise a comma.
CsvSeparator detectCsvSeparator(std::string_view text);

// Reads the file's bytes. Refused, with a text for the user: text that is not
// UTF-8 (it is never mended, so no name is changed behind the user's back),
// UTF-16 text, an empty file, a quoted field that is never closed, and text
// after a field's closing quote.
Result<CsvTable> readCsvTable(std::string_view bytes);

}  // namespace ledrimo
