/*
 * Keeps plain entries in one map and register rows in another, keyed by row position. Loading the
 * rows first moves any legacy one-list register into rows and drops its key, then returns all rows
 * in the "[[position,record],...]" text. A change applies clear, then removals, then puts.
 */
#include "ledrimo/store/key_value_store.hpp"

namespace ledrimo {

std::optional<std::string> MemoryStore::get(std::string_view key) const {
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  return std::nullopt;
}

Status MemoryStore::set(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
  return Ok{};
}

std::optional<std::string> MemoryStore::loadRecordRows() {
  // Once the move succeeds, writeRecordRows drops the legacy key, so later loads skip this step.
  // An unreadable legacy list gives nothing, and the key stays stored as it was.
  if (const auto legacy = entries_.find(kLegacyRecordsKey); legacy != entries_.end()) {
    if (std::optional<std::vector<RecordRow>> moved = legacyRecordRows(legacy->second)) {
      RecordRowChange change;
      change.put = std::move(*moved);
      change.dropLegacyKey = true;
      (void)writeRecordRows(change);
    }
  }
  return recordRowsText(recordRows());
}

Status MemoryStore::writeRecordRows(const RecordRowChange& change) {
  // Removals come before puts, so one change can remove a position and put a new row at it.
  if (change.replaceAll) rows_.clear();
  for (const int64_t position : change.removed) rows_.erase(position);
  for (const RecordRow& row : change.put) rows_.insert_or_assign(row.position, row);
  if (change.dropLegacyKey) entries_.erase(std::string(kLegacyRecordsKey));
  return Ok{};
}

std::vector<RecordRow> MemoryStore::recordRows() const {
  std::vector<RecordRow> rows;
  rows.reserve(rows_.size());
  for (const auto& [position, row] : rows_) rows.push_back(row);
  return rows;
}

}  // namespace ledrimo
