/*
 * Runs the backup and restore commands end to end through runWith, against a real SQLite store in
 * a fresh temporary folder. SetUp fills the store with two settings and one register row, and each
 * test checks exit statuses and messages. Each test also checks that the store content and the
 * folder's files end up exactly as expected: restored data and a safety copy after a restore, and
 * nothing changed after any refusal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cli_test_support.hpp"
#include "store/sqlite_store.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

namespace fs = std::filesystem;
using cli_testing::Outcome;
using cli_testing::runWith;

// Whole file as bytes; a file that cannot be opened gives an empty string rather than an error,
// which the comparisons then catch.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File names only, sorted, so two listings of the same folder compare equal whatever order
// directory_iterator yields.
std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class CliBackup : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and creates the folder, which is why the pattern is a
    // writable array and not a literal.
    char pattern[] = "/tmp/ledrimo-cli-backup-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    // This first open creates the store file, so every test starts with a store on disk for the
    // commands to find.
    auto store = open();
    ASSERT_TRUE(store->set("cheque_desktop_payees", R"(["Perera"])"));
    ASSERT_TRUE(store->set("cheque_desktop_active_template", "custom-1"));
    RecordRowChange change;
    // This single row is what the restore summary later reports as "Register: 1 cheque".
    change.put = {recordRowFor(0, R"({"id":"rec-1","status":"saved","date":"2026-12-31"})")};
    ASSERT_TRUE(store->writeRecordRows(change));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(std::string_view name) const { return (dir_ / name).string(); }

  // Opens a new connection on each call so the tests read what is on disk; a failed open is
  // recorded as a test failure and yields null.
  std::unique_ptr<host::SqliteStore> open() const {
    auto store = host::SqliteStore::open(path("store.sqlite3"));
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return store.ok() ? std::move(store).value() : nullptr;
  }

  // Snapshot of the store's whole content, compared before and after the commands run.
  BackupContent stored() const { return open()->contents().value(); }

  fs::path dir_;
};

TEST_F(CliBackup, BackupThenRestoreBringsTheDataBack) {
  const BackupContent original = stored();
  const Outcome backedUp =
      runWith({"backup", "--store", path("store.sqlite3"), "-o", path("b.json")});
  ASSERT_EQ(kExitOk, backedUp.status) << backedUp.err;
  EXPECT_EQ("", backedUp.err);
  struct stat info {};
  ASSERT_EQ(0, ::stat(path("b.json").c_str(), &info));
  // The backup file must be readable and writable by its owner only, permission bits 0600.
  EXPECT_EQ(0600U, info.st_mode & 0777U);

  // Wiping the store first makes the restore visibly change something and makes the safety copy
  // hold empty content.
  ASSERT_TRUE(open()->replaceContents(BackupContent{}));  // wiped
  const Outcome restored = runWith({"restore", "--store", path("store.sqlite3"), path("b.json")});
  ASSERT_EQ(kExitOk, restored.status) << restored.err;
  EXPECT_EQ(original, stored());
  EXPECT_NE(std::string::npos, restored.out.find("Register: 1 cheque\nSaved payees: 1\n"))
      << restored.out;

  // The wiped data it replaced was backed up beside the store first.
  const std::vector<fs::path> files = filesIn(dir_);
  // The safety copy's name starts with the store's name and a fixed marker but ends with a varying
  // part, so it is found by prefix.
  const auto automatic = std::find_if(files.begin(), files.end(), [](const fs::path& name) {
    return name.string().starts_with("store.sqlite3.before-restore-");
  });
  ASSERT_NE(files.end(), automatic);
  EXPECT_NE(std::string::npos, restored.out.find("kept in " + (dir_ / *automatic).string()));
  const Result<Backup> kept = readBackupFile(fileText(dir_ / *automatic));
  ASSERT_TRUE(kept.ok()) << kept.error();
  // The safety copy is itself a valid backup file, holding the wiped, empty content.
  EXPECT_EQ(BackupContent{}, kept.value().content);
}

TEST_F(CliBackup, RefusalsExitWithTheirStatusAndChangeNothing) {
  ASSERT_EQ(kExitOk,
            runWith({"backup", "--store", path("store.sqlite3"), "-o", path("b.json")}).status);
  std::string flipped = fileText(dir_ / "b.json");
  // XOR with 0x20 changes the case of one ASCII letter of a payee, so the JSON stays well formed
  // and only the checksum can reveal the change.
  flipped[flipped.find("Perera")] ^= 0x20;
  std::ofstream(dir_ / "flipped.json", std::ios::binary) << flipped;
  // Valid JSON that is not a backup, to tell a foreign file from a damaged one; it also serves as
  // an existing file the backup must not overwrite.
  std::ofstream(dir_ / "foreign.json") << R"({"templates":[]})";
  const BackupContent before = stored();
  const std::vector<fs::path> filesBefore = filesIn(dir_);

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const std::string store = path("store.sqlite3");
  const Case cases[] = {
      {{"restore", "--store", store, path("flipped.json")},
       kExitDamagedBackup,
       "The backup file is damaged: its content does not match its checksum."},
      {{"restore", "--store", store, path("foreign.json")},
       kExitDamagedBackup,
       "This file is not a Ledrimo backup."},
      {{"restore", "--store", store, path("missing.json")}, kExitUsage, "cannot read"},
      {{"restore", path("b.json")}, kExitUsage, "missing --store PATH"},
      {{"restore", "--store", store}, kExitUsage, "missing the backup FILE"},
      {{"backup", "--store", store}, kExitUsage, "missing -o FILE"},
      {{"backup", "--store", path("none.sqlite3"), "-o", path("c.json")},
       kExitUsage,
       "no data store at"},
      // An existing file is never overwritten.
      {{"backup", "--store", store, "-o", path("foreign.json")}, kExitFailure, "File exists"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runWith(c.args);
    EXPECT_EQ(c.status, outcome.status) << c.args.back();
    EXPECT_NE(std::string::npos, outcome.err.find(c.message)) << outcome.err;
  }
  // After every refusal, the store content, the folder listing and the foreign file are unchanged,
  // so no case wrote a backup or a safety copy.
  EXPECT_EQ(before, stored());
  EXPECT_EQ(filesBefore, filesIn(dir_));
  EXPECT_EQ(R"({"templates":[]})", fileText(dir_ / "foreign.json"));
}

}  // namespace
}  // namespace ledrimo::cli
