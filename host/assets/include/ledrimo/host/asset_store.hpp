#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// One file of the interface as it is stored: Brotli-compressed bytes. The
// entry only refers to its path and bytes, which must outlive the store (the
// embedded table is static; see OwnedAsset for a table made at run time).
struct AssetEntry {
  std::string_view path;  // absolute inside the interface: "/index.html"
  std::span<const std::uint8_t> compressed;
  std::size_t originalSize = 0;
};

// A file whose path and compressed bytes the store keeps itself, for a table
// made at run time (tests build their interfaces this way).
struct OwnedAsset {
  std::string path;
  std::vector<std::uint8_t> compressed;
  std::size_t originalSize = 0;
};

// What a request is answered with.
struct ServedAsset {
  std::string key;  // the table path actually served, after any fallback
  std::vector<std::uint8_t> bytes;
  std::string_view contentType;
};

// Receives one debug-level line for each fallback the lookup tries.
using DebugLog = std::function<void(std::string_view message)>;

// The read-only table of the interface's files. Files stay compressed until
// one is asked for, so a large image costs nothing until it is shown.
class AssetStore {
 public:
  // Builds the lookup over the given entries; fails when a path is repeated
  // or does not begin with "/".
  [[nodiscard]] static Result<AssetStore> create(std::vector<AssetEntry> entries);

  // The same over files the store takes over, so nothing has to outlive it.
  [[nodiscard]] static Result<AssetStore> createOwning(std::vector<OwnedAsset> assets);

  // The entry stored under exactly this path, or nullptr.
  const AssetEntry* find(std::string_view path) const;

  // The decompressed bytes stored under exactly this path.
  [[nodiscard]] Result<std::vector<std::uint8_t>> read(std::string_view path) const;

  // Answers a request of the web view: the request path (percent-encoded, a
  // query allowed) is decoded and looked up, falling back to "<key>.html",
  // "<key>/index.html" and finally "/index.html", so that any route of the
  // single-page interface shows the interface document.
  [[nodiscard]] Result<ServedAsset> serve(std::string_view requestPath,
                                          const DebugLog& logDebug = {}) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  AssetStore() = default;

  std::shared_ptr<const std::vector<OwnedAsset>> owned_;  // what entries_ view, when owned
  std::vector<AssetEntry> entries_;
  // Keys view the callers' path storage, never entries_, so moving the store is safe.
  std::unordered_map<std::string_view, std::size_t> byPath_;
};

}  // namespace ledrimo::host
