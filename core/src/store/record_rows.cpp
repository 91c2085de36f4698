/*
 * Converts between register records and stored rows. Each row keeps a record's exact text plus its
 * position, with id, status and date copied out as columns. A legacy register stored as one JSON
 * list is split into rows numbered by list order. Rows are written and read back as
 * "[[position,record],...]" without parsing the records. A RecordRowChange makes a round trip
 * through JSON text.
 */
#include "ledrimo/store/record_rows.hpp"

#include "json_members.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {
namespace {

std::string textMember(const Json& record, std::string_view key) {
  return std::string(detail::textOf(detail::member(record, key)));
}

// Columns are filled only from an object. Anything else keeps the text but gets empty id, status
// and date.
RecordRow rowFromParsed(int64_t position, std::string_view text, const Json& parsed) {
  RecordRow row;
  row.position = position;
  row.text = std::string(text);
  if (parsed.is_object()) {
    row.id = textMember(parsed, "id");
    row.status = textMember(parsed, "status");
    row.date = textMember(parsed, "date");
  }
  return row;
}

}  // namespace

RecordRow recordRowFor(int64_t position, std::string_view recordText) {
  // kUnread is a default (null) Json, so an unparsable record still becomes a row with empty
  // columns.
  static const Json kUnread;
  const StoredJson read = parseStoredJson(recordText);
  return rowFromParsed(position, recordText, read.value ? *read.value : kUnread);
}

std::optional<std::vector<RecordRow>> legacyRecordRows(std::string_view legacyText,
                                                       std::string* problem) {
  constexpr std::string_view kWhat = "the stored register";
  const auto fail = [problem](std::string why) -> std::optional<std::vector<RecordRow>> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  const std::optional<std::vector<ListElement>> elements = jsonListElements(legacyText);
  if (!elements) {
    // The list itself is one level more than any element.
    return fail(parseStoredJson(legacyText, kMaxStoredNesting + 1)
                    .problem(kWhat)
                    .value_or(std::string(kWhat) + " is not a list"));
  }
  std::vector<RecordRow> rows;
  rows.reserve(elements->size());
  for (size_t i = 0; i < elements->size(); ++i) {
    const ListElement& element = (*elements)[i];
    // The position is the list index, so the legacy order carries over, e.g. the third element
    // gets position 2.
    const auto position = static_cast<int64_t>(i);
    // An element too deep to parse safely is still moved, as it was stored.
    if (element.nesting >= kMaxStoredNesting) {
      rows.push_back(rowFromParsed(position, element.text, Json()));
      continue;
    }
    const StoredJson read = parseStoredJson(element.text);
    // One invalid element fails the whole move, so no partial set of rows is returned.
    if (!read.value) return fail(std::string(kWhat) + " is not valid JSON");
    rows.push_back(rowFromParsed(position, element.text, *read.value));
  }
  return rows;
}

std::string recordListText(const std::vector<RecordRow>& rows) {
  std::string text = "[";
  for (const RecordRow& row : rows) {
    if (text.size() > 1) text += ',';
    text += row.text;
  }
  return text + "]";
}

std::string recordRowsText(const std::vector<RecordRow>& rows) {
  size_t size = 2;
  // 24 characters per row covers the framing: up to 20 for an int64 position with its sign, plus
  // brackets and commas. A single reserve then holds the whole text.
  for (const RecordRow& row : rows) size += row.text.size() + 24;
  std::string text;
  text.reserve(size);
  text += '[';
  for (const RecordRow& row : rows) {
    if (text.size() > 1) text += ',';
    text += '[';
    text += std::to_string(row.position);
    text += ',';
    text += row.text;
    text += ']';
  }
  text += ']';
  return text;
}

// The inverse of recordRowsText: each pair yields its position and its record text, trimmed and
// left unparsed. Any malformed pair rejects the whole text.
std::optional<std::vector<RecordRowText>> parseRecordRowsText(std::string_view rowsText) {
  const std::optional<std::vector<ListElement>> pairs = jsonListElements(rowsText);
  if (!pairs) return std::nullopt;
  std::vector<RecordRowText> rows;
  rows.reserve(pairs->size());
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (const ListElement& pair : *pairs) {
    std::string_view text = pair.text;
    // "[", a whole number, ",", the record, "]".
    if (text.size() < 5 || text.front() != '[' || text.back() != ']') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    const size_t numberStart = at;
    if (at < text.size() && text[at] == '-') ++at;
    const size_t digitsStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // At most 18 digits keeps std::stoll inside int64 range, so it cannot throw; a lone "-" fails
    // because it has no digits.
    if (at == digitsStart || at - digitsStart > 18) return std::nullopt;
    const int64_t position = std::stoll(std::string(text.substr(numberStart, at - numberStart)));
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at >= text.size() || text[at] != ',') return std::nullopt;
    std::string_view record = text.substr(at + 1);
    while (!record.empty() && isSpace(record.front())) record.remove_prefix(1);
    while (!record.empty() && isSpace(record.back())) record.remove_suffix(1);
    // A pair such as "[3, ]" has no record and rejects the whole text.
    if (record.empty()) return std::nullopt;
    rows.push_back(RecordRowText{position, record});
  }
  return rows;
}

namespace {

Json rowsJson(const std::vector<RecordRow>& rows) {
  Json list = Json::array();
  for (const RecordRow& row : rows) {
    list.push_back(Json{{"position", row.position},
                        {"id", row.id},
                        {"status", row.status},
                        {"date", row.date},
                        {"text", row.text}});
  }
  return list;
}

}  // namespace

std::string recordRowsJson(const std::vector<RecordRow>& rows) {
  // The replace handler substitutes invalid UTF-8 in the texts instead of throwing.
  return rowsJson(rows).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string recordRowChangeText(const RecordRowChange& change) {
  const Json text{{"put", rowsJson(change.put)},
                  {"removed", change.removed},
                  {"replaceAll", change.replaceAll},
                  {"dropLegacyKey", change.dropLegacyKey}};
  return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RecordRowChange> parseRecordRowChange(std::string_view text) {
  // A depth of 8 covers the change's shape: object, put list, row object, values. The record texts
  // are strings there, so their own nesting does not count.
  const StoredJson read = parseStoredJson(text, 8);
  if (!read.value || !read.value->is_object()) return std::nullopt;
  const Json& parsed = *read.value;
  RecordRowChange change;
  // A missing or non-boolean flag reads as false.
  change.replaceAll = detail::flagOf(detail::member(parsed, "replaceAll")).value_or(false);
  change.dropLegacyKey = detail::flagOf(detail::member(parsed, "dropLegacyKey")).value_or(false);
  if (const Json* put = detail::member(parsed, "put")) {
    if (!put->is_array()) return std::nullopt;
    for (const Json& row : *put) {
      if (!row.is_object()) return std::nullopt;
      const Json* position = detail::member(row, "position");
      const Json* record = detail::member(row, "text");
      // Position must be an integer and text a string. Id, status and date are optional and read
      // as empty when absent.
      if (position == nullptr || !position->is_number_integer() || record == nullptr ||
          !record->is_string()) {
        return std::nullopt;
      }
      RecordRow stored;
      stored.position = position->get<int64_t>();
      stored.id = textMember(row, "id");
      stored.status = textMember(row, "status");
      stored.date = textMember(row, "date");
      stored.text = record->get<std::string>();
      change.put.push_back(std::move(stored));
    }
  }
  if (const Json* removed = detail::member(parsed, "removed")) {
    if (!removed->is_array()) return std::nullopt;
    for (const Json& position : *removed) {
      // One non-integer position rejects the whole change.
      if (!position.is_number_integer()) return std::nullopt;
      change.removed.push_back(position.get<int64_t>());
    }
  }
  return change;
}

}  // namespace ledrimo
