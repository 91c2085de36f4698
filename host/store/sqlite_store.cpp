/*
 * Keeps the program's key-value texts and its cheque register in one SQLite file, opened in WAL
 * mode with FULL synchronous commits. open() builds the schema, checks every page and entry, then
 * moves a register still held under the legacy key into the records table. Register writes go
 * through applyRecordRows(), which runs no transaction of its own; writeRecordRows(),
 * moveLegacyRecords() and replaceContents() wrap it in inTransaction(), so each change lands whole
 * or not at all. recordCounts() answers the register's counts from the status and date index in
 * SQL. moveAside() renames a damaged file and its log so a new store can start at the same path.
 */
#include "store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo::host {
namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, and every caller below tests get() for null before binding
  // or stepping; that test is how a bad statement turns into an error.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  // SQLite treats finalizing a null statement as a no-op, so a failed prepare needs no special
  // case here.
  ~Statement() { sqlite3_finalize(stmt_); }
  // Copies are deleted because two owners would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  void bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the step runs. The
    // explicit length keeps embedded NULs and needs no terminator, which a string_view does not
    // promise.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
  int64_t columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }
  // Steps a statement that returns no rows, ready to run again with new values.
  bool run() {
    // Any result other than SQLITE_DONE counts as failure, SQLITE_ROW included, since this is only
    // for statements that return no rows.
    const bool done = sqlite3_step(stmt_) == SQLITE_DONE;
    // Reset, then clear the bindings, so the next pass of a loop starts a fresh step with no value
    // left over from this one.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return done;
  }
  std::string columnText(int index) const {
    // SQLite returns null for a SQL NULL, which becomes an empty string. The length is read after
    // the text, so it counts the UTF-8 bytes just produced and keeps any embedded NULs.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index)))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Fails with EEXIST rather than replace the target.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  // With RENAME_NOREPLACE the rename is atomic and fails with EEXIST when the target exists.
  // Callers read errno after a false return.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL is taken to mean the file system lacks the flag. Any other errno, EEXIST included, goes
  // back to the caller unchanged.
  if (errno != EINVAL) return false;
  // A file system without the flag: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// The message is the connection's most recent error, so call this right after the failing call,
// before any other call replaces it.
Error sqliteError(sqlite3* db, std::string_view what) {
  return Error{std::string(what) + ": " + sqlite3_errmsg(db)};
}

// Whether the row's date is a real calendar date written YYYY-MM-DD.
constexpr const char* kRealDate =
    "(date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"
    " AND substr(date, 6, 2) BETWEEN '01' AND '12'"
    " AND substr(date, 9, 2) BETWEEN '01' AND CASE substr(date, 6, 2)"
    "   WHEN '02' THEN CASE WHEN CAST(substr(date, 1, 4) AS INTEGER) % 400 = 0"
    "     OR (CAST(substr(date, 1, 4) AS INTEGER) % 4 = 0"
    "         AND CAST(substr(date, 1, 4) AS INTEGER) % 100 <> 0) THEN '29' ELSE '28' END"
    "   WHEN '04' THEN '30' WHEN '06' THEN '30' WHEN '09' THEN '30' WHEN '11' THEN '30'"
    "   ELSE '31' END)";

}  // namespace

Result<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::string& path) {
  sqlite3* db = nullptr;
  // FULLMUTEX serializes use of this one connection across threads. CREATE makes a missing file
  // but not a missing folder, so a path under an absent directory fails here.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite can return a handle even when the open fails; its message is read first and the
    // handle is then closed.
    Error error = sqliteError(db, "Cannot open the data store " + path);
    sqlite3_close(db);
    return error;
  }
  // From here the unique_ptr owns the handle, so each early return below closes it through the
  // destructor.
  std::unique_ptr<SqliteStore> store(new SqliteStore(db));
  // WAL with FULL synchronous commits: each commit is on disk when it returns.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS entries ("
      "  key TEXT PRIMARY KEY NOT NULL,"
      "  value TEXT NOT NULL"
      ") WITHOUT ROWID;"
      // The register, one row per record, in the order of `position`.
      "CREATE TABLE IF NOT EXISTS records ("
      "  position INTEGER PRIMARY KEY,"
      "  id TEXT NOT NULL,"
      "  status TEXT NOT NULL,"
      "  date TEXT NOT NULL,"
      "  record TEXT NOT NULL"
      ");"
      // The counts the first draw waits for are read from this index alone.
      "CREATE INDEX IF NOT EXISTS records_by_status_date ON records (status, date);";
  // Set before the setup script, so that script too waits up to 5000 ms for a lock held by another
  // connection instead of failing at once with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  // Every CREATE uses IF NOT EXISTS, so running the script on each open leaves an existing store's
  // tables and index as they are.
  if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteError(db, "Cannot read the data store " + path);
  }
  // SQLite reads pages only when asked, so a damaged file would otherwise
  // open fine and fail later, one key at a time.
  if (Status checked = store->check(); !checked) {
    // The message names the path, which callers and the damaged-file test rely on to tell the user
    // which file to move aside.
    return Error{"The data store " + path + " is damaged: " + checked.error()};
  }
  // A failed move leaves the old key in place; the interface then writes the
  // whole register into rows with its first change.
  if (Status moved = store->moveLegacyRecords(); !moved) {
    // Only logged: the store still opens, and the register stays readable under its old key.
    std::fprintf(stderr, "ledrimo: moving the register into rows failed: %s\n",
                 moved.error().c_str());
  }
  return store;
}

Status SqliteStore::check() const {
  // quick_check returns one row per problem found, or a single "ok" row when it finds none. The
  // rows are joined with "; ".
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
  // Leaving the loop on anything but SQLITE_DONE means the scan itself failed partway.
  if (step != SQLITE_DONE) return Error{sqlite3_errmsg(db_)};
  if (!problems.empty()) return Error{problems};
  // Reading every entry as well makes a damaged value fail the open now, not the first time its
  // key is read.
  if (Result<std::map<std::string, std::string>> entries = all(); !entries) {
    return Error{entries.error()};
  }
  return Ok{};
}

Result<std::string> SqliteStore::moveAside(const std::string& path, std::string_view date) {
  // For path P and date D the names tried are "P.damaged-D", then "P.damaged-D-2" up to
  // "P.damaged-D-999".
  const std::string base = path + ".damaged-" + std::string(date);
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (!renameWithoutReplacing(path, aside)) {
      // EEXIST means the name is taken by an earlier copy, so the next suffix is tried; no
      // existing copy is ever replaced.
      if (errno == EEXIST) continue;
      return Error{"Cannot move " + path + " to " + aside + ": " + std::strerror(errno)};
    }
    // The write-ahead log belongs to the damaged file (a fresh store must not
    // replay it); it goes along under the name SQLite looks for beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string from = path + suffix;
      const std::string to = aside + suffix;
      // ENOENT means that side file does not exist. Otherwise a side file that could not follow is
      // deleted, so a new store at the same path never replays it.
      if (!renameWithoutReplacing(from, to) && errno != ENOENT) {
        ::unlink(from.c_str());
      }
    }
    return aside;
  }
  // Reached only after all 999 names are taken.
  return Error{"Cannot move " + path + " aside: too many damaged copies named " + base};
}

// Each Statement in this file is a local that finalizes before its method returns, so none is left
// open when the connection closes.
SqliteStore::~SqliteStore() { sqlite3_close(db_); }

std::optional<std::string> SqliteStore::get(std::string_view key) const {
  Statement stmt(db_, "SELECT value FROM entries WHERE key = ?1");
  if (!stmt.get()) return std::nullopt;
  stmt.bindText(1, key);
  // Any outcome other than a row, an error included, reads as an absent key.
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return stmt.columnText(0);
}

Status SqliteStore::set(std::string_view key, std::string_view value) {
  // The upsert keeps one row per key; excluded.value is the value this statement tried to insert.
  Statement stmt(db_,
                 "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  if (!stmt.get()) return sqliteError(db_, "Cannot save " + std::string(key));
  stmt.bindText(1, key);
  stmt.bindText(2, value);
  // No explicit transaction: the step autocommits, and with synchronous=FULL it returns only once
  // the commit is on disk.
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
    return sqliteError(db_, "Cannot save " + std::string(key));
  }
  return Ok{};
}

Status SqliteStore::inTransaction(std::string_view what, const std::function<Status()>& work) {
  // IMMEDIATE takes the write lock at once, so a store locked elsewhere fails here, after the busy
  // timeout, rather than partway through work.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteError(db_, std::string(what));
  }
  Status done = work();
  // Commit only when work succeeded. A failed commit becomes the returned error and is rolled back
  // like any other failure.
  if (done && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    done = sqliteError(db_, std::string(what));
  }
  // A rollback on either kind of failure discards every write work made, leaving the store as it
  // was before BEGIN.
  if (!done) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return done;
}

Status SqliteStore::moveLegacyRecords() {
  const std::optional<std::string> legacy = get(kLegacyRecordsKey);
  // No legacy key means nothing to move, which is every open after a move has succeeded.
  if (!legacy) return Ok{};
  // Text that is not a list stays where it is; the interface says why.
  std::optional<std::vector<RecordRow>> rows = legacyRecordRows(*legacy);
  // Text that does not parse as a list stays under its key untouched, and the open still succeeds.
  if (!rows) return Ok{};
  return inTransaction("Cannot move the register into rows", [&]() -> Status {
    // Rows already there (written by a newer run) stay first.
    Statement last(db_, "SELECT max(position) FROM records");
    // max() over an empty table still yields one row, holding NULL; that is why the column's type
    // is checked next.
    if (!last.get() || sqlite3_step(last.get()) != SQLITE_ROW)
      return sqliteError(db_, "Cannot read the register");
    const int64_t offset =
        sqlite3_column_type(last.get(), 0) == SQLITE_NULL ? 0 : last.columnInt(0) + 1;
    RecordRowChange change;
    change.put = std::move(*rows);
    for (RecordRow& row : change.put) row.position += offset;
    // The key is deleted in the same transaction that inserts the rows. A kill leaves either the
    // key or the rows, never both, and a later open finds no key and moves nothing twice.
    change.dropLegacyKey = true;
    return applyRecordRows(change);
  });
}

Status SqliteStore::writeRecordRows(const RecordRowChange& change) {
  // applyRecordRows() opens no transaction itself, so this wrapper is what makes a change all or
  // nothing.
  return inTransaction("Cannot save the register", [&] { return applyRecordRows(change); });
}

Status SqliteStore::applyRecordRows(const RecordRowChange& change) {
  // The lambda reads the error message when it is called, right after the failing step.
  const auto failed = [this] { return sqliteError(db_, "Cannot save the register"); };
  // Steps run in a fixed order: clear all, then removals, then puts, then drop the legacy key. A
  // position both removed and put therefore ends up holding the put row.
  if (change.replaceAll &&
      sqlite3_exec(db_, "DELETE FROM records", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed();
  }
  if (!change.removed.empty()) {
    Statement remove(db_, "DELETE FROM records WHERE position = ?1");
    if (!remove.get()) return failed();
    for (const int64_t position : change.removed) {
      remove.bindInt(1, position);
      // The one prepared statement is reused for each position, because run() resets it. Removing
      // a position that has no row still finishes with DONE and is not an error.
      if (!remove.run()) return failed();
    }
  }
  if (!change.put.empty()) {
    // OR REPLACE lets a put at an existing position overwrite that row in place.
    Statement put(db_,
                  "INSERT OR REPLACE INTO records (position, id, status, date, record) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!put.get()) return failed();
    for (const RecordRow& row : change.put) {
      put.bindInt(1, row.position);
      put.bindText(2, row.id);
      put.bindText(3, row.status);
      put.bindText(4, row.date);
      put.bindText(5, row.text);
      if (!put.run()) return failed();
    }
  }
  if (change.dropLegacyKey) {
    Statement drop(db_, "DELETE FROM entries WHERE key = ?1");
    if (!drop.get()) return failed();
    drop.bindText(1, kLegacyRecordsKey);
    if (!drop.run()) return failed();
  }
  return Ok{};
}

Result<std::vector<RecordRow>> SqliteStore::recordRows(std::optional<int64_t> after,
                                                       size_t limit) const {
  // Both texts use ?2 for the limit, so the limit always binds at index 2 whether or not ?1 is
  // present.
  Statement stmt(db_, after ? "SELECT position, id, status, date, record FROM records "
                              "WHERE position > ?1 ORDER BY position LIMIT ?2"
                            : "SELECT position, id, status, date, record FROM records "
                              "ORDER BY position LIMIT ?2");
  if (!stmt.get()) return sqliteError(db_, "Cannot read the register");
  if (after) stmt.bindInt(1, *after);
  // contents() passes INT64_MAX here to read every row.
  stmt.bindInt(2, static_cast<int64_t>(limit));
  std::vector<RecordRow> rows;
  int step;
  while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    rows.push_back(RecordRow{stmt.columnInt(0), stmt.columnText(1), stmt.columnText(2),
                             stmt.columnText(3), stmt.columnText(4)});
  }
  if (step != SQLITE_DONE) return sqliteError(db_, "Cannot read the register");
  return rows;
}

Result<RecordRowCounts> SqliteStore::recordCounts(std::string_view today) const {
  // Texts compare bytewise, as the register's rules compare dates. Each
  // count is a range of the status and date index, not a pass over every
  // record's text; a date is never NULL, so due and post-dated make up saved.
  // A printed cheque with a real YYYY-MM-DD date is stale when its date is
  // before the first payable one; other dates are few (typed by hand, or
  // damaged) and are read by the register's own rule below.
  const std::string countsSql =
      std::string(
          "SELECT (SELECT count(*) FROM records),"
          "  (SELECT count(*) FROM records WHERE status = 'saved' AND date <= ?1),"
          "  (SELECT count(*) FROM records WHERE status = 'saved' AND date > ?1),"
          "  (SELECT count(*) FROM records WHERE status = 'printed'),"
          "  (SELECT count(*) FROM records WHERE status = 'printed' AND date < ?2 AND ") +
      kRealDate + "), (SELECT count(*) FROM records WHERE status = 'spoiled')";
  // One statement computes all six counts in a single step. Each is a scalar subquery, so exactly
  // one row comes back.
  Statement stmt(db_, countsSql.c_str());
  if (!stmt.get()) return sqliteError(db_, "Cannot count the register");
  stmt.bindText(1, today);
  const std::optional<std::string> firstPayable = staleBefore(today);
  // With no first payable date, ?2 stays NULL. Then date < NULL is never true, and column 4 counts
  // 0.
  if (firstPayable) stmt.bindText(2, *firstPayable);  // else NULL: nothing is stale
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return sqliteError(db_, "Cannot count the register");
  const auto count = [&stmt](int column) { return static_cast<size_t>(stmt.columnInt(column)); };
  RecordRowCounts counts;
  counts.total = count(0);
  counts.due = count(1);
  counts.postdated = count(2);
  counts.printed = count(3);
  // Every saved row falls in exactly one of date <= today and date > today, because date is NOT
  // NULL.
  counts.saved = counts.due + counts.postdated;
  counts.stale = count(4);
  counts.spoiled = count(5);

  const std::string oddSql =
      std::string("SELECT date FROM records WHERE status = 'printed' AND NOT ") + kRealDate;
  Statement odd(db_, oddSql.c_str());
  if (!odd.get()) return sqliteError(db_, "Cannot count the register");
  int step;
  while ((step = sqlite3_step(odd.get())) == SQLITE_ROW) {
    // Each odd date goes through the register's own isStale rule, and its result adds to the SQL
    // count.
    if (isStale(RecordStatus::Printed, odd.columnText(0), today)) ++counts.stale;
  }
  if (step != SQLITE_DONE) return sqliteError(db_, "Cannot count the register");
  return counts;
}

std::optional<RecordRowCounts> SqliteStore::storedRecordCounts(std::string_view today) const {
  Result<RecordRowCounts> counts = recordCounts(today);
  // The error text is dropped; callers of this form see only whether the counts are there.
  if (!counts) return std::nullopt;
  return counts.value();
}

Result<BackupContent> SqliteStore::contents() {
  // A plain BEGIN is deferred, so the read transaction starts at the first SELECT. In WAL mode
  // both reads then see one snapshot, even while another connection writes.
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqliteError(db_, "Cannot read the data store");
  }
  Result<std::map<std::string, std::string>> entries = all();
  // INT64_MAX as the limit reads every row.
  Result<std::vector<RecordRow>> rows = recordRows(std::nullopt, static_cast<size_t>(INT64_MAX));
  // COMMIT here only ends the read transaction. The results are checked after it, so the
  // transaction is never left open.
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (!entries) return Error{entries.error()};
  if (!rows) return Error{rows.error()};
  BackupContent content;
  content.entries.insert(entries.value().begin(), entries.value().end());
  content.rows = std::move(rows).value();
  return content;
}

Status SqliteStore::replaceContents(const BackupContent& content) {
  // Both tables are emptied and refilled inside one transaction, so a failure at any insert
  // restores the old keys and rows.
  return inTransaction("Cannot replace the stored data", [&]() -> Status {
    if (sqlite3_exec(db_, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return sqliteError(db_, "Cannot replace the stored data");
    }
    Statement put(db_, "INSERT INTO entries (key, value) VALUES (?1, ?2)");
    if (!put.get()) return sqliteError(db_, "Cannot replace the stored data");
    for (const auto& [key, value] : content.entries) {
      put.bindText(1, key);
      put.bindText(2, value);
      if (!put.run()) return sqliteError(db_, "Cannot replace the stored data");
    }
    RecordRowChange change;
    // replaceAll deletes every record row before the given rows are put.
    change.replaceAll = true;
    change.put = content.rows;
    return applyRecordRows(change);
  });
}

// The map keeps entries ordered by key, and it is what check() uses to read every entry.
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
