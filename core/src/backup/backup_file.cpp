/*
 * Writes and reads backup files. backupFileText turns the stored entries and register rows into
 * one JSON object whose last member is a SHA-256 checksum of every byte before it. readBackupFile
 * checks the format, the version and that checksum before it rebuilds the content. The checksum
 * member is joined onto the dumped text by hand, so the reader finds it by searching the raw file
 * text (splitChecksum) rather than through the parsed JSON. summarizeBackup counts what a read
 * backup holds, and backupSummaryText turns those counts into lines of text.
 */
#include "ledrimo/backup/backup_file.hpp"

#include <optional>

#include "ledrimo/backup/sha256.hpp"
#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/cheque/saved_payees.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// The writer appends exactly this text after the body and the reader searches for its last
// occurrence, so both sides depend on it byte for byte.
constexpr std::string_view kChecksumMember = ",\"sha256\":\"";
// A backup nests four levels (file, content, records, record); foreign text
// nesting deeper is refused before it is parsed.
constexpr int kBackupNesting = 8;

Error damaged(std::string_view why) {
  return Error{"The backup file is damaged: " + std::string(why) + "."};
}

const Error kForeign{"This file is not a Ledrimo backup."};

bool isLowerHex(std::string_view text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The checksummed bytes and the checksum written after them, when the file
// ends the way the writer ends it.
struct Checksummed {
  std::string_view body;
  std::string_view sha256;
};

// Drops one trailing newline, finds the last checksum member, and accepts only 64 lowercase hex
// digits followed by the closing quote and brace. The body is everything before the member: the
// dumped file without its closing brace, which is exactly what backupFileText hashed.
std::optional<Checksummed> splitChecksum(std::string_view fileText) {
  std::string_view text = fileText;
  if (text.ends_with('\n')) text.remove_suffix(1);
  const size_t at = text.rfind(kChecksumMember);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view tail = text.substr(at + kChecksumMember.size());
  // 64 + 2 is the hex digest plus the closing quote and brace, so any other text after the digest
  // fails the match.
  if (tail.size() != 64 + 2 || !tail.ends_with("\"}")) return std::nullopt;
  const std::string_view hex = tail.substr(0, 64);
  if (!isLowerHex(hex)) return std::nullopt;
  return Checksummed{text.substr(0, at), hex};
}

// Returns a message naming the first entry key, entry value or record text that is not valid
// UTF-8, checked in that order, so only valid text reaches the dump that backupFileText makes.
std::optional<std::string> utf8Fault(const BackupContent& content) {
  for (const auto& [key, value] : content.entries) {
    if (!isValidUtf8(key)) return "a stored key is not valid UTF-8 text";
    if (!isValidUtf8(value)) return "the text stored under " + key + " is not valid UTF-8";
  }
  for (const RecordRow& row : content.rows) {
    if (!isValidUtf8(row.text)) {
      return "the register record at position " + std::to_string(row.position) +
             " is not valid UTF-8";
    }
  }
  return std::nullopt;
}

// The content must be an object with an "entries" object whose values are all strings, and a
// "records" array of objects, each with an integer "position" and a string "text". The first fault
// found returns an error, and no partial content is returned.
Result<BackupContent> contentFrom(const Json& content) {
  if (!content.is_object()) return damaged("its content is not an object");
  const auto entries = content.find("entries");
  const auto records = content.find("records");
  if (entries == content.end() || !entries->is_object()) {
    return damaged("its content has no stored keys");
  }
  if (records == content.end() || !records->is_array()) {
    return damaged("its content has no register");
  }
  BackupContent read;
  for (const auto& [key, value] : entries->items()) {
    if (!value.is_string()) return damaged("the value of " + key + " is not a text");
    read.entries.emplace(key, value.get<std::string>());
  }
  // Empty until the first record, so the first position may be any integer; after that positions
  // must rise strictly, so 3 followed by 3 is refused.
  std::optional<int64_t> previous;
  for (const Json& record : *records) {
    const auto position = record.is_object() ? record.find("position") : record.end();
    const auto text = record.is_object() ? record.find("text") : record.end();
    if (position == record.end() || !position->is_number_integer() || text == record.end() ||
        !text->is_string()) {
      return damaged("a register record lacks its position or its text");
    }
    const auto at = position->get<int64_t>();
    if (previous && at <= *previous) return damaged("the register's records are out of order");
    previous = at;
    read.rows.push_back(recordRowFor(at, text->get<std::string>()));
  }
  return read;
}

// Counts the elements of the JSON list stored under the key; it is 0 when the key is absent or
// jsonListElements cannot read the text as a list.
size_t listLength(const BackupContent& content, std::string_view key) {
  const auto found = content.entries.find(key);
  if (found == content.entries.end()) return 0;
  const auto elements = jsonListElements(found->second);
  return elements ? elements->size() : 0;
}

// The stored template list: {"formatVersion":…,"templates":[…]}, or a bare
// list as older versions stored it.
size_t templateCount(const BackupContent& content) {
  const auto found = content.entries.find(kTemplatesKey);
  if (found == content.entries.end()) return 0;
  if (const auto elements = jsonListElements(found->second)) return elements->size();
  // Text that nestsDeeperThan flags counts as zero templates instead of being parsed.
  if (nestsDeeperThan(found->second)) return 0;
  // Parsed without exceptions; a parse failure gives a value that is not an object, so the count
  // falls to 0.
  const Json stored = Json::parse(found->second, nullptr, false);
  const auto templates = stored.is_object() ? stored.find("templates") : stored.end();
  return stored.is_object() && templates != stored.end() && templates->is_array()
             ? templates->size()
             : 0;
}

// plural(1, "cheque", "cheques") gives "1 cheque"; plural(0, ...) gives "0 cheques".
std::string plural(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The file members are written in the order format, formatVersion, madeAt, content. The object is
// dumped compactly, its final '}' is removed, the rest is hashed, and then the checksum member, a
// closing brace and a newline are appended.
Result<std::string> backupFileText(const BackupContent& content, std::string_view madeAt) {
  if (std::optional<std::string> fault = utf8Fault(content)) {
    return Error{"Cannot back up: " + *fault + "."};
  }
  Json entries = Json::object();
  for (const auto& [key, value] : content.entries) entries[key] = value;
  Json records = Json::array();
  for (const RecordRow& row : content.rows) {
    records.push_back(Json{{"position", row.position}, {"text", row.text}});
  }
  Json file = Json::object();
  file["format"] = kBackupFormat;
  file["formatVersion"] = kBackupFormatVersion;
  file["madeAt"] = madeAt;
  file["content"] = Json{{"entries", std::move(entries)}, {"records", std::move(records)}};
  std::string body = file.dump();
  // A dumped object always ends in '}', so exactly that brace is dropped and the text stays open
  // for one more member.
  body.pop_back();  // the closing brace: the checksum member follows the content
  const std::string checksum = sha256Hex(body);
  return body + std::string(kChecksumMember) + checksum + "\"}\n";
}

Result<Backup> readBackupFile(std::string_view fileText) {
  const StoredJson parsed = parseStoredJson(fileText, kBackupNesting);
  // A file that starts as a backup but does not parse was ours once.
  const bool looksOurs = fileText.starts_with("{\"format\":\"ledrimo-backup\"");
  if (!parsed.value) return looksOurs ? damaged("it is not complete JSON text") : kForeign;
  const Json& file = *parsed.value;
  if (!file.is_object()) return kForeign;
  const auto format = file.find("format");
  if (format == file.end() || !format->is_string() || format->get<std::string>() != kBackupFormat) {
    return kForeign;
  }

  const auto version = file.find("formatVersion");
  if (version == file.end() || !version->is_number_integer()) {
    return damaged("it has no format version");
  }
  // The version is checked before the checksum, so a file of another version gets this message
  // rather than a checksum complaint.
  if (*version != kBackupFormatVersion) {
    return Error{"This backup has format version " + version->dump() +
                 ", which this version of Ledrimo cannot read (it reads version " +
                 std::to_string(kBackupFormatVersion) + ")."};
  }
  // The checksum is verified against the raw file bytes, not against a re-dump of the parsed JSON.
  const std::optional<Checksummed> checksummed = splitChecksum(fileText);
  if (!checksummed) return damaged("its checksum is missing or not where it belongs");
  if (sha256Hex(checksummed->body) != checksummed->sha256) {
    return damaged("its content does not match its checksum");
  }
  const auto madeAt = file.find("madeAt");
  if (madeAt == file.end() || !madeAt->is_string()) return damaged("it has no date");
  const auto content = file.find("content");
  if (content == file.end()) return damaged("it has no content");
  // An error from contentFrom is copied into this function's own result type.
  Result<BackupContent> read = contentFrom(*content);
  if (!read) return Error{read.error()};
  return Backup{madeAt->get<std::string>(), std::move(read).value()};
}

// Templates are counted in either stored layout. Calibration only records whether its key is
// present, and keys counts every stored entry.
BackupSummary summarizeBackup(const Backup& backup) {
  BackupSummary summary;
  summary.madeAt = backup.madeAt;
  summary.templates = templateCount(backup.content);
  summary.payees = listLength(backup.content, kPayeesKey);
  summary.books = listLength(backup.content, kChequeBooksKey);
  summary.records = backup.content.rows.size();
  summary.calibration = backup.content.entries.contains(kCalibrationKey);
  summary.keys = backup.content.entries.size();
  return summary;
}

std::string backupSummaryText(const BackupSummary& summary) {
  std::string text = "Made: " + summary.madeAt + "\n";
  text += "Templates: " + std::to_string(summary.templates) + "\n";
  text += "Register: " + plural(summary.records, "cheque", "cheques") + "\n";
  text += "Saved payees: " + std::to_string(summary.payees) + "\n";
  text += "Cheque books: " + std::to_string(summary.books) + "\n";
  text += std::string("Calibration: ") + (summary.calibration ? "yes" : "no") + "\n";
  text += "Stored keys: " + std::to_string(summary.keys) + "\n";
  return text;
}

}  // namespace ledrimo
