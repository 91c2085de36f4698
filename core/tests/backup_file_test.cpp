/*
 * Checks the backup file format end to end. `sha256Hex` is tested against fixed digests.
 * `backupFileText` turns a `BackupContent` and a made-at time into text, and `readBackupFile`
 * parses that text back, checks the format name, version and trailing checksum, and rebuilds the
 * row columns. The shared fixture comes from `sampleContent` and `sampleFile`, which each test
 * rebuilds. The remaining tests cover refusals, each with its exact message, and the counts that
 * `summarizeBackup` and `backupSummaryText` produce.
 */
#include "ledrimo/backup/backup_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ledrimo/backup/sha256.hpp"

namespace ledrimo {
namespace {

// SHA-256 pads each message with one marker byte and an 8-byte length into 64-byte blocks. A
// 55-byte input is the longest that fits in one block (55 + 1 + 8 = 64). At 56 bytes a second
// block is needed, and at 64 bytes the padding takes a block of its own.
TEST(Sha256, MatchesTheStandardVectorsAndBlockBoundaries) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // FIPS 180-2 appendix B, then inputs around the padding's block edges
  // (digests from sha256sum).
  const Case cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
      {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
  };
  for (const Case& c : cases) {
    // The message prints only the input's size, so the million-byte case does not flood the
    // output.
    EXPECT_EQ(c.digest, sha256Hex(c.input)) << "input of " << c.input.size() << " bytes";
  }
}

// A store's content with the texts a backup must carry unchanged: the active
// template id as plain text, quotes, backslashes, non-ASCII text, a key the
// program does not know, text that is not JSON, and a register whose
// positions are not consecutive.
BackupContent sampleContent() {
  // The entries are keyed texts that must come back byte for byte. Later code assigns through
  // `operator[]`, so `entries` is keyed like a map.
  BackupContent content;
  content.entries = {
      {"cheque_desktop_templates",
       R"([{"id":"sri-lanka-cts-standard","name":"CTS \"A\""},{"id":"custom-1"}])"},
      {"cheque_desktop_active_template", "custom-1"},
      {"cheque_desktop_calibration", R"({"printerName":"Office\\Laser","offsetX":-1.25})"},
      {"cheque_desktop_payees",
       R"(["Perera & Sons","ශ්‍රී ලංකා ටෙලිකොම්"])"},
      {"cheque_desktop_books", R"([{"first":"000101","last":"000150"}])"},
      {"some_later_key", "not json at all {"},
  };
  // The positions -3, 0 and 7 are kept as given rather than renumbered. The third record is a JSON
  // string, not an object.
  content.rows = {
      recordRowFor(-3, R"({"id":"rec-2","status":"saved","date":"2026-12-31","payee":"A\nB"})"),
      recordRowFor(0, R"({"id":"rec-1","status":"printed","date":"2026-01-05","amount":1500.5})"),
      recordRowFor(7, R"("a record that is only a text")"),
  };
  return content;
}

// On a write failure this returns an empty string after the failed expectation, so callers fail on
// reading instead of calling `value()` on an error.
std::string sampleFile() {
  Result<std::string> text = backupFileText(sampleContent(), "2026-12-16T07:30:00.123Z");
  EXPECT_TRUE(text.ok());
  return text.ok() ? text.value() : std::string();
}

TEST(BackupFile, ReadsBackEveryTextAsStored) {
  const std::string file = sampleFile();
  const Result<Backup> read = readBackupFile(file);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ("2026-12-16T07:30:00.123Z", read.value().madeAt);
  // Whole-content equality means every entry text and record text survived unchanged.
  EXPECT_EQ(sampleContent(), read.value().content);
  // The row columns a store counts by are rebuilt from the record texts.
  EXPECT_EQ("rec-2", read.value().content.rows[0].id);
  EXPECT_EQ("saved", read.value().content.rows[0].status);

  // The checksum is that of every byte before its member, as sha256sum gives it.
  const size_t at = file.rfind(",\"sha256\":\"");
  ASSERT_NE(std::string::npos, at);
  // The file must open with these three members in this order.
  EXPECT_TRUE(file.starts_with(R"({"format":"ledrimo-backup","formatVersion":1,"madeAt":)"));
  EXPECT_EQ(sha256Hex(file.substr(0, at)), file.substr(at + 11, 64));
  EXPECT_TRUE(file.ends_with("\"}\n"));
}

TEST(BackupFile, EmptyStoreRoundTrips) {
  // With zero entries and zero rows the file must still read back as an equal, empty content.
  const Result<std::string> file = backupFileText(BackupContent{}, "2026-12-16T07:30:00.000Z");
  ASSERT_TRUE(file.ok());
  const Result<Backup> read = readBackupFile(file.value());
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(BackupContent{}, read.value().content);
}

TEST(BackupFile, EverySingleFlippedByteIsRefused) {
  const std::string file = sampleFile();
  // Each mask flips a different kind of bit at every position, including the checksum digits and
  // the final newline. 0x01 changes a digit or letter, 0x20 flips ASCII letter case, and 0x80
  // makes an ASCII byte non-ASCII.
  for (size_t i = 0; i < file.size(); ++i) {
    for (const int mask : {0x01, 0x20, 0x80}) {
      std::string damagedFile = file;
      // The byte goes through `unsigned char` so the XOR acts on the byte value whether plain
      // `char` is signed or not.
      damagedFile[i] = static_cast<char>(static_cast<unsigned char>(damagedFile[i]) ^ mask);
      EXPECT_FALSE(readBackupFile(damagedFile).ok())
          << "byte " << i << " ('" << file[i] << "') xor " << mask;
    }
  }
}

TEST(BackupFile, RefusalsSayWhatIsWrong) {
  const std::string file = sampleFile();
  const size_t at = file.rfind(",\"sha256\":\"");
  // Another version, its checksum made right, so only the version is wrong.
  std::string newer = file.substr(0, at);
  // 17 is the length of `"formatVersion":1`, quotes included.
  newer.replace(newer.find("\"formatVersion\":1"), 17, "\"formatVersion\":2");
  // The checksum is recomputed over the edited prefix, so the version check is the only one left
  // to fail.
  newer += ",\"sha256\":\"" + sha256Hex(newer) + "\"}\n";
  std::string wrongSum = file;
  // This swaps the first digest character between '0' and '1', so it always changes whatever it
  // was.
  wrongSum[at + 11] = wrongSum[at + 11] == '0' ? '1' : '0';
  std::string editedPayee = file;
  // The payee grows from 6 to 7 characters and the JSON stays valid, so only the checksum reveals
  // the edit.
  editedPayee.replace(editedPayee.find("Perera"), 6, "Pereira");

  struct Case {
    std::string text;
    const char* message;
  };
  // Inputs that are empty, not JSON, or JSON without the format marker get the "not a backup"
  // message. Text cut in half, a mismatched sum and a valid object with no checksum member each
  // get their own "damaged" message. A newer version names both version numbers.
  const Case cases[] = {
      {"", "This file is not a Ledrimo backup."},
      {"%PDF-1.4\n", "This file is not a Ledrimo backup."},
      {R"({"templates":[]})", "This file is not a Ledrimo backup."},
      {R"(["ledrimo-backup"])", "This file is not a Ledrimo backup."},
      {file.substr(0, file.size() / 2),
       "The backup file is damaged: it is not complete JSON text."},
      {newer,
       "This backup has format version 2, which this version of Ledrimo cannot read (it reads "
       "version 1)."},
      {wrongSum, "The backup file is damaged: its content does not match its checksum."},
      {editedPayee, "The backup file is damaged: its content does not match its checksum."},
      {file.substr(0, at) + "}",
       "The backup file is damaged: its checksum is missing or not where it belongs."},
  };
  for (const Case& c : cases) {
    const Result<Backup> read = readBackupFile(c.text);
    // `ASSERT` stops at the first case that is wrongly accepted, and the message shows its first
    // 40 characters.
    ASSERT_FALSE(read.ok()) << c.text.substr(0, 40);
    EXPECT_EQ(c.message, read.error());
  }
}

TEST(BackupFile, RefusesToWriteTextJsonCannotCarry) {
  BackupContent content = sampleContent();
  // Byte 0xff never occurs in valid UTF-8. The message names the record's own position 9, not its
  // index 3 in `rows`.
  content.rows.push_back(recordRowFor(9, "{\"payee\":\"\xff\"}"));
  const Result<std::string> file = backupFileText(content, "2026-12-16T07:30:00.000Z");
  ASSERT_FALSE(file.ok());
  EXPECT_EQ("Cannot back up: the register record at position 9 is not valid UTF-8.", file.error());
}

TEST(BackupFile, SummaryCountsEachKind) {
  const Result<Backup> read = readBackupFile(sampleFile());
  ASSERT_TRUE(read.ok());
  const BackupSummary summary = summarizeBackup(read.value());
  // Two templates come from the array of two objects, three records from the three rows, two
  // payees and one book from their arrays. Calibration counts as present, and all 6 entries count
  // as keys, the unknown one included.
  EXPECT_EQ(2u, summary.templates);
  EXPECT_EQ(3u, summary.records);
  EXPECT_EQ(2u, summary.payees);
  EXPECT_EQ(1u, summary.books);
  EXPECT_TRUE(summary.calibration);
  EXPECT_EQ(6u, summary.keys);
  EXPECT_EQ(
      "Made: 2026-12-16T07:30:00.123Z\nTemplates: 2\nRegister: 3 cheques\nSaved payees: 2\n"
      "Cheque books: 1\nCalibration: yes\nStored keys: 6\n",
      backupSummaryText(summary));

  // Templates as this version stores them: a list inside a versioned object.
  Backup versioned = read.value();
  // When the templates text is an object, its `templates` array is counted: 3 here.
  versioned.content.entries["cheque_desktop_templates"] =
      R"({"formatVersion":2,"templates":[{"id":"a"},{"id":"b"},{"id":"c"}]})";
  EXPECT_EQ(3u, summarizeBackup(versioned).templates);
  // A `templates` member that is not an array counts as zero templates.
  versioned.content.entries["cheque_desktop_templates"] = R"({"templates":"none"})";
  EXPECT_EQ(0u, summarizeBackup(versioned).templates);
}

}  // namespace
}  // namespace ledrimo
