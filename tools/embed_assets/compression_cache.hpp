#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brotli_codec.hpp"

namespace ledrimo::embed {

// One compressed stream as the blob holds it, keyed by what it was made from.
struct CachedStream {
  std::uint64_t contentHash;
  std::uint64_t originalSize;
  EncoderSettings settings;
  std::uint64_t offset;
  std::uint64_t compressedSize;
};

std::uint64_t contentHash(std::string_view bytes);

// The streams of the previous run, read back from its blob. The generator
// runs on every build; without this, every build would compress megabytes of
// images again although they rarely change.
class CompressionCache {
 public:
  // An empty cache when either file is missing or does not match the other.
  static CompressionCache load(const std::filesystem::path& blobFile,
                               const std::filesystem::path& indexFile);

  // The earlier stream of these bytes with these settings. It is decoded and
  // compared before it is trusted, so a stale or damaged cache costs time only.
  std::optional<std::string_view> find(std::string_view original, std::uint64_t hash,
                                       EncoderSettings settings) const;

 private:
  std::string blob_;
  std::multimap<std::pair<std::uint64_t, std::uint64_t>, CachedStream> streams_;
};

// The index that load() reads back, for the streams of a new blob.
std::string writeCacheIndex(const std::vector<CachedStream>& streams);

}  // namespace ledrimo::embed
