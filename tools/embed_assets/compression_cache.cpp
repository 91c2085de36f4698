/*
 * Lets a build reuse the streams of the previous run. load reads a text index, made of a header
 * line and six numbers per stream, together with the old blob. find takes the candidates with the
 * same hash and size and accepts one only if the settings match and it decodes to the original
 * bytes. writeCacheIndex writes the same format for the next load.
 */
#include "compression_cache.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

namespace ledrimo::embed {
namespace {

constexpr std::string_view kIndexHeader = "ledrimo-embed-cache 1";

std::string readFileOrEmpty(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as empty, which load treats like a missing one.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::uint64_t contentHash(std::string_view bytes) {
  // FNV-1a: only picks candidates; a candidate is compared byte for byte.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

CompressionCache CompressionCache::load(const std::filesystem::path& blobFile,
                                        const std::filesystem::path& indexFile) {
  CompressionCache cache;
  std::istringstream index(readFileOrEmpty(indexFile));
  std::string header;
  // A missing or different header gives an empty cache without reading the blob.
  if (!std::getline(index, header) || header != kIndexHeader) return cache;
  cache.blob_ = readFileOrEmpty(blobFile);
  CachedStream s{};
  // Reading stops at the first line that does not parse; the streams before it are kept.
  while (index >> s.contentHash >> s.originalSize >> s.settings.quality >> s.settings.windowBits >>
         s.offset >> s.compressedSize) {
    // Compares the size with the bytes left after the offset instead of adding them, so the sum
    // cannot overflow. A 1000-byte blob with offset 900 and size 200 is skipped.
    if (s.offset > cache.blob_.size() || s.compressedSize > cache.blob_.size() - s.offset) continue;
    // Keyed by hash and original size; a multimap keeps several streams of one content made with
    // different settings.
    cache.streams_.emplace(std::pair{s.contentHash, s.originalSize}, s);
  }
  return cache;
}

std::optional<std::string_view> CompressionCache::find(std::string_view original,
                                                       std::uint64_t hash,
                                                       EncoderSettings settings) const {
  const auto [first, last] = streams_.equal_range({hash, original.size()});
  for (auto it = first; it != last; ++it) {
    if (it->second.settings != settings) continue;
    const std::string_view stream =
        std::string_view(blob_).substr(it->second.offset, it->second.compressedSize);
    if (brotliDecodesTo(stream, original)) return stream;
  }
  return std::nullopt;
}

std::string writeCacheIndex(const std::vector<CachedStream>& streams) {
  std::ostringstream index;
  index << kIndexHeader << '\n';
  for (const CachedStream& s : streams) {
    // The fields are written in the order load extracts them; changing one side alone would turn
    // every later load into an empty cache.
    index << s.contentHash << ' ' << s.originalSize << ' ' << s.settings.quality << ' '
          << s.settings.windowBits << ' ' << s.offset << ' ' << s.compressedSize << '\n';
  }
  return index.str();
}

}  // namespace ledrimo::embed
