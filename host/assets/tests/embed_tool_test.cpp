// Runs the real embedding generator on folders made here and reads its
// output back through the AssetStore.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "brotli_test_support.hpp"
#include "ledrimo/host/asset_store.hpp"

// environ is handed to posix_spawn, so the generator runs with this test's environment.
extern char** environ;

namespace ledrimo::host {
namespace {

namespace fs = std::filesystem;
using testing::asText;

// Each fixture owns a folder made by mkdtemp, removed with all its contents on destruction.
// Removal errors are ignored so the destructor cannot throw, and copying is deleted so no two
// owners remove the same folder.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "ledrimo-embed-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so pattern holds the created folder's name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// O_EXCL and O_NOFOLLOW make creation fail rather than overwrite an existing file or follow a
// link. A test that replaces a file removes the old one first.
void writeNewFile(const fs::path& file, std::string_view contents) {
  fs::create_directories(file.parent_path());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + file.string());
  // A short write counts as a failure; there is no retry.
  const bool written =
      ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ToolRun {
  int exitCode;
  std::string errorOutput;
};

// Runs the generator with an argument list (no shell) and its standard error
// captured in a file.
ToolRun runTool(const fs::path& work, const std::vector<std::string>& arguments) {
  // The counter gives each run its own error file, because the O_EXCL open below would fail on a
  // name already used.
  static int runs = 0;
  const fs::path errorFile = work / ("stderr-" + std::to_string(++runs));
  // LEDRIMO_EMBED_TOOL is both the program spawned and argv[0]. argv points into the strings of
  // words, so words must outlive the spawn.
  std::vector<std::string> words{LEDRIMO_EMBED_TOOL};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is thrown away; only standard error is kept, for the failure messages tests
  // check.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start the generator");
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  // A run ended by a signal reports -1, which no test expects as an exit code.
  return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errorFile)};
}

struct TableRow {
  std::uint64_t offset;
  std::uint64_t compressedSize;
  std::uint64_t originalSize;
};

// Reads the rows {"path"sv, offset, compressed size, original size} of the
// generated table, undoing its string escapes (three-digit octal, \n).
std::map<std::string, TableRow> parseTable(const std::string& source) {
  std::map<std::string, TableRow> rows;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    // A row is a line of four spaces, a brace and a quote; every other line of the generated
    // source is skipped.
    if (!line.starts_with("    {\"")) continue;
    std::string path;
    // Starting at 6 skips the four spaces, the brace and the opening quote.
    size_t i = 6;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        path += line[i];
      } else if (line[i + 1] == 'n') {
        path += '\n';
        i += 1;
      } else {
        // Any escape other than \n is read as three octal digits, so \303 gives byte 0xC3. i lands
        // on the last digit and the loop's ++i moves past it.
        path += static_cast<char>(std::stoi(line.substr(i + 1, 3), nullptr, 8));
        i += 3;
      }
    }
    TableRow row{};
    // i is on the closing quote, so reading starts at the sv suffix. Each number in the generated
    // source ends in a literal u, which the format matches after each conversion.
    if (std::sscanf(line.c_str() + i + 1, "sv, %" SCNu64 "u, %" SCNu64 "u, %" SCNu64 "u}",
                    &row.offset, &row.compressedSize, &row.originalSize) != 3) {
      throw std::runtime_error("unreadable table row: " + line);
    }
    // A path that occurs twice keeps its last row.
    rows[path] = row;
  }
  return rows;
}

// One generator run over two folders, with its outputs in the work folder.
class EmbedTool : public ::testing::Test {
 protected:
  // ui and assets are the generator's two input folders; the out folder for its outputs is not
  // made here.
  fs::path ui() const { return work_.path() / "ui"; }
  fs::path assets() const { return work_.path() / "assets"; }
  fs::path blobFile() const { return work_.path() / "out" / "blob.bin"; }
  fs::path tableFile() const { return work_.path() / "out" / "table.cpp"; }

  ToolRun run() {
    return runTool(work_.path(), {"--blob", blobFile().string(), "--table", tableFile().string(),
                                  ui().string(), assets().string()});
  }

  // The generated table and blob, read back through the store.
  std::map<std::string, std::string> embeddedFiles() {
    // blob_ and paths_ are members because the entries only view them: the store reads through
    // those views, so both must stay alive and unchanged while it is used.
    blob_ = readFile(blobFile());
    paths_.clear();
    std::vector<AssetEntry> entries;
    for (const auto& [path, row] : parseTable(readFile(tableFile()))) {
      // A row reaching past the blob is reported and left out, so the store never receives an
      // out-of-range view.
      if (row.offset + row.compressedSize > blob_.size()) {
        ADD_FAILURE() << path << " lies outside the blob";
        continue;
      }
      paths_.push_back(path);
      const auto* data = reinterpret_cast<const std::uint8_t*>(blob_.data()) + row.offset;
      entries.push_back(AssetEntry{"", {data, row.compressedSize}, row.originalSize});
    }
    // Paths are set only after paths_ has stopped growing, since push_back may reallocate and move
    // its strings, leaving earlier views dangling.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].path = paths_[i];
    auto store = AssetStore::create(std::move(entries));
    if (!store) throw std::runtime_error(store.error());
    std::map<std::string, std::string> files;
    // Every entry is decoded through read, so a wrong offset or size shows as a read error or a
    // wrong body.
    for (const AssetEntry& entry : store.value().entries()) {
      auto bytes = store.value().read(entry.path);
      EXPECT_TRUE(bytes.ok()) << bytes.error();
      if (bytes) files[std::string(entry.path)] = std::string(asText(bytes.value()));
    }
    return files;
  }

  TemporaryFolder work_;
  std::string blob_;
  std::vector<std::string> paths_;
};

// Files named ._ beside real ones must be left out. The expected map lists every other file under
// its path from its folder's root, whichever folder it lies in.
TEST_F(EmbedTool, EmbedsEveryFileOfBothFoldersButMetadata) {
  const std::string metadata(166, '\0');
  const std::map<std::string, std::string> expected{
      {"/index.html", "<!doctype html><div id=\"root\"></div>"},
      {"/assets/index-abc123.js", std::string(5000, 'x') + "console.log(1)"},
      {"/bank-templates/Nation Trust.jpeg", "nation trust image"},
      {"/bank-templates/commercial bank .jpeg", "space before the dot"},
      {"/caf\xC3\xA9 \"quoted\" ?\\.txt", "awkward name"},
      {"/manifest.json", "{}"},
      {"/bank-templates/CTS.jpeg", "cts image"},
      {"/empty.txt", ""},
  };
  for (const auto& [key, contents] : expected) {
    // Two keys are written under assets and the rest under ui, so the output must merge both
    // trees.
    const bool fromAssets = key == "/manifest.json" || key == "/bank-templates/CTS.jpeg";
    writeNewFile((fromAssets ? assets() : ui()) / key.substr(1), contents);
  }
  writeNewFile(ui() / "._index.html", metadata);
  writeNewFile(assets() / "bank-templates" / "._CTS.jpeg", metadata);

  const ToolRun result = run();
  ASSERT_EQ(0, result.exitCode) << result.errorOutput;
  EXPECT_EQ(expected, embeddedFiles());
}

// Three files with the same bytes must share one offset and compressed size in the blob. The 4
// rows are those three plus index.html.
TEST_F(EmbedTool, IdenticalFilesShareOneStream) {
  const std::string image(20000, 'j');
  writeNewFile(ui() / "index.html", "<div id=\"root\"></div>");
  for (const char* name :
       {"commercial bank .jpeg", "commercial bank.jpeg", "commercial-bank.jpeg"}) {
    writeNewFile(assets() / "bank-templates" / name, image);
  }
  ASSERT_EQ(0, run().exitCode);
  const auto rows = parseTable(readFile(tableFile()));
  ASSERT_EQ(4u, rows.size());
  const TableRow& first = rows.at("/bank-templates/commercial bank .jpeg");
  for (const char* key :
       {"/bank-templates/commercial bank.jpeg", "/bank-templates/commercial-bank.jpeg"}) {
    EXPECT_EQ(first.offset, rows.at(key).offset) << key;
    EXPECT_EQ(first.compressedSize, rows.at(key).compressedSize) << key;
  }
  EXPECT_EQ(image, embeddedFiles().at("/bank-templates/commercial-bank.jpeg"));
}

// A path found in both folders ends the run with code 1, names the path and both folders, and
// leaves neither output behind.
TEST_F(EmbedTool, RefusesAPathFoundInBothFolders) {
  writeNewFile(ui() / "icons" / "icon.svg", "<svg/>");
  writeNewFile(assets() / "icons" / "icon.svg", "<svg></svg>");
  const ToolRun result = run();
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.errorOutput.find("\"/icons/icon.svg\""))
      << result.errorOutput;
  EXPECT_NE(std::string::npos, result.errorOutput.find((ui() / "icons").string()))
      << result.errorOutput;
  EXPECT_NE(std::string::npos, result.errorOutput.find((assets() / "icons").string()))
      << result.errorOutput;
  EXPECT_FALSE(fs::exists(tableFile()));
  EXPECT_FALSE(fs::exists(blobFile()));
}

// A missing input folder is an error that names it, not an empty tree.
TEST_F(EmbedTool, RefusesAMissingFolder) {
  writeNewFile(ui() / "index.html", "<div id=\"root\"></div>");
  const ToolRun result = run();  // assets() was never made
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.errorOutput.find(assets().string())) << result.errorOutput;
}

// An unchanged rerun must leave both outputs untouched, which is checked by back-dating them a
// year; a changed input must rewrite both.
TEST_F(EmbedTool, RewritesItsOutputsOnlyWhenTheyChange) {
  writeNewFile(ui() / "index.html", "<div id=\"root\"></div>");
  writeNewFile(assets() / "manifest.json", R"({"name": "first"})");
  ASSERT_EQ(0, run().exitCode);

  // Back-date the outputs: an unchanged run must leave them exactly as they are.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(blobFile(), longAgo);
  fs::last_write_time(tableFile(), longAgo);
  ASSERT_EQ(0, run().exitCode);
  EXPECT_EQ(longAgo, fs::last_write_time(blobFile()));
  EXPECT_EQ(longAgo, fs::last_write_time(tableFile()));

  // The old manifest is removed first because writeNewFile refuses to replace a file.
  fs::remove(assets() / "manifest.json");
  writeNewFile(assets() / "manifest.json", R"({"name": "second, longer"})");
  ASSERT_EQ(0, run().exitCode);
  EXPECT_NE(longAgo, fs::last_write_time(blobFile()));
  EXPECT_NE(longAgo, fs::last_write_time(tableFile()));
  // embeddedFiles rereads both outputs on each call, so the second call sees the same new files.
  EXPECT_EQ(R"({"name": "second, longer"})", embeddedFiles().at("/manifest.json"));
  EXPECT_EQ("<div id=\"root\"></div>", embeddedFiles().at("/index.html"));
}

}  // namespace
}  // namespace ledrimo::host
