#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/backup/backup_file.hpp"
#include "ledrimo/result.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// Writes text to a new file: created exclusively (an existing file, or a
// link under the name, is never replaced or followed) with mode 0600, and
// synced to disk before it returns.
Status writeNewFile(const std::string& path, std::string_view text);

// The backup file's text of the store's current data, made at `now`.
Result<std::string> backupTextOf(SqliteStore& store, std::chrono::system_clock::time_point now);

// Writes a backup of the store's current data to a new file at `path`.
Status backUpStore(SqliteStore& store, const std::string& path,
                   std::chrono::system_clock::time_point now);

// The automatic backup a restore writes first, beside the store:
// "{storePath}.before-restore-2026-12-16T07-30-00Z.json", with "-2", "-3"…
// before ".json" when that name is taken. Gives the file's path.
Result<std::string> backUpBeforeRestore(SqliteStore& store, const std::string& storePath,
                                        std::chrono::system_clock::time_point now);

// Replaces the store's data with the backup's, after writing the automatic
// backup of the data it replaces; nothing is replaced when that backup
// cannot be written. Gives the automatic backup's path.
Result<std::string> restoreStore(SqliteStore& store, const std::string& storePath,
                                 const Backup& backup, std::chrono::system_clock::time_point now);

// The daily automatic backup: "ledrimo-backup-{today}.json" in `folder`
// (today as YYYY-MM-DD), written when the folder holds none for today; then
// only the `keep` latest daily backups stay. Only files named exactly so are
// ever removed. Gives the new file's path, or nothing when today's exists.
inline constexpr size_t kDailyBackupsKept = 7;
Result<std::optional<std::string>> writeDailyBackup(SqliteStore& store, const std::string& folder,
                                                    std::string_view today,
                                                    std::chrono::system_clock::time_point now,
                                                    size_t keep = kDailyBackupsKept);

// The folder of the desktop program's daily backups: "backups" beside the
// store.
std::string dailyBackupFolder(const std::string& storePath);

// The daily backup at the program's start: the folder beside the store is
// made (0700) when missing, then writeDailyBackup.
Result<std::optional<std::string>> writeDailyBackupBesideStore(
    SqliteStore& store, const std::string& storePath, std::string_view today,
    std::chrono::system_clock::time_point now);

}  // namespace ledrimo::host
