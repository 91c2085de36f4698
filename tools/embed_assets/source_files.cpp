/*
 * Gathers the files to embed. addRoot walks each root recursively into one map from key to
 * location, shared across roots. collectSourceFiles then reads each file in key order. Root order
 * only decides which pair of paths a duplicate error names.
 */
#include "source_files.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace ledrimo::embed {
namespace {

namespace fs = std::filesystem;

bool isMetadataFile(const fs::path& file) { return file.filename().string().starts_with("._"); }

Result<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reaching eof is the normal end. A file that could not be opened sets failbit without eof, so
  // it is reported rather than embedded as empty.
  if (!in.good() && !in.eof()) return Error{"cannot read " + file.string()};
  return bytes;
}

// Adds the files of one root to the map, refusing a key already taken.
Status addRoot(const fs::path& root, std::map<std::string, fs::path>& found) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    return Error{"the folder " + root.string() + " does not exist or is not a folder"};
  }
  // The walk reports errors through ec. The loop stops on the first one and it is reported after
  // the loop, not skipped.
  fs::recursive_directory_iterator walk(root, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    // is_regular_file follows links, so a link to a file is embedded under the link's own name.
    if (!walk->is_regular_file(ec) || isMetadataFile(walk->path())) continue;
    // For root "ui" and file "ui/css/main.css" the key is "/css/main.css"; generic_string gives
    // "/" separators on every platform.
    const std::string key = "/" + walk->path().lexically_relative(root).generic_string();
    const auto [place, added] = found.emplace(key, walk->path());
    if (!added) {
      return Error{"\"" + key + "\" is in two folders (" + place->second.string() + " and " +
                   walk->path().string() + "); one would hide the other"};
    }
  }
  if (ec) return Error{"cannot list " + root.string() + ": " + ec.message()};
  return Ok{};
}

}  // namespace

Result<std::vector<SourceFile>> collectSourceFiles(const std::vector<fs::path>& roots) {
  std::map<std::string, fs::path> found;  // sorted, so the output never depends on listing order
  for (const fs::path& root : roots) {
    if (auto added = addRoot(root, found); !added) return Error{added.error()};
  }
  std::vector<SourceFile> files;
  files.reserve(found.size());
  for (auto& [key, location] : found) {
    auto bytes = readWholeFile(location);
    if (!bytes) return Error{bytes.error()};
    files.push_back(SourceFile{key, location, std::move(bytes).value()});
  }
  return files;
}

}  // namespace ledrimo::embed
