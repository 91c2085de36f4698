// A small CSV reader of our own: the Debian CSV libraries either cannot give
// each record's line in the file or are native-only, and the core is built to
// WebAssembly as well.

#include "ledrimo/batch/csv_table.hpp"

#include <algorithm>
#include <optional>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kSaveAsUtf8 =
    "Save it from the spreadsheet as \"CSV UTF-8\" and import it again.";

// The bytes a line break at `pos` takes: CRLF, LF, or a lone CR; 0 for none.
size_t lineBreakAt(std::string_view text, size_t pos) {
  if (text[pos] == '\n') return 1;
  if (text[pos] != '\r') return 0;
  return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

// The line of the file a byte lies on, 1-based.
size_t lineAt(std::string_view text, size_t end) {
  size_t line = 1;
  for (size_t pos = 0; pos < end;) {
    const size_t lineBreak = lineBreakAt(text, pos);
    if (lineBreak == 0) {
      ++pos;
    } else {
      pos += lineBreak;
      ++line;
    }
  }
  return line;
}

std::optional<size_t> firstInvalidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Character character = decodeUtf8At(text, pos);
    if (!character.valid) return pos;
    pos += character.length;
  }
  return std::nullopt;
}

bool isUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

bool isBlankField(char c) { return c == ' ' || c == '\t'; }

std::string lineText(size_t line) { return "Line " + std::to_string(line); }

// Where the reader stands in the file.
struct Cursor {
  std::string_view text;
  char separator = ',';
  size_t pos = 0;
  size_t line = 1;

  bool atEnd() const { return pos >= text.size(); }
  void skipBlanks() {
    while (!atEnd() && isBlankField(text[pos])) ++pos;
  }
};

// A quoted field from just after its opening quote to just after its closing one.
Result<std::string> readQuotedField(Cursor& cursor) {
  const size_t openedOn = cursor.line;
  const std::string_view text = cursor.text;
  std::string field;
  for (;;) {
    if (cursor.atEnd()) {
      return Error{lineText(openedOn) +
                   ": a quoted field that starts on this line is never closed."};
    }
    if (text[cursor.pos] == '"') {
      if (cursor.pos + 1 < text.size() && text[cursor.pos + 1] == '"') {
        field += '"';
        cursor.pos += 2;
        continue;
      }
      ++cursor.pos;
      return field;
    }
    if (const size_t lineBreak = lineBreakAt(text, cursor.pos)) {
      field.append(text.substr(cursor.pos, lineBreak));
      cursor.pos += lineBreak;
      ++cursor.line;
      continue;
    }
    const size_t next = std::min(text.find_first_of("\"\r\n", cursor.pos), text.size());
    field.append(text.substr(cursor.pos, next - cursor.pos));
    cursor.pos = next;
  }
}

// One record's fields, up to and past its line break.
Result<std::vector<std::string>> readRecord(Cursor& cursor) {
  const std::string_view text = cursor.text;
  const char stops[] = {cursor.separator, '\r', '\n'};
  const std::string_view fieldEnds(stops, sizeof stops);
  std::vector<std::string> fields;
  for (;;) {
    // Blanks before an opening quote are the writer's spacing, not the field's.
    const size_t fieldStart = cursor.pos;
    cursor.skipBlanks();
    if (!cursor.atEnd() && text[cursor.pos] == '"') {
      ++cursor.pos;
      Result<std::string> quoted = readQuotedField(cursor);
      if (!quoted) return Error{quoted.error()};
      cursor.skipBlanks();
      if (!cursor.atEnd() && text[cursor.pos] != cursor.separator &&
          lineBreakAt(text, cursor.pos) == 0) {
        return Error{lineText(cursor.line) +
                     ": text follows a field's closing quote. A quote inside a quoted field is "
                     "written twice (\"\")."};
      }
      fields.push_back(std::move(quoted).value());
    } else {
      cursor.pos = fieldStart;
      const size_t end = std::min(text.find_first_of(fieldEnds, cursor.pos), text.size());
      fields.emplace_back(text.substr(cursor.pos, end - cursor.pos));
      cursor.pos = end;
    }
    if (cursor.atEnd()) return fields;
    if (text[cursor.pos] == cursor.separator) {
      ++cursor.pos;
      continue;
    }
    cursor.pos += lineBreakAt(text, cursor.pos);
    ++cursor.line;
    return fields;
  }
}

bool isBlankRecord(const std::vector<std::string>& fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string& field) { return isBlank(field); });
}

}  // namespace

char csvSeparatorCharacter(CsvSeparator separator) {
  return separator == CsvSeparator::Semicolon ? ';' : ',';
}

CsvSeparator detectCsvSeparator(std::string_view text) {
  size_t commas = 0;
  size_t semicolons = 0;
  bool quoted = false;
  bool inHeader = false;  // blank lines before the header do not end the search
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      quoted = !quoted;  // a doubled quote toggles twice
    } else if (!quoted && (c == '\n' || c == '\r')) {
      if (inHeader) break;
      continue;
    } else if (isBlankField(c)) {
      continue;
    } else if (!quoted && c == ',') {
      ++commas;
    } else if (!quoted && c == ';') {
      ++semicolons;
    }
    inHeader = true;
  }
  return semicolons > commas ? CsvSeparator::Semicolon : CsvSeparator::Comma;
}

Result<CsvTable> readCsvTable(std::string_view bytes) {
  if (isUtf16(bytes)) {
    return Error{"The file is UTF-16 text. " + std::string(kSaveAsUtf8)};
  }
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  if (const std::optional<size_t> invalid = firstInvalidUtf8(bytes)) {
    return Error{lineText(lineAt(bytes, *invalid)) +
                 " of the file holds characters that are not UTF-8 text. " +
                 std::string(kSaveAsUtf8)};
  }

  CsvTable table;
  table.separator = detectCsvSeparator(bytes);
  Cursor cursor{bytes, csvSeparatorCharacter(table.separator)};
  bool headerRead = false;
  while (!cursor.atEnd()) {
    CsvRow row;
    row.line = cursor.line;
    Result<std::vector<std::string>> fields = readRecord(cursor);
    if (!fields) return Error{fields.error()};
    row.fields = std::move(fields).value();
    if (isBlankRecord(row.fields)) continue;
    if (headerRead) {
      table.rows.push_back(std::move(row));
    } else {
      table.header = std::move(row);
      headerRead = true;
    }
  }
  if (!headerRead) return Error{"The file is empty."};
  return table;
}

}  // namespace ledrimo
