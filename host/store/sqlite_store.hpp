#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/backup/backup_file.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/store/key_value_store.hpp"

struct sqlite3;

namespace ledrimo::host {

// The program's durable store: one SQLite row per key, and the register in a
// table of its own, one row per record. Every write is committed to disk
// before it returns, so what the user was told is saved survives the program
// being killed a moment later.
class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the database file. A file that is not a database, or
  // one whose pages are damaged, fails here with the reason. A register still
  // stored under its old single key is moved into rows here, in one
  // transaction; a text that is not a list stays under its key.
  static Result<std::unique_ptr<SqliteStore>> open(const std::string& path);

  // Renames a store file that cannot be opened (with its write-ahead log) to
  // "{path}.damaged-{date}", or with "-2", "-3"... added when that exists;
  // never replaces a file. Gives the new name.
  static Result<std::string> moveAside(const std::string& path, std::string_view date);
  ~SqliteStore() override;

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  [[nodiscard]] std::optional<std::string> get(std::string_view key) const override;
  Status set(std::string_view key, std::string_view value) override;

  // Every stored key with its text.
  Result<std::map<std::string, std::string>> all() const;

  // The register is read by the interface after its first draw, in pages.
  std::optional<std::string> loadRecordRows() override { return std::nullopt; }
  // Up to `limit` rows after `after` (from the first when nothing), in order.
  Result<std::vector<RecordRow>> recordRows(std::optional<int64_t> after, size_t limit) const;
  Result<RecordRowCounts> recordCounts(std::string_view today) const;
  std::optional<RecordRowCounts> storedRecordCounts(std::string_view today) const override;
  Status writeRecordRows(const RecordRowChange& change) override;

  // Every key and every register row, read in one transaction so that the
  // two agree.
  Result<BackupContent> contents();
  // Replaces every key and every register row with the given ones, in one
  // transaction: on failure the store is as it was.
  Status replaceContents(const BackupContent& content);

 private:
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  Status check() const;
  Status moveLegacyRecords();
  Status applyRecordRows(const RecordRowChange& change);
  // Runs `work` in one immediate transaction: committed when it succeeds,
  // rolled back otherwise.
  Status inTransaction(std::string_view what, const std::function<Status()>& work);
  sqlite3* db_;
};

}  // namespace ledrimo::host
