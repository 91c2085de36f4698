/*
 * Tests SqliteStore on real files, in a fresh temporary directory for each test. It covers texts
 * kept across reopening, durability after SIGKILL, rejection of damaged files and moving them
 * aside, the legacy-key move (kills partway included), all-or-nothing row changes, and SQL counts
 * checked day by day against the register's own countRecords. Several tests fork a child that
 * opens the store and is killed, then reopen the file in the parent. writeLegacyStore and readRaw
 * use the SQLite C API directly, so they skip the move that open() performs. handleStoreMessage is
 * driven with JSON to check the channel's answers and its refusals.
 */
#include "store/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ledrimo/register/cheque_record.hpp"
#include "store/store_channel.hpp"

namespace ledrimo::host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SqliteStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. TearDown
    // deletes the whole directory.
    char pattern[] = "/tmp/ledrimo-store-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // On failure this records a non-fatal failure and returns nullptr; tests that would go on to
  // dereference it assert against nullptr first.
  std::unique_ptr<SqliteStore> open() {
    auto store = SqliteStore::open((dir_ / "store.sqlite3").string());
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
  }

  fs::path dir_;
};

TEST_F(SqliteStoreTest, KeepsTextsExactlyAcrossReopening) {
  // Quotes, backslashes and non-ASCII letters check that the text comes back byte for byte.
  const std::string templates = R"([{"id":"custom-1","name":"Ånäs \"Traders\"","width":180}])";
  {
    auto store = open();
    EXPECT_EQ(std::nullopt, store->get("cheque_desktop_templates"));
    ASSERT_TRUE(store->set("cheque_desktop_templates", "[]").ok());
    // The second set overwrites the first rather than adding a row.
    ASSERT_TRUE(store->set("cheque_desktop_templates", templates).ok());
    ASSERT_TRUE(store->set("cheque_desktop_active_template", "").ok());
  }
  auto store = open();
  EXPECT_EQ(templates, store->get("cheque_desktop_templates"));
  // An empty value is stored as a value, distinct from a missing key.
  EXPECT_EQ("", store->get("cheque_desktop_active_template"));
  const auto all = store->all();
  ASSERT_TRUE(all.ok());
  // Two keys: the overwrite added no row, and the empty value counts as a key.
  EXPECT_EQ(2u, all.value().size());
}

// A write that set() acknowledged survives the process being killed at once.
TEST_F(SqliteStoreTest, AcknowledgedWriteSurvivesSigkill) {
  // The child writes through set() and then kills itself, so no destructor or close runs after the
  // acknowledgement.
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    auto store = SqliteStore::open((dir_ / "store.sqlite3").string());
    if (!store.ok() || !store.value()->set("cheque_desktop_payees", R"(["Alpha Stores"])").ok()) {
      // A setup failure exits normally with code 3, so the parent's WIFSIGNALED check fails
      // instead of passing by accident.
      _exit(3);
    }
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status));
  // A fresh open in the parent must find the value the killed child committed.
  EXPECT_EQ(R"(["Alpha Stores"])", open()->get("cheque_desktop_payees"));
}

TEST_F(SqliteStoreTest, ReportsAFolderThatCannotHoldTheFile) {
  // The missing folder makes the open fail, because CREATE makes files, not directories.
  const auto store = SqliteStore::open((dir_ / "missing" / "store.sqlite3").string());
  ASSERT_FALSE(store.ok());
  EXPECT_NE(std::string::npos, store.error().find("Cannot open the data store"));
}

TEST_F(SqliteStoreTest, DamagedFileFailsAtOpenAndCanBeMovedAsideForAFreshStart) {
  const std::string path = (dir_ / "store.sqlite3").string();
  const auto writeBytes = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  };
  // A real store with enough rows to span many pages, cut in half.
  {
    auto store = open();
    // 200 values of 1000 bytes give a file well over 100000 bytes, spread over many pages, so
    // cutting it in half cuts pages apart.
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(
          store->set("key-" + std::to_string(i), std::string(1000, static_cast<char>('a' + i % 26)))
              .ok());
    }
  }
  std::string whole;
  {
    std::ifstream in(path, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 100000u);
  std::string random(8192, '\0');
  // The bytes follow a fixed formula, so every run writes the same content.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"random bytes", random},
      {"truncated store", whole.substr(0, whole.size() / 2)},
      {"text file", "cheque_desktop_records=[]\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty directory, so no log or copy from the previous row is present.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    writeBytes(row.bytes);
    const auto damaged = SqliteStore::open(path);
    ASSERT_FALSE(damaged.ok());
    EXPECT_NE(std::string::npos, damaged.error().find("data store " + path)) << damaged.error();

    const auto aside = SqliteStore::moveAside(path, "2026-12-15");
    ASSERT_TRUE(aside.ok()) << aside.error();
    // The first move takes the name without a numeric suffix.
    EXPECT_EQ(path + ".damaged-2026-12-15", aside.value());
    std::ifstream kept(aside.value(), std::ios::binary);
    // The moved copy keeps the damaged bytes unchanged.
    EXPECT_EQ(row.bytes, std::string(std::istreambuf_iterator<char>(kept), {}));
    auto fresh = open();
    ASSERT_NE(nullptr, fresh);
    // The new store at the same path is empty, so nothing of the damaged file or its log carried
    // over.
    EXPECT_EQ(0u, fresh->all().value().size());
  }
}

TEST_F(SqliteStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  const std::string path = (dir_ / "store.sqlite3").string();
  for (const char* content : {"first", "second", "third"}) {
    std::ofstream(path) << content;
    std::ofstream(path + "-wal") << content << " log";
    // Each pass writes a new file and log at the same path, so the second and third moves must
    // take the -2 and -3 suffixes.
    ASSERT_TRUE(SqliteStore::moveAside(path, "2026-12-15").ok());
  }
  const auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ("first", read(path + ".damaged-2026-12-15"));
  EXPECT_EQ("second", read(path + ".damaged-2026-12-15-2"));
  EXPECT_EQ("third", read(path + ".damaged-2026-12-15-3"));
  // The log takes the same suffix as the store it belongs to.
  EXPECT_EQ("third log", read(path + ".damaged-2026-12-15-3-wal"));
  // After the moves neither the store nor its log is left at the original path.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(SqliteStoreTest, ChannelAnswersGetAllAndSet) {
  auto store = open();
  // getAll on an empty store answers an empty JSON object.
  EXPECT_EQ(json::object(), handleStoreMessage(*store, json{{"op", "getAll"}}).value());
  EXPECT_EQ(json(true),
            handleStoreMessage(*store, json{{"op", "set"}, {"key", "k"}, {"value", "v1"}}).value());
  EXPECT_EQ((json{{"k", "v1"}}), handleStoreMessage(*store, json{{"op", "getAll"}}).value());

  // Each is malformed: an array, a numeric op, an unknown op, a set without a value, and a set
  // with a number as its value.
  const json bad[] = {json::array(), json{{"op", 1}}, json{{"op", "drop"}},
                      json{{"op", "set"}, {"key", "k"}},
                      json{{"op", "set"}, {"key", "k"}, {"value", 5}}};
  for (const json& message : bad) {
    SCOPED_TRACE(message.dump());
    EXPECT_FALSE(handleStoreMessage(*store, message).ok());
  }
  // None of the refused messages changed the stored value.
  EXPECT_EQ("v1", store->get("k"));
}

// A register of `count` records as the old single key held it.
std::string legacyRegister(int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    // Every third record (i = 0, 3, 6...) is saved and the rest printed; the day of the month
    // cycles from 10 to 29, and ids count up from a fixed base.
    text +=
        R"({"id":"rec-)" + std::to_string(1700000000000 + i) +
        R"(","bankId":"sri-lanka-cts-standard","bankName":"Standard CTS","chequeType":"account_payee",)"
        R"("date":"2027-01-)" +
        std::to_string(10 + i % 20) + R"(","payee":"Payee )" + std::to_string(i) +
        R"(","amount":)" + std::to_string(i) + R"(.5,"amountInWords":"Words","status":")" +
        (i % 3 == 0 ? "saved" : "printed") + R"(","createdAt":"2026-12-01T10:00:00.000Z"})";
  }
  return text + "]";
}

std::vector<RecordRow> allRows(const SqliteStore& store) {
  // A limit of a million is more than any test here writes.
  auto rows = store.recordRows(std::nullopt, 1'000'000);
  EXPECT_TRUE(rows.ok());
  return rows.ok() ? rows.value() : std::vector<RecordRow>{};
}

// Writes the old single key straight into a store file, as an earlier
// release left it.
void writeLegacyStore(const std::string& path, const std::string& records) {
  sqlite3* db = nullptr;
  // Builds the older layout, with only the entries table and no records table, so open() must
  // create the records table and then move the key.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  const std::string sql =
      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
      "INSERT INTO entries VALUES ('cheque_desktop_payees', '[\"Alpha\"]');";
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO entries VALUES ('cheque_desktop_records', ?1)", -1, &insert,
                     nullptr);
  // Binding keeps the register text exact, whatever quotes it holds.
  sqlite3_bind_text(insert, 1, records.data(), static_cast<int>(records.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(SQLITE_DONE, sqlite3_step(insert));
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, MovesTheOldRegisterKeyIntoRowsOnce) {
  const std::string path = (dir_ / "store.sqlite3").string();
  const std::string odd =
      R"([{"id":"rec-2","payee":"Kept","extra":{"note":[1,2]}}, 7, "text", {"status":3}])";
  struct Case {
    const char* name;
    std::string legacy;
    bool moved;
    size_t rows;
  };
  // moved says whether the key should be gone after opening; rows is the expected row count, 0
  // when the text stays under its key.
  const Case cases[] = {
      {"empty list", "[]", true, 0},
      {"odd elements, each kept as stored", odd, true, 4},
      {"10,000 records", legacyRegister(10000), true, 10000},
      {"damaged text stays under its key", R"([{"id":"rec-1",)", false, 0},
      {"an object, not a list", R"({"id":"rec-1"})", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    writeLegacyStore(path, c.legacy);
    {
      auto store = open();
      ASSERT_NE(nullptr, store);
      // A moved key reads as absent; otherwise the original text comes back unchanged.
      EXPECT_EQ(c.moved ? std::nullopt : std::optional(c.legacy),
                store->get("cheque_desktop_records"));
      const std::vector<RecordRow> rows = allRows(*store);
      ASSERT_EQ(c.rows, rows.size());
      if (c.moved) {
        // The rows match legacyRecordRows exactly, because an empty table gives an offset of 0.
        EXPECT_EQ(legacyRecordRows(c.legacy).value(), rows);
      }
      // The unrelated key survives the move.
      EXPECT_EQ(R"(["Alpha"])", store->get("cheque_desktop_payees"));
    }
    // Opening again moves nothing twice.
    auto again = open();
    // The second open finds no key (or the same unmovable text), so the row count does not change.
    EXPECT_EQ(c.rows, allRows(*again).size());
  }
  // The odd elements keep their text to the byte.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  writeLegacyStore(path, odd);
  const std::vector<RecordRow> rows = allRows(*open());
  ASSERT_EQ(4u, rows.size());
  // An object's text is kept as written, and its id is read from it.
  EXPECT_EQ(R"({"id":"rec-2","payee":"Kept","extra":{"note":[1,2]}})", rows[0].text);
  EXPECT_EQ("rec-2", rows[0].id);
  // Non-object elements keep their JSON text as the row's text.
  EXPECT_EQ("7", rows[1].text);
  EXPECT_EQ(R"("text")", rows[2].text);
  // A status that is not a string leaves the status column empty.
  EXPECT_EQ("", rows[3].status);
}

// What a store file holds, read straight from SQLite without opening it as
// a store (which would finish an interrupted move): the old key's text, and
// the register's rows (none when the table does not exist yet).
struct RawContent {
  std::optional<std::string> legacy;
  std::vector<std::string> rowTexts;
};

RawContent readRaw(const std::string& path) {
  RawContent content;
  sqlite3* db = nullptr;
  // Read-write, so that SQLite can replay the committed part of the log.
  EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  sqlite3_stmt* stmt = nullptr;
  // Without the legacy row, legacy stays empty.
  if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'cheque_desktop_records'", -1,
                         &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    content.legacy = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  // If the child died before open() created the records table, this prepare fails and no row texts
  // are read.
  if (sqlite3_prepare_v2(db, "SELECT record FROM records ORDER BY position", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      content.rowTexts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return content;
}

// Killed at any moment of the move, the file holds either the old key whole
// and no rows, or every row and no old key; the next start completes it. The
// kills are spread over the move's own duration, so a thousand records are as
// good a target as a large register, at a tenth of the time.
TEST_F(SqliteStoreTest, AKillDuringTheMoveLeavesTheOldKeyOrAllTheRows) {
  const std::string path = (dir_ / "store.sqlite3").string();
  // One thousand records, as the comment above explains.
  const std::string legacy = legacyRegister(1000);
  const std::vector<RecordRow> expected = legacyRecordRows(legacy).value();
  std::vector<std::string> expectedTexts;
  for (const RecordRow& row : expected) expectedTexts.push_back(row.text);
  // How long a whole move takes on this machine, to spread the kills over it.
  writeLegacyStore(path, legacy);
  // One full, unkilled open (including the move) is timed, to scale the kill delays.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_NE(nullptr, open());
  const auto moveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
  constexpr int kAttempts = 20;
  int keptOld = 0;
  int moved = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    SCOPED_TRACE(attempt);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    writeLegacyStore(path, legacy);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      (void)SqliteStore::open(path);
      _exit(0);
    }
    // The last one lets the move finish.
    if (attempt + 1 < kAttempts) {
      // The delays run evenly from 0 to 18/19 of the measured time. Example: with 19000 µs,
      // attempt k sleeps 1000·k µs.
      usleep(static_cast<useconds_t>(moveMicros * attempt / (kAttempts - 1)));
      kill(child, SIGKILL);
    }
    int status = 0;
    // waitpid also reaps the last child, which is not killed and exits once the move is done.
    ASSERT_EQ(child, waitpid(child, &status, 0));

    const RawContent left = readRaw(path);
    // The file must hold either the whole key and no rows, or every row in order and no key; any
    // mix fails one of these checks.
    if (left.legacy) {
      EXPECT_EQ(legacy, *left.legacy);
      EXPECT_TRUE(left.rowTexts.empty()) << left.rowTexts.size() << " rows beside the old key";
      ++keptOld;
    } else {
      EXPECT_EQ(expectedTexts, left.rowTexts);
      ++moved;
    }
    auto store = open();
    ASSERT_NE(nullptr, store);
    // Opening the left-over file completes the move in either case.
    EXPECT_EQ(std::nullopt, store->get("cheque_desktop_records"));
    EXPECT_EQ(expected, allRows(*store));
  }
  // The split between before and after the commit is only reported, not asserted, because it
  // depends on timing.
  RecordProperty("killedBeforeTheCommit", keptOld);
  RecordProperty("killedAfterTheCommit", moved);
}

TEST_F(SqliteStoreTest, EachChangeWritesOnlyItsRowsInOneTransaction) {
  auto store = open();
  RecordRowChange first;
  for (int i = 0; i < 3; ++i)
    first.put.push_back(recordRowFor(i, R"({"id":"rec-)" + std::to_string(i) +
                                            R"(","status":"saved","date":"2027-01-0)" +
                                            std::to_string(i + 1) + R"("})"));
  ASSERT_TRUE(store->writeRecordRows(first).ok());

  RecordRowChange second;
  // The record given -1 is expected first in position order, ahead of position 0.
  second.put.push_back(recordRowFor(-1, R"({"id":"rec-9","status":"printed","date":""})"));
  // A put at position 1 overwrites rec-1, now with status cleared.
  second.put.push_back(recordRowFor(1, R"({"id":"rec-1","status":"cleared","date":"2027-01-02"})"));
  // Position 2 is removed in the same change, so three rows remain: rec-9, rec-0, and rec-1
  // cleared.
  second.removed.push_back(2);
  ASSERT_TRUE(store->writeRecordRows(second).ok());
  std::vector<RecordRow> rows = allRows(*store);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("rec-9", rows[0].id);
  EXPECT_EQ(first.put[0], rows[1]);
  EXPECT_EQ("cleared", rows[2].status);

  // A change that fails part-way leaves nothing of itself behind.
  RecordRowChange broken;
  broken.put.push_back(recordRowFor(5, R"({"id":"rec-5"})"));
  broken.removed.push_back(0);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((dir_ / "store.sqlite3").c_str(), &other));
  // A second connection adds a trigger that aborts any delete on records, so the removal of
  // position 0 fails partway through the change.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other,
                                    "CREATE TRIGGER refuse BEFORE DELETE ON records BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END;",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(other);
  EXPECT_FALSE(store->writeRecordRows(broken).ok());
  // The rollback leaves the rows exactly as they were, without the put at position 5.
  EXPECT_EQ(rows, allRows(*store));

  // With today equal to rec-0's date, rec-0 is due (date <= today), rec-9 is the one printed row,
  // and rec-1 (cleared) counts only in the total.
  const RecordRowCounts counts = store->recordCounts("2027-01-01").value();
  EXPECT_EQ(3u, counts.total);
  EXPECT_EQ(1u, counts.due);
  EXPECT_EQ(0u, counts.postdated);
  EXPECT_EQ(1u, counts.printed);
  EXPECT_EQ(1u, counts.saved);
  // The same saved cheque is post-dated seen from before its date.
  const RecordRowCounts earlier = store->recordCounts("2000-01-01").value();
  EXPECT_EQ(0u, earlier.due);
  EXPECT_EQ(1u, earlier.postdated);
  EXPECT_EQ(1u, earlier.saved);
}

// The store counts stale and spoiled cheques in SQL; the register's own rule
// must come out the same on every day, month ends and unreadable dates
// included.
TEST_F(SqliteStoreTest, CountsStaleAndSpoiledAsTheRegisterDoes) {
  const std::vector<std::string> records = {
      R"({"id":"a","status":"printed","date":"2026-02-28"})",
      R"({"id":"b","status":"printed","date":"2025-08-31"})",
      R"({"id":"c","status":"printed","date":"2025-08-30"})",
      R"({"id":"d","status":"printed","date":"2024-02-29"})",
      R"({"id":"e","status":"printed","date":"2025-12-31"})",
      R"({"id":"f","status":"printed","date":"2026-03-31"})",
      R"({"id":"g","status":"printed","date":"2025-09-01"})",
      R"({"id":"h","status":"printed","date":"2025-02-30"})",  // no such day
      R"({"id":"i","status":"printed","date":"2025-13-05"})",
      R"({"id":"j","status":"printed","date":"2025-08"})",
      R"({"id":"k","status":"printed","date":"2025"})",
      R"({"id":"l","status":"printed","date":""})",
      R"({"id":"m","status":"printed","date":"soon"})",
      R"({"id":"n","status":"printed","date":"2025-8-31"})",
      R"({"id":"o","status":"printed","date":"2025-08-31T10:00"})",
      R"({"id":"p","status":"printed","date":20250831})",
      R"({"id":"q","status":"printed"})",
      R"({"id":"r","status":"cleared","date":"2025-01-01"})",
      R"({"id":"s","status":"saved","date":"2025-01-01"})",
      R"({"id":"t","status":"spoiled","date":"2025-01-01","spoiledReason":"jammed"})",
      R"({"id":"u","status":"spoiled","date":""})",
      R"({"id":"v","status":"cancelled","date":"2025-01-01"})",
      R"({"id":"w","status":"Printed","date":"2025-01-01"})",
      R"({"id":"x","status":"printed","date":"2100-02-29"})",  // not a leap year
      R"({"id":"y","status":"printed","date":"2000-02-29"})",
  };
  auto store = open();
  RecordRowChange change;
  RecordList parsed;
  for (size_t i = 0; i < records.size(); ++i) {
    change.put.push_back(recordRowFor(static_cast<int64_t>(i), records[i]));
    // The parsed list feeds countRecords, which is the reference the SQL counts must match.
    parsed.push_back(ChequeRecord::parse(records[i]).value());
  }
  ASSERT_TRUE(store->writeRecordRows(change).ok());

  // Today strings that are not dates come first, then 420 days in a row built with chrono, so
  // month lengths and a leap day come out right.
  std::vector<std::string> days = {"", "today", "2026-02-30", "2026"};
  for (int64_t day = 0; day < 420; ++day) {
    const auto date = std::chrono::year_month_day(
        std::chrono::sys_days(std::chrono::year(2025) / std::chrono::August / 1) +
        std::chrono::days(day));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    days.push_back(text);
  }
  // Two days in a century year that is not a leap year.
  days.push_back("2100-09-01");
  days.push_back("2100-08-29");
  size_t sawStale = 0;
  for (const std::string& today : days) {
    SCOPED_TRACE(today);
    const RecordRowCounts counted = store->recordCounts(today).value();
    const RecordCounts expected = countRecords(parsed, today);
    // Each count must equal the register's own for the same today.
    EXPECT_EQ(expected.stale, counted.stale);
    EXPECT_EQ(expected.spoiled, counted.spoiled);
    EXPECT_EQ(expected.printed, counted.printed);
    EXPECT_EQ(expected.total, counted.total);
    sawStale = std::max(sawStale, counted.stale);
  }
  // The table does reach every kind of stale date.
  EXPECT_GE(sawStale, 12u);
  // 28 February runs to 28 August; 31 August to 28 February.
  EXPECT_EQ(store->recordCounts("2026-08-28").value().stale + 1,
            store->recordCounts("2026-08-29").value().stale);
  // Spoiled is counted whatever the date, including an empty one.
  EXPECT_EQ(2u, store->recordCounts("2026-08-29").value().spoiled);
  // The page hears them through the store's channel.
  const auto answer =
      handleStoreMessage(*store, json{{"op", "recordCounts"}, {"today", "2026-08-29"}});
  ASSERT_TRUE(answer.ok());
  // The channel's recordCounts answer gives the same stale count as a direct call.
  EXPECT_EQ(store->recordCounts("2026-08-29").value().stale, answer.value().at("stale"));
  EXPECT_EQ(2u, answer.value().at("spoiled"));
}

TEST_F(SqliteStoreTest, ChannelPagesThroughTheRegister) {
  auto store = open();
  RecordRowChange change;
  for (int i = 0; i < 5; ++i)
    change.put.push_back(recordRowFor(i * 10, R"({"id":"rec-)" + std::to_string(i) + R"("})"));
  // The damaged row at 20 is not parsed into rows; the page lists it under unreadable.
  change.put[2].text = R"({"id":"rec-2",)";  // a damaged row
  ASSERT_TRUE(
      handleStoreMessage(*store, json{{"op", "records"}, {"change", recordRowChangeText(change)}})
          .ok());

  const json page1 =
      handleStoreMessage(*store, json{{"op", "recordRows"}, {"after", nullptr}, {"limit", 3}})
          .value();
  EXPECT_EQ(R"([[0,{"id":"rec-0"}],[10,{"id":"rec-1"}]])", page1["rows"]);
  EXPECT_EQ(json::array({20}), page1["unreadable"]);
  // last is the final position read, 20, whether or not it was readable, and becomes the next
  // page's after.
  EXPECT_EQ(20, page1["last"]);
  const json page2 =
      handleStoreMessage(*store, json{{"op", "recordRows"}, {"after", 20}, {"limit", 3}}).value();
  EXPECT_EQ(R"([[30,{"id":"rec-3"}],[40,{"id":"rec-4"}]])", page2["rows"]);
  const json page3 =
      handleStoreMessage(*store, json{{"op", "recordRows"}, {"after", 40}, {"limit", 3}}).value();
  EXPECT_EQ("[]", page3["rows"]);
  // An empty page gives a null last, which marks the end of the register.
  EXPECT_EQ(nullptr, page3["last"]);

  // Refused: records without a change, a change given as "[]", a non-numeric after, recordRows
  // with no after and a zero limit, and recordCounts without today.
  const json bad[] = {json{{"op", "records"}}, json{{"op", "records"}, {"change", "[]"}},
                      json{{"op", "recordRows"}, {"after", "x"}, {"limit", 3}},
                      json{{"op", "recordRows"}, {"limit", 0}}, json{{"op", "recordCounts"}}};
  for (const json& message : bad) {
    SCOPED_TRACE(message.dump());
    EXPECT_FALSE(handleStoreMessage(*store, message).ok());
  }
}

}  // namespace
}  // namespace ledrimo::host
