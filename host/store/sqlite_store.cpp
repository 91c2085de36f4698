#include "store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ledrimo::host {
namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  void bindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  std::string columnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index)))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Fails with EEXIST rather than replace the target.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without the flag: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

Error sqliteError(sqlite3* db, std::string_view what) {
  return Error{std::string(what) + ": " + sqlite3_errmsg(db)};
}

}  // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    Error error = sqliteError(db, "Cannot open the data store " + path);
    sqlite3_close(db);
    return error;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(db));
  // WAL with FULL synchronous commits: each commit is on disk when it returns.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS entries ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  value TEXT NOT NULL"
      ") WITHOUT ROWID;";
  sqlite3_busy_timeout(db, 5000);
  if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteError(db, "Cannot read the data store " + path);
  }
  // SQLite reads pages only when asked, so a damaged file would otherwise
  // open fine and fail later, one key at a time.
  if (Status checked = store->check(); !checked) {
    return Error{"The data store " + path + " is damaged: " + checked.error()};
  }
  return store;
}

Status SqliteStore::check() const {
  Statement stmt(db_, "PRAGMA quick_check");
  if (!stmt.get()) return Error{sqlite3_errmsg(db_)};
  std::string problems;
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::string line = stmt.columnText(0);
    if (line == "ok") continue;
    if (!problems.empty()) problems += "; ";
    problems += line;
  }
  if (step != SQLITE_DONE) return Error{sqlite3_errmsg(db_)};
  if (!problems.empty()) return Error{problems};
  if (Result<std::map<std::string, std::string>> entries = all(); !entries) {
    return Error{entries.error()};
  }
  return Ok{};
}

Result<std::string> SqliteStore::moveAside(const std::string& path, std::string_view date) {
  const std::string base = path + ".damaged-" + std::string(date);
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (!renameWithoutReplacing(path, aside)) {
      if (errno == EEXIST) continue;
      return Error{"Cannot move " + path + " to " + aside + ": " + std::strerror(errno)};
    }
    // The write-ahead log belongs to the damaged file (a fresh store must not
    // replay it); it goes along under the name SQLite looks for beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string from = path + suffix;
      const std::string to = aside + suffix;
      if (!renameWithoutReplacing(from, to) && errno != ENOENT) {
        ::unlink(from.c_str());
      }
    }
    return aside;
  }
  return Error{"Cannot move " + path + " aside: too many damaged copies named " + base};
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

std::optional<std::string> SqliteStore::get(std::string_view key) const {
  Statement stmt(db_, "SELECT value FROM entries WHERE key = ?1");
  if (!stmt.get()) return std::nullopt;
  stmt.bindText(1, key);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return stmt.columnText(0);
}

Status SqliteStore::set(std::string_view key, std::string_view value) {
  Statement stmt(db_,
                 "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  if (!stmt.get()) return sqliteError(db_, "Cannot save " + std::string(key));
  stmt.bindText(1, key);
  stmt.bindText(2, value);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
    return sqliteError(db_, "Cannot save " + std::string(key));
  }
  return Ok{};
}

Result<std::map<std::string, std::string>> SqliteStore::all() const {
  Statement stmt(db_, "SELECT key, value FROM entries");
  if (!stmt.get()) return sqliteError(db_, "Cannot read the data store");
  std::map<std::string, std::string> entries;
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    entries.emplace(stmt.columnText(0), stmt.columnText(1));
  }
  if (step != SQLITE_DONE) return sqliteError(db_, "Cannot read the data store");
  return entries;
}

}  // namespace ledrimo::host
