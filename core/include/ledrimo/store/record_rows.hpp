#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledrimo {

// The key under which the whole register used to be stored as one JSON list;
// still the form the register is exchanged in.
inline constexpr std::string_view kLegacyRecordsKey = "cheque_desktop_records";

// One register record as a store keeps it: a row of its own, so that saving
// one cheque writes one row, whatever the register's size. The register runs
// from the smallest position to the largest; new records take a position
// before the first. Beside the record's JSON text, the row holds the members
// a store counts by (the due badge is counted before the rows are read).
struct RecordRow {
  int64_t position = 0;
  std::string id;      // empty when the record has no text id
  std::string status;  // as stored; empty when not a text
  std::string date;    // as stored; empty when not a text
  std::string text;    // the record's JSON

  bool operator==(const RecordRow&) const = default;
};

// What one operation changes, applied by the store in one transaction.
// `replaceAll` first removes every row (the register is written whole, as
// after a failed write); `dropLegacyKey` removes the register's old single
// key in the same transaction.
struct RecordRowChange {
  std::vector<RecordRow> put;
  std::vector<int64_t> removed;
  bool replaceAll = false;
  bool dropLegacyKey = false;
};

// A store's counts over its rows on a day, by the register's rules: due is
// status "saved" dated today or earlier (dates compare as texts), post-dated
// is "saved" dated later; stale is "printed" and stale on the day
// (`isStale`), spoiled is "spoiled".
struct RecordRowCounts {
  size_t due = 0;
  size_t postdated = 0;
  size_t printed = 0;
  size_t saved = 0;
  size_t total = 0;
  size_t stale = 0;
  size_t spoiled = 0;
};

// The columns of a row for one record's JSON text (an element of any kind;
// what is not a text reads as empty).
RecordRow recordRowFor(int64_t position, std::string_view recordText);

// The rows of a register stored under the old single key, element i at
// position i, each element's text exactly as stored. Nothing when the text
// is not a JSON list; the reason goes to `problem`.
std::optional<std::vector<RecordRow>> legacyRecordRows(std::string_view legacyText,
                                                       std::string* problem = nullptr);

// The register as its single-key text: the rows' records in order, as one
// JSON list.
std::string recordListText(const std::vector<RecordRow>& rows);

// Rows as the JSON text the interface loads them from: a list of
// [position, record] pairs, record texts as stored.
std::string recordRowsText(const std::vector<RecordRow>& rows);

// The [position, record] pairs of such a text, the records' texts as they
// stand; nothing when the text is not a list of such pairs.
struct RecordRowText {
  int64_t position;
  std::string_view text;
};
std::optional<std::vector<RecordRowText>> parseRecordRowsText(std::string_view rowsText);

// Rows as JSON: [{position, id, status, date, text}…].
std::string recordRowsJson(const std::vector<RecordRow>& rows);

// The change as JSON: {"put":[{position,id,status,date,text}…],"removed":[…],
// "replaceAll":bool,"dropLegacyKey":bool}; and back (nothing for text of
// another shape).
std::string recordRowChangeText(const RecordRowChange& change);
std::optional<RecordRowChange> parseRecordRowChange(std::string_view text);

}  // namespace ledrimo
