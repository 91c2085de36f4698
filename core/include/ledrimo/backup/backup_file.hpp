#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/result.hpp"
#include "ledrimo/store/record_rows.hpp"

namespace ledrimo {

// A backup file is one JSON object, written in this order and without
// spaces:
//
//   {"format":"ledrimo-backup","formatVersion":1,"madeAt":"…","content":{…},
//    "sha256":"…"}
//
// followed by one newline. "content" holds every key of the store with its
// text ("entries") and the register's rows in order ("records", each a
// position and the record's text), every text exactly as stored. "sha256" is
// the SHA-256, in lower-case hexadecimal, of the file's bytes before
// `,"sha256":` — everything from the opening brace to the end of "content" —
// so any changed byte, also in the date or the version, is caught.
inline constexpr std::string_view kBackupFormat = "ledrimo-backup";
inline constexpr int kBackupFormatVersion = 1;

// Everything a store holds.
struct BackupContent {
  std::map<std::string, std::string, std::less<>> entries;
  std::vector<RecordRow> rows;  // in register order; columns as recordRowFor gives them

  bool operator==(const BackupContent&) const = default;
};

struct Backup {
  std::string madeAt;  // ISO 8601 UTC instant, as written
  BackupContent content;
};

// The file's text for the content, made at `madeAt`. An error when a stored
// text is not valid UTF-8 (JSON cannot carry it unchanged), naming where.
Result<std::string> backupFileText(const BackupContent& content, std::string_view madeAt);

// Reads a backup file, refusing anything that is not one intact: text that is
// not JSON, another program's file, a format version this program does not
// know, a checksum that does not match, content of the wrong shape. The
// error texts are written for the user.
Result<Backup> readBackupFile(std::string_view fileText);

// What a backup holds, for the confirmation before it replaces the data.
struct BackupSummary {
  std::string madeAt;
  size_t templates = 0;  // elements of the stored template list
  size_t records = 0;    // register rows
  size_t payees = 0;     // elements of the stored payee list
  size_t books = 0;      // elements of the stored cheque book list
  bool calibration = false;
  size_t keys = 0;  // every stored key, the above included
};

BackupSummary summarizeBackup(const Backup& backup);

// The summary as lines for the user: "Made: …", then one line per kind.
std::string backupSummaryText(const BackupSummary& summary);

}  // namespace ledrimo
