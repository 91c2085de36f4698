/*
 * Implements the backup and restore commands of the command-line tool. Both commands read their
 * options through readArguments. It prints help or a usage error itself and returns the exit
 * status to stop with; a command goes on only when it returns nothing. Backup checks that the
 * store file exists before opening it, then writes the store's content to a new file. Restore
 * reads and checks the backup file fully before opening the store, so a damaged or foreign file
 * changes nothing. Usage mistakes exit with kExitUsage, store or write failures with kExitFailure,
 * and a file that is not a sound backup with kExitDamagedBackup.
 */
#include "backup_command.hpp"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ledrimo/backup/backup_file.hpp"
#include "print_inputs.hpp"
#include "store/backup_files.hpp"
#include "store/sqlite_store.hpp"
#include "usage.hpp"

namespace ledrimo::cli {
namespace {

// Reports the message under the command's name and returns kExitUsage, for mistakes in what the
// user asked for or named.
int usageError(std::ostream& err, std::string_view command, const std::string& message) {
  return reportError(err, command, kExitUsage, message);
}

// Same as usageError but returns kExitFailure, for a store or file that could not be opened or
// written.
int failure(std::ostream& err, std::string_view command, const std::string& message) {
  return reportError(err, command, kExitFailure, message);
}

// The options and the one file argument both commands take.
struct Arguments {
  std::optional<std::string_view> store;
  std::optional<std::string_view> output;
  // The one positional argument; only restore can fill it, because readArguments refuses any
  // positional when takesOutput is set, as it is for backup.
  std::optional<std::string_view> file;
};

// Nothing when the arguments were read; else the exit status (help or a
// usage error), already reported.
std::optional<int> readArguments(std::span<const std::string_view> args, std::string_view command,
                                 bool takesOutput, Arguments& read, std::ostream& out,
                                 std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Help wins wherever it appears: usage is printed and kExitOk returned before anything else is
    // checked, so `restore --help` needs no --store.
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    std::string message;
    // --store is tried first, then -o and --output, but the later readers run only for backup and
    // only while no earlier one claimed the argument, so each argument feeds at most one option.
    OptionRead taken = readValueOption(args, i, "--store", read.store, message);
    if (takesOutput && taken == OptionRead::NotMine) {
      taken = readValueOption(args, i, "-o", read.output, message);
    }
    if (takesOutput && taken == OptionRead::NotMine) {
      taken = readValueOption(args, i, "--output", read.output, message);
    }
    // A recognised option that could not take its value is a usage error; the option reader has
    // put the reason in message.
    if (taken == OptionRead::Failed) return usageError(err, command, message);
    if (taken == OptionRead::Taken) continue;
    // The size check lets a lone "-" through as a file name instead of an unknown option.
    if (arg.starts_with("-") && arg.size() > 1) {
      return usageError(err, command, "unknown option '" + std::string(arg) + "'");
    }
    // Backup takes no positional argument and restore takes one; a second one is refused rather
    // than quietly replacing the first.
    if (takesOutput || read.file) {
      return usageError(err, command, "unexpected argument '" + std::string(arg) + "'");
    }
    read.file = arg;
  }
  // --store is checked only after the loop, so it may come anywhere; a missing -o or file is left
  // to each command to report.
  if (!read.store) return usageError(err, command, "missing --store PATH");
  return std::nullopt;
}

// Reads the whole file in binary mode so bytes such as line ends reach the parser unchanged; a
// file that cannot be opened and a read error give the same "cannot read PATH" message.
Result<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"cannot read " + path};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only bad() counts as failure here, since reaching end of file is how the read normally stops.
  if (in.bad()) return Error{"cannot read " + path};
  return text;
}

// True only when stat succeeds and finds a regular file; stat follows links, so a link to a
// regular file counts, while a directory or missing path gives false.
bool isFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int runBackup(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  constexpr std::string_view kCommand = "backup";
  Arguments read;
  if (std::optional<int> stop = readArguments(args, kCommand, true, read, out, err)) return *stop;
  if (!read.output) return usageError(err, kCommand, "missing -o FILE");
  const std::string storePath(*read.store);
  // Opening would create an empty store where none is.
  if (!isFile(storePath)) return usageError(err, kCommand, "no data store at " + storePath);

  Result<std::unique_ptr<host::SqliteStore>> store = host::SqliteStore::open(storePath);
  if (!store) return failure(err, kCommand, store.error());
  const std::string outputPath(*read.output);
  if (Status written =
          host::backUpStore(*store.value(), outputPath, std::chrono::system_clock::now());
      !written) {
    return failure(err, kCommand, written.error());
  }
  out << "Backed up " << storePath << " to " << outputPath << "\n";
  return kExitOk;
}

int runRestore(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  constexpr std::string_view kCommand = "restore";
  Arguments read;
  // takesOutput is false, so -o is an unknown option here and the backup file is taken as the
  // positional argument.
  if (std::optional<int> stop = readArguments(args, kCommand, false, read, out, err)) return *stop;
  if (!read.file) return usageError(err, kCommand, "missing the backup FILE");
  const std::string backupPath(*read.file);
  const std::string storePath(*read.store);

  Result<std::string> text = readFile(backupPath);
  // An unreadable backup file is treated as a usage mistake, like a wrong path, not as a failure
  // of the store.
  if (!text) return usageError(err, kCommand, text.error());
  // Parsing and checking happen before the store is opened, so a damaged or foreign file never
  // touches the store.
  Result<Backup> backup = readBackupFile(text.value());
  if (!backup) {
    // Written directly rather than through reportError so a second line can say nothing was
    // restored; the status is kExitDamagedBackup.
    err << "ledrimo-cli " << kCommand << ": " << backupPath << ": " << backup.error() << "\n"
        << "Nothing was restored.\n";
    return kExitDamagedBackup;
  }
  Result<std::unique_ptr<host::SqliteStore>> store = host::SqliteStore::open(storePath);
  if (!store) return failure(err, kCommand, store.error());
  // restoreStore returns the path of the copy of the data it replaced, which the success message
  // names.
  Result<std::string> saved = host::restoreStore(*store.value(), storePath, backup.value(),
                                                 std::chrono::system_clock::now());
  if (!saved) return failure(err, kCommand, saved.error());
  out << "Restored " << storePath << " from " << backupPath << ":\n"
      << backupSummaryText(summarizeBackup(backup.value())) << "The data it replaced is kept in "
      << saved.value() << "\n";
  return kExitOk;
}

}  // namespace ledrimo::cli
