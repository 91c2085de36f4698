#pragma once

#include <filesystem>
#include <string_view>

#include "ledrimo/result.hpp"

namespace ledrimo::embed {

enum class WriteOutcome { Unchanged, Written };

// Replaces the file with these contents unless it already holds exactly
// them, so that its time stamp, and with it every rebuild that depends on it,
// moves only when something changed. The new contents appear at once
// (written beside it, then renamed over it).
Result<WriteOutcome> writeIfChanged(const std::filesystem::path& file, std::string_view contents);

}  // namespace ledrimo::embed
