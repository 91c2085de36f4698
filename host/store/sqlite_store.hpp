#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ledrimo/result.hpp"
#include "ledrimo/store/key_value_store.hpp"

struct sqlite3;

namespace ledrimo::host {

// The program's durable key-value store: one SQLite row per key. Every write
// is committed to disk before set() returns, so what the user was told is
// saved survives the program being killed a moment later.
class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the database file. A file that is not a database, or
  // one whose pages are damaged, fails here with the reason.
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

 private:
  explicit SqliteStore(sqlite3* db) : db_(db) {}
  Status check() const;
  sqlite3* db_;
};

}  // namespace ledrimo::host
