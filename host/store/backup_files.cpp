/*
 * Writes backup files next to the store. Every file goes through writeNewFile, which creates it
 * exclusively with mode 0600, fsyncs it and deletes it again on a failed write. restoreStore first
 * saves the current data under a timestamped name, numbering the name when it is taken, and
 * replaces the store only after that save succeeds. writeDailyBackup writes at most one dated file
 * per day and then prunes older dated files. Only names that match the exact daily pattern are
 * ever listed or deleted.
 */
#include "store/backup_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo::host {
namespace {

// A name taken this often in one second is being planted on purpose.
constexpr int kMaximumNameClashes = 1000;

// strerror's text is copied into a std::string straight away.
std::string errnoText(int error) { return std::strerror(error); }

// "2026-12-16T07-30-00Z": the instant to the second, fit for a file name.
std::string fileStamp(std::chrono::system_clock::time_point now) {
  // The time is cut to whole seconds in UTC, so two restores in the same second share one stamp;
  // backUpBeforeRestore tells them apart with numbered names. The 20 characters plus NUL fit in 32
  // bytes.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &utc);
  return stamp;
}

constexpr std::string_view kDailyPrefix = "ledrimo-backup-";
constexpr std::string_view kDailySuffix = ".json";

bool isDigits(std::string_view text) {
  // An empty text counts as digits; the caller only passes fixed-length slices.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "ledrimo-backup-YYYY-MM-DD.json" and nothing else.
bool isDailyBackupName(std::string_view name) {
  // The prefix ends in '-' and the suffix starts with '.', so they cannot overlap and the length
  // subtraction cannot wrap. Example: "ledrimo-backup-2026-1-01.json" gives the 9-character
  // "2026-1-01", which is rejected.
  if (!name.starts_with(kDailyPrefix) || !name.ends_with(kDailySuffix)) return false;
  const std::string_view date =
      name.substr(kDailyPrefix.size(), name.size() - kDailyPrefix.size() - kDailySuffix.size());
  return date.size() == 10 && date[4] == '-' && date[7] == '-' && isDigits(date.substr(0, 4)) &&
         isDigits(date.substr(5, 2)) && isDigits(date.substr(8, 2));
}

Result<std::vector<std::string>> dailyBackupNames(const std::string& folder) {
  // "." and ".." fail the name check. Matching names all have the same length and a zero-padded
  // date, so sorting them as text puts them in date order, oldest first.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return Error{"Cannot list " + folder + ": " + errnoText(errno)};
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (isDailyBackupName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// As writeNewFile; `nameTaken` tells whether the name already existed.
Status writeNewFile(const std::string& path, std::string_view text, bool& nameTaken) {
  int descriptor;
  do {
    // O_CREAT with O_EXCL refuses any existing name, including a symbolic link, even a dangling
    // one, so nothing is overwritten or followed. The open is retried when a signal interrupts it.
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (descriptor < 0 && errno == EINTR);
  // errno is read here, before the write and close calls below can change it.
  nameTaken = descriptor < 0 && errno == EEXIST;
  if (descriptor < 0) return Error{"Cannot create " + path + ": " + errnoText(errno)};
  std::string failure;
  while (!text.empty()) {
    // write may store only part of the text, so the loop carries on from where it stopped until
    // everything is written.
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      failure = "Cannot write " + path + ": " + errnoText(errno);
      break;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  if (failure.empty()) {
    int synced;
    do {
      // fsync makes the file reach the disk before success is reported.
      synced = ::fsync(descriptor);
    } while (synced < 0 && errno == EINTR);
    if (synced < 0) failure = "Cannot write " + path + " to disk: " + errnoText(errno);
  }
  ::close(descriptor);
  if (!failure.empty()) {
    // A half-written backup must not be mistaken for one later.
    ::unlink(path.c_str());
    return Error{std::move(failure)};
  }
  return Ok{};
}

}  // namespace

Result<std::string> backupTextOf(SqliteStore& store, std::chrono::system_clock::time_point now) {
  Result<BackupContent> content = store.contents();
  if (!content) return Error{content.error()};
  return backupFileText(content.value(), isoInstantText(now));
}

// A public wrapper for callers that do not need to know whether the name was taken.
Status writeNewFile(const std::string& path, std::string_view text) {
  bool nameTaken = false;
  return writeNewFile(path, text, nameTaken);
}

Status backUpStore(SqliteStore& store, const std::string& path,
                   std::chrono::system_clock::time_point now) {
  Result<std::string> text = backupTextOf(store, now);
  if (!text) return Error{text.error()};
  return writeNewFile(path, text.value());
}

Result<std::string> backUpBeforeRestore(SqliteStore& store, const std::string& storePath,
                                        std::chrono::system_clock::time_point now) {
  Result<std::string> text = backupTextOf(store, now);
  if (!text) return Error{text.error()};
  // Example: store "/d/store.sqlite3" at 07:30:00 UTC gives
  // "/d/store.sqlite3.before-restore-2026-12-16T07-30-00Z.json", then "...Z-2.json" up to
  // "...Z-1000.json".
  const std::string base = storePath + ".before-restore-" + fileStamp(now);
  for (int attempt = 1; attempt <= kMaximumNameClashes; ++attempt) {
    const std::string path =
        attempt == 1 ? base + ".json" : base + "-" + std::to_string(attempt) + ".json";
    bool nameTaken = false;
    Status written = writeNewFile(path, text.value(), nameTaken);
    if (written) return path;
    // Any failure other than a taken name, such as a missing folder, ends the search at once.
    if (!nameTaken) return Error{written.error()};
  }
  return Error{"Cannot back up the current data: too many files named " + base + "*.json"};
}

Result<std::string> restoreStore(SqliteStore& store, const std::string& storePath,
                                 const Backup& backup, std::chrono::system_clock::time_point now) {
  // The automatic backup must succeed before the store is touched; otherwise the replaced data
  // would be lost.
  Result<std::string> saved = backUpBeforeRestore(store, storePath, now);
  if (!saved) {
    return Error{"Nothing was restored: the current data could not be backed up first. " +
                 saved.error()};
  }
  if (Status replaced = store.replaceContents(backup.content); !replaced) {
    return Error{"Nothing was restored: " + replaced.error()};
  }
  return saved;
}

Result<std::optional<std::string>> writeDailyBackup(SqliteStore& store, const std::string& folder,
                                                    std::string_view today,
                                                    std::chrono::system_clock::time_point now,
                                                    size_t keep) {
  const std::string name =
      std::string(kDailyPrefix) + std::string(today) + std::string(kDailySuffix);
  // The date is checked inside the full name, so a value like "../x" is refused before any path is
  // built from it.
  if (!isDailyBackupName(name)) return Error{"Not a date: " + std::string(today)};
  std::string path = folder;
  if (!path.empty() && !path.ends_with('/')) path += '/';
  path += name;
  // When today's file already exists, the function returns before building the backup text.
  if (::access(path.c_str(), F_OK) == 0) return std::optional<std::string>();

  Result<std::string> text = backupTextOf(store, now);
  if (!text) return Error{text.error()};
  bool nameTaken = false;
  Status written = writeNewFile(path, text.value(), nameTaken);
  // A taken name here means today's file was made between the check above and the open, so it is
  // treated as already present.
  if (!written && nameTaken) return std::optional<std::string>();
  if (!written) return Error{written.error()};

  Result<std::vector<std::string>> names = dailyBackupNames(folder);
  if (!names) return Error{names.error()};
  const std::vector<std::string>& all = names.value();
  // Names run oldest first; every name before the last `keep` is deleted. Example: nine dated
  // files with keep 7 delete indices 0 and 1.
  for (size_t i = 0; i + keep < all.size(); ++i) {
    // A clock set back must not cost the backup just made.
    if (all[i] == name) continue;
    const std::string old = folder + (folder.ends_with('/') ? "" : "/") + all[i];
    // A file already gone (ENOENT) is not an error.
    if (::unlink(old.c_str()) != 0 && errno != ENOENT) {
      return Error{"Cannot remove the old backup " + old + ": " + errnoText(errno)};
    }
  }
  return std::optional<std::string>(path);
}

std::string dailyBackupFolder(const std::string& storePath) {
  // Example: "/tmp/a/store.sqlite3" gives "/tmp/a/backups"; a path without a slash gives the
  // relative "backups".
  const size_t slash = storePath.rfind('/');
  return (slash == std::string::npos ? std::string() : storePath.substr(0, slash + 1)) + "backups";
}

Result<std::optional<std::string>> writeDailyBackupBesideStore(
    SqliteStore& store, const std::string& storePath, std::string_view today,
    std::chrono::system_clock::time_point now) {
  const std::string folder = dailyBackupFolder(storePath);
  // An existing entry is accepted without checking its type or mode; a non-folder then fails when
  // the file is created.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return Error{"Cannot create " + folder + ": " + errnoText(errno)};
  }
  return writeDailyBackup(store, folder, today, now);
}

}  // namespace ledrimo::host
