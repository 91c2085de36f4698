/*
 * Checks storeTemporaryPdf, temporaryDirectory and millisecondsSinceEpoch against real files in a
 * temporary folder: the first name, contents and mode, numbered names on clashes, refusal of
 * symbolic links, the error text for each failing step, and the replacement of invalid UTF-8 in
 * the returned path. Cases that need an ordinary user or a file size limit run in a child process,
 * so the test process keeps its own privileges and limits.
 */
#include "temp_pdf_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.hpp"

namespace ledrimo::host {
namespace {

using testing::fileExists;
using testing::folderEntries;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;
using Names = std::vector<std::string>;

// A zero byte in the data shows the write does not stop at it.
const std::vector<uint8_t> kPdf{'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 0x00, 0xFF, 0x80};

std::string asText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Folds a result into one string, so one comparison checks both its side and its text.
std::string outcome(const Result<std::string>& result) {
  return result ? "ok: " + result.value() : "error: " + result.error();
}

// A umask of 022 is the common one; the file must still come out 0600.
class UmaskGuard {
 public:
  // The previous umask is restored on destruction, so later tests see their own.
  UmaskGuard() : previous_(::umask(022)) {}
  ~UmaskGuard() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST(StoreTemporaryPdf, FirstNameIsPrefixAndMillisecondsWithAllBytesMode0600) {
  UmaskGuard umask;
  TemporaryFolder folder;
  struct Row {
    std::string directory;
    const PdfFileKind& kind;
    uint64_t ms;
    std::string expectedName;
  };
  // A trailing slash on the directory gives the same path, because no second slash is added; a
  // count of 0 gives "cheque_dialog_0.pdf".
  const Row rows[] = {
      {folder.path(), kJobFile, 1700000000123, "cheque_job_1700000000123.pdf"},
      {folder.path() + "/", kDialogFile, 0, "cheque_dialog_0.pdf"},
      {folder.path(), kPreviewFile, 42, "cheque_preview_42.pdf"},
  };
  for (const Row& row : rows) {
    const Result<std::string> path = storeTemporaryPdf(row.directory, row.kind, row.ms, kPdf);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(folder / row.expectedName, path.value());
    EXPECT_EQ(asText(kPdf), readFile(path.value()));
    struct stat info;
    // lstat does not follow a link, so a link in place of the file would fail S_ISREG.
    ASSERT_EQ(0, ::lstat(path.value().c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // Masking with 07777 also catches setuid, setgid and sticky bits.
    EXPECT_EQ(0600u, info.st_mode & 07777) << row.expectedName;
  }
}

TEST(StoreTemporaryPdf, EmptyBytesGiveAnEmptyFile) {
  TemporaryFolder folder;
  const Result<std::string> path = storeTemporaryPdf(folder.path(), kJobFile, 5, {});
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ("", readFile(path.value()));
}

// Names 5 and 5-1 are taken, so the exclusive create fails on both with EEXIST and moves on to
// 5-2, leaving both old files as they were.
TEST(StoreTemporaryPdf, TakenNamesMoveToTheNextNumberAndStayUntouched) {
  TemporaryFolder folder;
  writeFile(folder / "cheque_job_5.pdf", "first");
  writeFile(folder / "cheque_job_5-1.pdf", "second");
  const Result<std::string> path = storeTemporaryPdf(folder.path(), kJobFile, 5, kPdf);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(folder / "cheque_job_5-2.pdf", path.value());
  EXPECT_EQ("first", readFile(folder / "cheque_job_5.pdf"));
  EXPECT_EQ("second", readFile(folder / "cheque_job_5-1.pdf"));

  // Two calls in the same millisecond keep their files apart.
  const Result<std::string> again = storeTemporaryPdf(folder.path(), kJobFile, 5, kPdf);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(folder / "cheque_job_5-3.pdf", again.value());
}

TEST(StoreTemporaryPdf, PlantedSymbolicLinksAreNotFollowed) {
  TemporaryFolder folder;
  writeFile(folder / "target", "precious");
  // One link points at an existing file and one dangles; the create refuses both, so storing moves
  // to -2 without writing through either.
  ASSERT_EQ(0, ::symlink((folder / "target").c_str(), (folder / "cheque_preview_7.pdf").c_str()));
  ASSERT_EQ(0, ::symlink((folder / "absent").c_str(), (folder / "cheque_preview_7-1.pdf").c_str()));

  const Result<std::string> path = storeTemporaryPdf(folder.path(), kPreviewFile, 7, kPdf);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(folder / "cheque_preview_7-2.pdf", path.value());
  EXPECT_EQ("precious", readFile(folder / "target"));
  EXPECT_FALSE(fileExists(folder / "absent"));
}

TEST(StoreTemporaryPdf, GivesUpWhenEveryNameIsTaken) {
  TemporaryFolder folder;
  writeFile(folder / "cheque_job_9.pdf", "");
  // With the plain name this fills all 1001 tries, clash 0 to 1000, so the last EEXIST becomes the
  // error.
  for (int clash = 1; clash <= 1000; ++clash) {
    writeFile(folder / ("cheque_job_9-" + std::to_string(clash) + ".pdf"), "");
  }
  EXPECT_EQ("error: Failed to create temporary print file: File exists (os error 17)",
            outcome(storeTemporaryPdf(folder.path(), kJobFile, 9, kPdf)));
}

TEST(StoreTemporaryPdf, CreateFailuresGiveTextA) {
  TemporaryFolder folder;
  writeFile(folder / "plain-file", "");
  EXPECT_EQ("error: Failed to create temporary print file: No such file or directory (os error 2)",
            outcome(storeTemporaryPdf(folder / "missing", kJobFile, 1, kPdf)));
  // A plain file where a directory is expected gives ENOTDIR.
  EXPECT_EQ("error: Failed to create temporary preview file: Not a directory (os error 20)",
            outcome(storeTemporaryPdf(folder / "plain-file", kPreviewFile, 1, kPdf)));

  // Root may write anywhere, so the refusal is checked as an ordinary user.
  ASSERT_EQ(0, ::chmod(folder.path().c_str(), 0755));
  ASSERT_EQ(0, ::mkdir((folder / "read-only").c_str(), 0555));
  // chmod sets the mode exactly, whatever the umask did to mkdir's.
  ASSERT_EQ(0, ::chmod((folder / "read-only").c_str(), 0555));
  const std::string refused = testing::inChildProcess(testing::Privileges::Unprivileged, [&] {
    return outcome(storeTemporaryPdf(folder / "read-only", kDialogFile, 1, kPdf));
  });
  EXPECT_EQ("error: Failed to create temporary print file: Permission denied (os error 13)",
            refused);
  // The refused create leaves nothing behind.
  EXPECT_EQ(Names{}, folderEntries(folder / "read-only"));
}

TEST(StoreTemporaryPdf, WriteFailureGivesTextBAndLeavesTheFile) {
  TemporaryFolder folder;
  // A file size limit makes the first write partial and the next one fail,
  // which also shows that partial writes are continued.
  const std::string text = testing::inChildProcess(testing::Privileges::Same, [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // Ignoring SIGXFSZ makes an oversized write return EFBIG instead of killing the child; with a
    // limit of 5 the first write stores 5 of 12 bytes and the continued write fails.
    const rlimit limit{5, 5};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return outcome(storeTemporaryPdf(folder.path(), kPreviewFile, 3, kPdf));
  });
  EXPECT_EQ("error: Failed to write preview PDF: File too large (os error 27)", text);
  // The file created before the failure keeps the 5 bytes that were written.
  EXPECT_EQ("%PDF-", readFile(folder / "cheque_preview_3.pdf"));
}

TEST(StoreTemporaryPdf, PathWithInvalidUtf8IsPassedOnWithReplacement) {
  TemporaryFolder folder;
  // The directory name holds a byte that is not valid UTF-8.
  ASSERT_EQ(0, ::mkdir((folder / "caf\xE9").c_str(), 0700));
  const Result<std::string> path = storeTemporaryPdf(folder / "caf\xE9", kJobFile, 8, kPdf);
  ASSERT_TRUE(path) << path.error();
  // The returned path has that byte replaced, while the file itself is under the raw name, as the
  // read below shows.
  EXPECT_EQ(folder / "caf\xEF\xBF\xBD/cheque_job_8.pdf", path.value());
  EXPECT_EQ(asText(kPdf), readFile(folder / "caf\xE9/cheque_job_8.pdf"));
}

// Set and not empty gives TMPDIR; empty or unset gives /tmp.
TEST(TemporaryDirectory, TmpdirWhenSetAndNotEmptyElseTmp) {
  {
    testing::ScopedEnvironment tmpdir("TMPDIR", "/var/tmp/elsewhere");
    EXPECT_EQ("/var/tmp/elsewhere", temporaryDirectory());
  }
  {
    testing::ScopedEnvironment tmpdir("TMPDIR", "");
    EXPECT_EQ("/tmp", temporaryDirectory());
  }
  {
    testing::ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
    EXPECT_EQ("/tmp", temporaryDirectory());
  }
}

TEST(MillisecondsSinceEpoch, CountsFrom1970AndNeverBelowZero) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  EXPECT_EQ(0u, millisecondsSinceEpoch(system_clock::time_point{}));
  EXPECT_EQ(1700000000123u,
            millisecondsSinceEpoch(system_clock::time_point{milliseconds(1700000000123)}));
  // Any instant before the epoch, one millisecond or a whole year before, clamps to 0.
  EXPECT_EQ(0u, millisecondsSinceEpoch(system_clock::time_point{milliseconds(-1)}));
  EXPECT_EQ(0u, millisecondsSinceEpoch(system_clock::time_point{std::chrono::hours(-24 * 365)}));
}

}  // namespace
}  // namespace ledrimo::host
