/*
 * Exercises the channel end to end on a real SqliteStore in a fresh /tmp folder. SetUp fills the
 * store with three keys and two register rows, and command() sends each request with the current
 * time. The tests check that a backup restores the same contents and the expected summary. They
 * also check that restores refused for bad arguments or bad text change neither the store nor the
 * folder, and that the daily backup lands in a 0700 "backups" folder beside the store.
 */
#include "store/backup_channel.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ledrimo/backup/backup_file.hpp"
#include "store/backup_files.hpp"

namespace ledrimo::host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::system_clock;

// The whole file as bytes; a missing file gives an empty string.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted, so two listings compare equal whatever order the directory yields.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class BackupChannelTest : public testing::Test {
 protected:
  // Each test gets its own folder and store, so no state carries over between tests.
  void SetUp() override {
    char pattern[] = "/tmp/ledrimo-backup-channel-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    auto opened = SqliteStore::open(storePath());
    ASSERT_TRUE(opened.ok()) << opened.error();
    store_ = std::move(opened).value();
    // Non-ASCII letters and escaped quotes make the round trip prove that stored texts come back
    // byte for byte.
    ASSERT_TRUE(store_->set("cheque_desktop_templates", R"([{"id":"custom-1","name":"Ånäs"}])"));
    ASSERT_TRUE(store_->set("cheque_desktop_payees", R"(["Perera \"& Sons\""])"));
    ASSERT_TRUE(store_->set("cheque_desktop_books", R"([{"first":"000101"},{"first":"000201"}])"));
    RecordRowChange change;
    change.put = {recordRowFor(0, R"({"id":"rec-1","status":"printed","date":"2026-01-05"})"),
                  recordRowFor(3, R"({"id":"rec-2","status":"saved","date":"2026-12-31"})")};
    ASSERT_TRUE(store_->writeRecordRows(change));
  }
  void TearDown() override {
    // The store is closed before its folder is removed.
    store_.reset();
    fs::remove_all(dir_);
  }

  std::string storePath() const { return (dir_ / "store.sqlite3").string(); }

  Result<json> command(std::string_view name, const json& args) {
    return handleBackupCommand(*store_, storePath(), name, args, system_clock::now());
  }

  fs::path dir_;
  std::unique_ptr<SqliteStore> store_;
};

TEST_F(BackupChannelTest, BackUpThenRestoreGivesTheStoredTextsBack) {
  EXPECT_TRUE(isBackupCommand("back_up_store"));
  EXPECT_TRUE(isBackupCommand("restore_store"));
  EXPECT_FALSE(isBackupCommand("print_pdf_direct"));

  const BackupContent before = store_->contents().value();
  // An empty object is accepted as the arguments of a backup.
  const Result<json> backedUp = command("back_up_store", json::object());
  ASSERT_TRUE(backedUp.ok()) << backedUp.error();
  ASSERT_TRUE(backedUp.value().is_string());
  const std::string file = backedUp.value().get<std::string>();
  const Result<Backup> read = readBackupFile(file);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(before, read.value().content);

  // Emptying the store makes the restore's effect visible, and the automatic backup must then hold
  // empty contents.
  ASSERT_TRUE(store_->replaceContents(BackupContent{}));  // wiped
  // A path from the page is never used: the automatic backup goes beside the store.
  const fs::path elsewhere = dir_ / "elsewhere";
  // The extra "path" member is ignored by the channel.
  const Result<json> restored =
      command("restore_store", {{"text", file}, {"path", elsewhere.string()}});
  ASSERT_TRUE(restored.ok()) << restored.error();
  EXPECT_EQ(before, store_->contents().value());
  // The counts come from SetUp: one template, two register rows, one payee, two books, no
  // calibration key, three keys in all.
  EXPECT_EQ("Made: " + read.value().madeAt +
                "\nTemplates: 1\nRegister: 2 cheques\nSaved payees: 1\nCheque books: 2\n"
                "Calibration: no\nStored keys: 3\n",
            restored.value().at("summary").get<std::string>());

  const std::string automatic = restored.value().at("automaticBackup").get<std::string>();
  EXPECT_TRUE(automatic.starts_with(storePath() + ".before-restore-")) << automatic;
  const Result<Backup> kept = readBackupFile(fileText(automatic));
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(BackupContent{}, kept.value().content);  // the wiped data it replaced
  // Nothing was created at the path the page named.
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(BackupChannelTest, RefusedRestoresChangeNothing) {
  // Null arguments are accepted for a backup.
  const std::string file = command("back_up_store", nullptr).value().get<std::string>();
  std::string flipped = file;
  // XOR with 0x01 turns the 'P' of "Perera" into 'Q', so the text differs from what was backed up
  // by one bit.
  flipped[flipped.find("Perera")] ^= 0x01;

  struct Case {
    const char* what;
    json args;
    std::string error;
  };
  // The last two expected errors come from readBackupFile itself, so these cases check that the
  // channel passes parse errors through unchanged.
  const std::vector<Case> cases = {
      {"no object", json::array({file}),
       "invalid args for command `restore_store`: expected an object"},
      {"no text", json::object(),
       "invalid args for command `restore_store`: `text` must be the backup file's text"},
      {"text of another kind",
       {{"text", 12}},
       "invalid args for command `restore_store`: `text` must be the backup file's text"},
      {"one flipped byte", {{"text", flipped}}, readBackupFile(flipped).error()},
      {"another program's JSON",
       {{"text", R"({"format":"other","formatVersion":1})"}},
       readBackupFile(R"({"format":"other","formatVersion":1})").error()},
  };
  const BackupContent before = store_->contents().value();
  // The folder is listed first so the end of the test can show that a refused restore leaves no
  // automatic backup behind.
  const std::vector<std::string> filesBefore = namesIn(dir_);
  for (const Case& c : cases) {
    const Result<json> answer = command("restore_store", c.args);
    ASSERT_FALSE(answer.ok()) << c.what;
    EXPECT_EQ(c.error, answer.error()) << c.what;
  }
  // The flipped text is reported as damaged rather than quietly accepted.
  EXPECT_NE(std::string::npos, readBackupFile(flipped).error().find("damaged"))
      << readBackupFile(flipped).error();
  EXPECT_EQ(before, store_->contents().value());
  EXPECT_EQ(filesBefore, namesIn(dir_));  // no automatic backup for a refused file
}

TEST_F(BackupChannelTest, DailyBackupGoesIntoAPrivateFolderBesideTheStore) {
  EXPECT_EQ((dir_ / "backups").string(), dailyBackupFolder(storePath()));
  const auto written =
      writeDailyBackupBesideStore(*store_, storePath(), "2026-12-16", system_clock::now());
  ASSERT_TRUE(written.ok()) << written.error();
  ASSERT_TRUE(written.value().has_value());
  EXPECT_EQ((dir_ / "backups" / "ledrimo-backup-2026-12-16.json").string(), *written.value());
  struct stat info {};
  ASSERT_EQ(0, ::stat((dir_ / "backups").c_str(), &info));
  // Only the permission bits are compared with 0700.
  EXPECT_EQ(0700U, info.st_mode & 0777U);
  const Result<Backup> read = readBackupFile(fileText(*written.value()));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(store_->contents().value(), read.value().content);

  // A file in the folder's place: the backup fails with a reason, the data stays.
  fs::remove_all(dir_ / "backups");
  // With a plain file named "backups", mkdir fails with EEXIST and is let through, so the failure
  // comes when the backup file is created under that name; the message names the folder.
  std::ofstream(dir_ / "backups") << "not a folder";
  const auto failed =
      writeDailyBackupBesideStore(*store_, storePath(), "2026-12-17", system_clock::now());
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(std::string::npos, failed.error().find(dailyBackupFolder(storePath())))
      << failed.error();
}

}  // namespace
}  // namespace ledrimo::host
