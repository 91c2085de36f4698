/*
 * Dispatches ledrimo-cli on its first argument. The help words print the usage to out with status
 * 0. A known command name hands the remaining arguments to that command's runner. No arguments, or
 * an unknown command, writes to err and returns the usage status.
 */
#include "cli.hpp"

#include <string>

#include "backup_command.hpp"
#include "batch_command.hpp"
#include "render_command.hpp"
#include "test_sheet_command.hpp"
#include "usage.hpp"
#include "words_command.hpp"

namespace ledrimo::cli {

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  const std::string_view command = args.front();
  const auto rest = args.subspan(1);
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command == "words") return runWords(rest, out, err);
  if (command == "render") return runRender(rest, out, err);
  if (command == "test-sheet") return runTestSheet(rest, out, err);
  if (command == "backup") return runBackup(rest, out, err);
  if (command == "restore") return runRestore(rest, out, err);
  // Only batch takes its row reader as an argument; here that reader is readBatchRows, the CSV
  // payment import.
  if (command == "batch") return runBatchWith(readBatchRows, rest, out, err);
  err << "ledrimo-cli: unknown command '" << command << "' (try --help)\n";
  return kExitUsage;
}

}  // namespace ledrimo::cli
