#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// The largest backup file the page may hand over for a restore: far more
// than years of cheques, far less than would strain the program.
inline constexpr std::size_t kMaxRestoredFileBytes = 256u * 1024u * 1024u;

// The page's two commands on the durable store as a whole:
//   back_up_store {}            → the backup file's text of the data stored now
//   restore_store {"text": T}   → {"automaticBackup": path, "summary": text}, once
//                                 the data is replaced by the backup file T's
// The restore reads T itself (the page's reading is not trusted) and writes
// the automatic backup of the data it replaces beside the store, never
// anywhere the page names.
bool isBackupCommand(std::string_view command);

Result<nlohmann::json> handleBackupCommand(SqliteStore& store, const std::string& storePath,
                                           std::string_view command, const nlohmann::json& args,
                                           std::chrono::system_clock::time_point now);

}  // namespace ledrimo::host
