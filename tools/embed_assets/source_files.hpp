#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::embed {

// A file to embed: its key inside the interface and where it lies on disk.
struct SourceFile {
  std::string key;  // "/" + path relative to its root, "/"-separated
  std::filesystem::path location;
  std::string bytes;
};

// Every file under the roots, sorted by key, with its contents read. Files
// whose name begins with "._" (file-system metadata) are left out; a key
// found under two roots is an error, since one would hide the other.
Result<std::vector<SourceFile>> collectSourceFiles(const std::vector<std::filesystem::path>& roots);

}  // namespace ledrimo::embed
