// Builds the interface files into the host: compresses every file under the
// given folders with Brotli into one blob and writes the C++ table that maps
// each path to its stream. Runs on every build; writes only what changed.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "blob_builder.hpp"
#include "compression_cache.hpp"
#include "output_file.hpp"
#include "source_files.hpp"
#include "table_source.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ledrimo;
using namespace ledrimo::embed;

// Printed after every argument error, below the error message.
constexpr std::string_view kUsage =
    "usage: ledrimo_embed_assets --blob FILE --table FILE [--jobs N] FOLDER...\n"
    "Embeds every file under the folders (names beginning with \"._\" left out);\n"
    "a path found under two folders is an error.\n";

// jobs stays 0 when --jobs is absent or given as 0; parseArguments replaces 0 with the hardware
// thread count.
struct Options {
  fs::path blobFile;
  fs::path tableFile;
  unsigned jobs = 0;
  std::vector<fs::path> roots;
};

// An option takes the next argument only when one exists, so a trailing "--blob" falls through to
// the "--" branch and is reported as incomplete. A repeated option keeps its last value. Every
// other argument becomes a root, in the order given.
Result<Options> parseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--blob" && hasValue) {
      options.blobFile = argv[++i];
    } else if (argument == "--table" && hasValue) {
      options.tableFile = argv[++i];
    } else if (argument == "--jobs" && hasValue) {
      const std::string_view value = argv[++i];
      const auto parsed = std::from_chars(value.data(), value.data() + value.size(), options.jobs);
      // The whole value must parse: "8x" fails the ptr check, while an empty value or a number too
      // large for unsigned sets ec.
      if (parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size()) {
        return Error{"--jobs needs a whole number, not " + std::string(value)};
      }
    } else if (argument.starts_with("--")) {
      return Error{"unknown or incomplete option " + std::string(argument)};
    } else {
      options.roots.emplace_back(argument);
    }
  }
  if (options.blobFile.empty() || options.tableFile.empty() || options.roots.empty()) {
    return Error{"--blob, --table and at least one folder are required"};
  }
  // hardware_concurrency may return 0 when the count is unknown, so max keeps at least one job.
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  return options;
}

// The suffix is appended to the file name, so out/assets.bin gives out/assets.bin.cache rather
// than replacing the extension.
fs::path cacheIndexFor(const fs::path& blobFile) {
  fs::path index = blobFile;
  index += ".cache";
  return index;
}

Status run(const Options& options) {
  auto files = collectSourceFiles(options.roots);
  if (!files) return Error{files.error()};
  // The cache is read from the previous blob and index before the writes below replace them.
  const auto cache = CompressionCache::load(options.blobFile, cacheIndexFor(options.blobFile));
  auto blob = buildBlob(files.value(), cache, options.jobs);
  if (!blob) return Error{blob.error()};

  // The writes stop at the first failure, so a later output is left as it was whenever an earlier
  // write fails.
  auto blobWrite = writeIfChanged(options.blobFile, blob.value().bytes);
  if (!blobWrite) return Error{blobWrite.error()};
  auto indexWrite =
      writeIfChanged(cacheIndexFor(options.blobFile), writeCacheIndex(blob.value().streams));
  if (!indexWrite) return Error{indexWrite.error()};
  auto tableWrite = writeIfChanged(options.tableFile, tableSource(blob.value(), options.blobFile));
  if (!tableWrite) return Error{tableWrite.error()};

  // Only the blob and table count as a change; a rewritten cache index alone still prints "nothing
  // changed".
  const bool changed =
      blobWrite.value() == WriteOutcome::Written || tableWrite.value() == WriteOutcome::Written;
  std::printf(
      "ledrimo_embed_assets: %zu files, %zu bytes compressed, %zu of %zu streams reused%s\n",
      blob.value().entries.size(), blob.value().bytes.size(), blob.value().reusedStreams,
      blob.value().streams.size(), changed ? "" : ", nothing changed");
  return Ok{};
}

}  // namespace

// Exit code 2 means bad arguments (with the usage text), 1 means a failure while embedding, and 0
// means success.
int main(int argc, char** argv) {
  auto options = parseArguments(argc, argv);
  if (!options) {
    std::fprintf(stderr, "ledrimo_embed_assets: %s\n%s", options.error().c_str(), kUsage.data());
    return 2;
  }
  if (const Status status = run(options.value()); !status) {
    std::fprintf(stderr, "ledrimo_embed_assets: error: %s\n", status.error().c_str());
    return 1;
  }
  return 0;
}
