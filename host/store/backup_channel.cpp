/*
 * Routes the page's two store-wide commands. back_up_store turns the store's current contents into
 * backup-file text. restore_store checks the arguments, caps the text's size, parses it with
 * readBackupFile, and passes the parsed backup to restoreStore, which writes the automatic backup
 * before replacing anything. Every failure comes back as an Error message and leaves the store
 * unchanged.
 */
#include "store/backup_channel.hpp"

#include "ledrimo/backup/backup_file.hpp"
#include "store/backup_files.hpp"

namespace ledrimo::host {
namespace {

constexpr std::string_view kBackUpCommand = "back_up_store";
constexpr std::string_view kRestoreCommand = "restore_store";

Error invalidArgs(std::string_view command, const std::string& reason) {
  return Error{"invalid args for command `" + std::string(command) + "`: " + reason};
}

}  // namespace

bool isBackupCommand(std::string_view command) {
  return command == kBackUpCommand || command == kRestoreCommand;
}

Result<nlohmann::json> handleBackupCommand(SqliteStore& store, const std::string& storePath,
                                           std::string_view command, const nlohmann::json& args,
                                           std::chrono::system_clock::time_point now) {
  // Null arguments are accepted, so back_up_store also works with none; arrays, strings and
  // numbers are refused for both commands.
  if (!args.is_null() && !args.is_object()) return invalidArgs(command, "expected an object");
  if (command == kBackUpCommand) {
    Result<std::string> text = backupTextOf(store, now);
    if (!text) return Error{text.error()};
    return nlohmann::json(std::move(text).value());
  }
  // Any other command name is reported as not found.
  if (command != kRestoreCommand) return Error{"command " + std::string(command) + " not found"};

  // find is only called on an object; for null arguments the iterator is end(), so the check below
  // refuses a restore without a text.
  const auto text = args.is_object() ? args.find("text") : args.end();
  if (!args.is_object() || text == args.end() || !text->is_string()) {
    return invalidArgs(command, "`text` must be the backup file's text");
  }
  const std::string& fileText = text->get_ref<const std::string&>();
  // The size is checked before parsing, so an oversized text is refused without being read.
  if (fileText.size() > kMaxRestoredFileBytes) {
    return invalidArgs(command, "the file is " + std::to_string(fileText.size()) +
                                    " bytes, more than any backup this program writes");
  }
  Result<Backup> backup = readBackupFile(fileText);
  if (!backup) return Error{backup.error()};
  Result<std::string> saved = restoreStore(store, storePath, backup.value(), now);
  if (!saved) return Error{saved.error()};
  // The summary describes the parsed backup that was just restored, not a fresh read of the store.
  return nlohmann::json{{"automaticBackup", saved.value()},
                        {"summary", backupSummaryText(summarizeBackup(backup.value()))}};
}

}  // namespace ledrimo::host
