/*
 * Builds and queries the table of compressed interface files. create checks each path and indexes
 * the entries by path. createOwning first moves the files into a shared vector, points the entries
 * at it and keeps it alive in the store. find is an exact lookup and read decompresses one entry.
 * serve turns a request into a key and tries the fallbacks in order until one exists.
 */
#include "ledrimo/host/asset_store.hpp"

#include <array>
#include <utility>

#include "brotli_decode.hpp"
#include "ledrimo/host/asset_request.hpp"
#include "ledrimo/host/content_type.hpp"

namespace ledrimo::host {
namespace {

constexpr std::string_view kIndexKey = "/index.html";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

Result<AssetStore> AssetStore::create(std::vector<AssetEntry> entries) {
  AssetStore store;
  store.byPath_.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string_view path = entries[i].path;
    if (!path.starts_with('/')) {
      return Error{"asset path " + quoted(path) + " does not begin with \"/\""};
    }
    // A duplicate path is caught here, before anything is stored. The first error returns at once
    // and the partly built store is dropped.
    if (!store.byPath_.emplace(path, i).second) {
      return Error{"asset path " + quoted(path) + " occurs more than once"};
    }
  }
  store.entries_ = std::move(entries);
  return store;
}

Result<AssetStore> AssetStore::createOwning(std::vector<OwnedAsset> assets) {
  // The vector sits behind a shared_ptr, so its strings and bytes keep their addresses when the
  // store is moved or copied.
  auto owned = std::make_shared<const std::vector<OwnedAsset>>(std::move(assets));
  std::vector<AssetEntry> entries;
  entries.reserve(owned->size());
  for (const OwnedAsset& asset : *owned) {
    entries.push_back(AssetEntry{asset.path, asset.compressed, asset.originalSize});
  }
  auto store = create(std::move(entries));
  // On failure the owned vector is released together with the error; nothing refers to it by then.
  if (store) store.value().owned_ = std::move(owned);
  return store;
}

const AssetEntry* AssetStore::find(std::string_view path) const {
  const auto found = byPath_.find(path);
  // The index points into entries_, which is not changed after create.
  return found == byPath_.end() ? nullptr : &entries_[found->second];
}

Result<std::vector<std::uint8_t>> AssetStore::read(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (entry == nullptr) return Error{"no asset " + quoted(path)};
  auto bytes = detail::brotliDecode(entry->compressed, entry->originalSize);
  if (!bytes) return Error{"asset " + quoted(path) + " cannot be read: " + bytes.error()};
  return bytes;
}

Result<ServedAsset> AssetStore::serve(std::string_view requestPath,
                                      const DebugLog& logDebug) const {
  const std::string key = assetKeyForRequest(requestPath);
  // For "/about" the candidates are "/about", "/about.html", "/about/index.html", then
  // "/index.html". For the root, the key and the last candidate are both "/index.html".
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html",
                                              std::string(kIndexKey)};
  for (size_t i = 0; i < candidates.size(); ++i) {
    // The log line is written before each fallback is tried, even when that fallback then misses
    // too.
    if (i > 0 && logDebug) {
      logDebug("asset " + quoted(key) + " not found; falling back to " + quoted(candidates[i]));
    }
    if (find(candidates[i]) == nullptr) continue;
    auto bytes = read(candidates[i]);
    // A candidate that exists but fails to decompress is an error; the lookup does not move on to
    // the next candidate.
    if (!bytes) return Error{bytes.error()};
    return ServedAsset{candidates[i], std::move(bytes).value(), contentTypeForPath(candidates[i])};
  }
  return Error{"no asset " + quoted(key) + " and no " + quoted(kIndexKey) + " to fall back to"};
}

}  // namespace ledrimo::host
