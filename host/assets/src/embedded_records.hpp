#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The table that the build generates from the interface files (see
// tools/embed_assets); the blob itself is assembled into the same object.
namespace ledrimo::host::detail {

struct EmbeddedRecord {
  std::string_view path;
  std::uint64_t offset;  // into the blob
  std::uint64_t compressedSize;
  std::uint64_t originalSize;
};

std::span<const EmbeddedRecord> embeddedRecords();
std::span<const std::uint8_t> embeddedBlob();
// The blob's length as the generator wrote it, to catch a stale object.
std::size_t embeddedBlobRecordedSize();

}  // namespace ledrimo::host::detail
