/*
 * Builds the AssetStore over the interface files linked into the executable. It first checks the
 * generated table against the blob, then turns each record into an entry that views a slice of the
 * static blob.
 */
#include "ledrimo/host/embedded_assets.hpp"

#include <string>
#include <utility>
#include <vector>

#include "embedded_records.hpp"

namespace ledrimo::host {

Result<AssetStore> embeddedAssetStore() {
  const std::span<const std::uint8_t> blob = detail::embeddedBlob();
  // A size mismatch means the table and the blob come from different builds, so no entry is built
  // at all.
  if (blob.size() != detail::embeddedBlobRecordedSize()) {
    return Error{"the embedded interface files hold " + std::to_string(blob.size()) +
                 " bytes, but their table expects " +
                 std::to_string(detail::embeddedBlobRecordedSize())};
  }
  std::vector<AssetEntry> entries;
  entries.reserve(detail::embeddedRecords().size());
  for (const detail::EmbeddedRecord& record : detail::embeddedRecords()) {
    // Written as a subtraction so that offset plus size cannot overflow. The first test keeps
    // blob.size() - offset from wrapping around.
    if (record.offset > blob.size() || record.compressedSize > blob.size() - record.offset) {
      return Error{"the embedded table places \"" + std::string(record.path) +
                   "\" outside the embedded data"};
    }
    entries.push_back(AssetEntry{record.path, blob.subspan(record.offset, record.compressedSize),
                                 static_cast<std::size_t>(record.originalSize)});
  }
  return AssetStore::create(std::move(entries));
}

}  // namespace ledrimo::host
