#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ledrimo::cli {

// `backup --store PATH -o FILE`: writes a backup of the desktop program's
// data store to a new file.
int runBackup(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// `restore --store PATH FILE`: replaces the store's data with the backup's,
// after backing the current data up beside the store. Asks nothing.
int runRestore(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
