/*
 * Tests the backup files on a real SqliteStore in a fresh /tmp folder for each test. fill writes
 * five keys and three register rows in two changes. The tests cover a round trip through a wiped
 * store, numbered automatic backups within one second, refusal to restore when the automatic
 * backup cannot be written, exclusive creation against files and links, and pruning of daily
 * backups, including decoy names and a clock set back.
 */
#include "store/backup_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ledrimo::host {
namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// lstat reports a link's own mode, and the 07777 mask keeps the setuid, setgid and sticky bits, so
// an exact 0600 rules them out.
unsigned fileMode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(0, ::lstat(path.c_str(), &info));
  return info.st_mode & 07777U;
}

class BackupFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ledrimo-backup-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string storePath() const { return (dir_ / "store.sqlite3").string(); }

  // A failed open is recorded as a test failure and gives nullptr.
  std::unique_ptr<SqliteStore> open() {
    auto store = SqliteStore::open(storePath());
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
  }

  // A store holding what the program keeps, a key it does not know yet, and
  // a register written in two changes.
  void fill(SqliteStore& store) {
    // These five keys and three rows give the 5 entries and 3 rows the first test asserts.
    ASSERT_TRUE(store.set("cheque_desktop_templates", R"([{"id":"custom-1","name":"Ånäs"}])"));
    ASSERT_TRUE(store.set("cheque_desktop_active_template", "custom-1"));
    ASSERT_TRUE(store.set("cheque_desktop_calibration", R"({"offsetX":-0.5})"));
    ASSERT_TRUE(store.set("cheque_desktop_payees", R"(["Perera \"& Sons\""])"));
    ASSERT_TRUE(store.set("cheque_desktop_books", R"([{"first":"000101"}])"));
    RecordRowChange first;
    first.put = {recordRowFor(0, R"({"id":"rec-1","status":"printed","date":"2026-01-05"})"),
                 recordRowFor(1, R"({"id":"rec-2","status":"saved","date":"2026-12-31"})")};
    ASSERT_TRUE(store.writeRecordRows(first));
    RecordRowChange second;
    second.put = {recordRowFor(-1, R"({"id":"rec-3","status":"saved","date":"","x":[1,2]})")};
    ASSERT_TRUE(store.writeRecordRows(second));
  }

  fs::path dir_;
};

TEST_F(BackupFilesTest, BackupWipeRestoreGivesIdenticalStoredTexts) {
  const system_clock::time_point now = system_clock::now();
  BackupContent before;
  {
    auto store = open();
    fill(*store);
    before = store->contents().value();
    // The backup runs inside a block, so the store is closed before its files are deleted.
    ASSERT_TRUE(backUpStore(*store, (dir_ / "backup.json").string(), now));
  }
  EXPECT_EQ(0600U, fileMode(dir_ / "backup.json"));
  ASSERT_EQ(5U, before.entries.size());
  ASSERT_EQ(3U, before.rows.size());

  // The disk dies: a fresh store, as on a new machine.
  fs::remove_all(dir_ / "store.sqlite3");
  // The write-ahead-log and shared-memory side files are removed too, so the reopened store starts
  // empty.
  fs::remove(dir_ / "store.sqlite3-wal");
  fs::remove(dir_ / "store.sqlite3-shm");
  auto store = open();
  // The new store holds a different payee, so the restore must replace the data, not merge into
  // it.
  ASSERT_TRUE(store->set("cheque_desktop_payees", R"(["Someone new"])"));

  const Result<Backup> backup = readBackupFile(fileText(dir_ / "backup.json"));
  ASSERT_TRUE(backup.ok()) << backup.error();
  const Result<std::string> saved = restoreStore(*store, storePath(), backup.value(), now);
  ASSERT_TRUE(saved.ok()) << saved.error();

  EXPECT_EQ(before, store->contents().value());
  EXPECT_EQ(R"(["Perera \"& Sons\""])", store->get("cheque_desktop_payees"));
  // Counts read through the store's queries show the restored rows are usable, not just equal as
  // texts.
  const auto counts = store->recordCounts("2026-12-16");
  ASSERT_TRUE(counts.ok());
  EXPECT_EQ(3U, counts.value().total);
  EXPECT_EQ(1U, counts.value().due);
  EXPECT_EQ(1U, counts.value().printed);
  // The restored data is on disk: reopening the store finds it.
  store.reset();
  // Reopening proves the restore was committed to disk.
  EXPECT_EQ(before, open()->contents().value());
}

TEST_F(BackupFilesTest, RestoreKeepsEachAutomaticBackupOfTheReplacedData) {
  const system_clock::time_point now = system_clock::now();
  auto store = open();
  fill(*store);
  const BackupContent filled = store->contents().value();

  // A backup with empty contents, used to wipe the store through restoreStore.
  const Backup empty{"2026-01-01T00:00:00.000Z", BackupContent{}};
  const Result<std::string> first = restoreStore(*store, storePath(), empty, now);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(BackupContent{}, store->contents().value());
  // A second restore in the same second takes the next free name.
  const Result<std::string> second = restoreStore(*store, storePath(), empty, now);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_NE(first.value(), second.value());

  EXPECT_TRUE(first.value().starts_with(storePath() + ".before-restore-"));
  EXPECT_TRUE(first.value().ends_with("Z.json"));
  EXPECT_TRUE(second.value().ends_with("Z-2.json"));
  EXPECT_EQ(0600U, fileMode(first.value()));
  const Result<Backup> kept = readBackupFile(fileText(first.value()));
  ASSERT_TRUE(kept.ok()) << kept.error();
  // The first automatic backup holds the filled data it replaced.
  EXPECT_EQ(filled, kept.value().content);
  const Result<Backup> keptEmpty = readBackupFile(fileText(second.value()));
  ASSERT_TRUE(keptEmpty.ok()) << keptEmpty.error();
  EXPECT_EQ(BackupContent{}, keptEmpty.value().content);
}

TEST_F(BackupFilesTest, NoRestoreWhenTheCurrentDataCannotBeBackedUpFirst) {
  auto store = open();
  fill(*store);
  const BackupContent filled = store->contents().value();
  // The automatic backup's folder is gone (a store path whose folder cannot
  // take the file).
  const std::string missingFolder = (dir_ / "gone" / "store.sqlite3").string();
  const Result<std::string> restored =
      restoreStore(*store, missingFolder, Backup{"2026-01-01T00:00:00.000Z", BackupContent{}},
                   system_clock::now());
  ASSERT_FALSE(restored.ok());
  EXPECT_TRUE(restored.error().starts_with(
      "Nothing was restored: the current data could not be backed up first."))
      << restored.error();
  EXPECT_EQ(filled, store->contents().value());
}

TEST_F(BackupFilesTest, NewFilesNeverReplaceOrFollowWhatIsThere) {
  const fs::path existing = dir_ / "existing.json";
  std::ofstream(existing) << "keep me";
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "target";
  const fs::path link = dir_ / "link.json";
  fs::create_symlink(target, link);
  const fs::path dangling = dir_ / "dangling.json";
  fs::create_symlink(dir_ / "nowhere", dangling);

  // A regular file, a link to an existing file and a dangling link: exclusive creation refuses all
  // three.
  for (const fs::path& path : {existing, link, dangling}) {
    EXPECT_FALSE(writeNewFile(path.string(), "new")) << path;
  }
  EXPECT_EQ("keep me", fileText(existing));
  EXPECT_EQ("target", fileText(target));
  // The dangling link's target was not created through it.
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));

  ASSERT_TRUE(writeNewFile((dir_ / "fresh.json").string(), "new"));
  EXPECT_EQ("new", fileText(dir_ / "fresh.json"));
  EXPECT_EQ(0600U, fileMode(dir_ / "fresh.json"));
}

TEST_F(BackupFilesTest, DailyBackupsKeepTheLatestSeven) {
  auto store = open();
  fill(*store);
  const fs::path folder = dir_ / "backups";
  fs::create_directory(folder);
  // Files that only look alike are never touched.
  for (const char* name : {"ledrimo-backup-notes.json", "ledrimo-backup-2026-1-01.json",
                           "ledrimo-backup-2026-01-01.json.bak", "other.json"}) {
    std::ofstream(folder / name) << "mine";
  }
  const system_clock::time_point now = system_clock::now();
  // With keep 7, day 8 leaves eight dated files and deletes day 1; day 9 deletes day 2, leaving
  // days 3 through 9.
  for (int day = 1; day <= 9; ++day) {
    const std::string today = "2026-03-0" + std::to_string(day);
    const auto written = writeDailyBackup(*store, folder.string(), today, now);
    ASSERT_TRUE(written.ok()) << written.error();
    ASSERT_TRUE(written.value().has_value());
    EXPECT_EQ((folder / ("ledrimo-backup-" + today + ".json")).string(), *written.value());
    // The same day again writes nothing new.
    const auto again = writeDailyBackup(*store, folder.string(), today, now);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(again.value().has_value());
  }
  const std::vector<std::string> expected = {"ledrimo-backup-2026-03-03.json",
                                             "ledrimo-backup-2026-03-04.json",
                                             "ledrimo-backup-2026-03-05.json",
                                             "ledrimo-backup-2026-03-06.json",
                                             "ledrimo-backup-2026-03-07.json",
                                             "ledrimo-backup-2026-03-08.json",
                                             "ledrimo-backup-2026-03-09.json",
                                             "ledrimo-backup-2026-01-01.json.bak",
                                             "ledrimo-backup-2026-1-01.json",
                                             "ledrimo-backup-notes.json",
                                             "other.json"};
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> sortedExpected = expected;
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedExpected, names);
  EXPECT_EQ("mine", fileText(folder / "ledrimo-backup-notes.json"));
  const Result<Backup> latest = readBackupFile(fileText(folder / "ledrimo-backup-2026-03-09.json"));
  ASSERT_TRUE(latest.ok()) << latest.error();
  EXPECT_EQ(store->contents().value(), latest.value().content);
}

TEST_F(BackupFilesTest, DailyBackupOfTodaySurvivesLaterDatedFiles) {
  auto store = open();
  const fs::path folder = dir_ / "backups";
  fs::create_directory(folder);
  // Dates later than "today" stand in for a clock set back: the new file sorts first.
  for (int day = 1; day <= 7; ++day) {
    std::ofstream(folder / ("ledrimo-backup-2027-01-0" + std::to_string(day) + ".json")) << "x";
  }
  const auto written = writeDailyBackup(*store, folder.string(), "2026-12-16", system_clock::now());
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_TRUE(fs::exists(folder / "ledrimo-backup-2026-12-16.json"));
  // Eight files remain: at index 0 only today's file was due for deletion, and it is skipped.
  EXPECT_EQ(8, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  // "../x" is refused as not a date, so no path outside the folder is built.
  EXPECT_FALSE(writeDailyBackup(*store, folder.string(), "../x", system_clock::now()).ok());
}

}  // namespace
}  // namespace ledrimo::host
