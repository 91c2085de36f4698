#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compression_cache.hpp"
#include "ledrimo/result.hpp"
#include "source_files.hpp"

namespace ledrimo::embed {

// Where one file's stream lies in the blob.
struct BlobEntry {
  std::string key;
  std::uint64_t offset;
  std::uint64_t compressedSize;
  std::uint64_t originalSize;
};

struct Blob {
  std::string bytes;
  std::vector<BlobEntry> entries;     // in the order of the source files
  std::vector<CachedStream> streams;  // each distinct content once
  size_t reusedStreams = 0;
};

// Compresses every file into one blob. Files with identical contents share
// one stream (three of the bank images are the same picture); streams the
// cache already holds are copied instead of compressed again.
Result<Blob> buildBlob(const std::vector<SourceFile>& files, const CompressionCache& cache,
                       unsigned jobs);

}  // namespace ledrimo::embed
