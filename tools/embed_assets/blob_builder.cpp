/*
 * Builds one blob of Brotli streams in three passes. It groups the files by identical content,
 * fills each distinct stream from the cache or by compressing on several threads, then joins the
 * streams end to end and records where each file's stream lies. Stream.first points into the
 * caller's files, so they must stay unchanged until buildBlob returns. Entries follow the order of
 * the files, while streams follow the order in which each content first appears.
 */
#include "blob_builder.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <unordered_map>

namespace ledrimo::embed {
namespace {

// One distinct file content and the stream made from it.
struct Stream {
  const SourceFile* first;  // the first file with this content
  std::uint64_t hash;
  EncoderSettings settings;
  // Empty until the cache or the encoder fills it; it stays empty when brotliEncode fails.
  std::optional<std::string> compressed;
};

// Assigns each file the index of its distinct content.
std::vector<size_t> groupIdenticalFiles(const std::vector<SourceFile>& files,
                                        std::vector<Stream>& streams) {
  std::unordered_multimap<std::uint64_t, size_t> byHash;
  std::vector<size_t> streamOfFile;
  for (const SourceFile& file : files) {
    const std::uint64_t hash = contentHash(file.bytes);
    std::optional<size_t> match;
    // The hash only narrows the candidates; equal bytes confirm a match, so two contents with the
    // same hash still get separate streams. Files A, B, A again give streams [A, B] and
    // streamOfFile [0, 1, 0].
    const auto [first, last] = byHash.equal_range(hash);
    for (auto it = first; it != last && !match; ++it) {
      if (streams[it->second].first->bytes == file.bytes) match = it->second;
    }
    if (!match) {
      match = streams.size();
      // The settings come from the first file's key, so a later identical file with another
      // extension shares them.
      streams.push_back(Stream{&file, hash, encoderSettingsFor(file.key, file.bytes.size()), {}});
      byHash.emplace(hash, *match);
    }
    streamOfFile.push_back(*match);
  }
  return streamOfFile;
}

// Compresses the streams the cache could not supply, on several threads:
// a first build compresses tens of megabytes.
void compressMissing(std::vector<Stream>& streams, unsigned jobs) {
  std::vector<Stream*> missing;
  for (Stream& stream : streams) {
    if (!stream.compressed) missing.push_back(&stream);
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // Each thread claims indexes from the shared counter, so every missing stream is compressed by
    // one thread only and written without a lock.
    for (size_t i = next++; i < missing.size(); i = next++) {
      missing[i]->compressed = brotliEncode(missing[i]->first->bytes, missing[i]->settings);
    }
  };
  std::vector<std::jthread> workers;
  // With jobs 8 and 3 missing streams this gives 3: two workers plus the calling thread. jobs 0
  // gives 1.
  const size_t count = std::clamp<size_t>(jobs, 1, std::max<size_t>(missing.size(), 1));
  for (size_t i = 1; i < count; ++i) workers.emplace_back(work);
  // The jthreads join when workers goes out of scope, so every stream is filled or has failed
  // before the function returns.
  work();
}

}  // namespace

Result<Blob> buildBlob(const std::vector<SourceFile>& files, const CompressionCache& cache,
                       unsigned jobs) {
  std::vector<Stream> streams;
  const std::vector<size_t> streamOfFile = groupIdenticalFiles(files, streams);

  Blob blob;
  for (Stream& stream : streams) {
    if (auto cached = cache.find(stream.first->bytes, stream.hash, stream.settings)) {
      // Copied, because find returns a view into the cache's own blob.
      stream.compressed = std::string(*cached);
      ++blob.reusedStreams;
    }
  }
  compressMissing(streams, jobs);

  for (const Stream& stream : streams) {
    if (!stream.compressed) return Error{"cannot compress " + stream.first->location.string()};
    // The offset is the blob's length before the append, so streams lie back to back: sizes 100
    // and 40 give offsets 0 and 100.
    blob.streams.push_back(CachedStream{stream.hash, stream.first->bytes.size(), stream.settings,
                                        blob.bytes.size(), stream.compressed->size()});
    blob.bytes += *stream.compressed;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Files with the same content get the same offset and sizes.
    const CachedStream& stream = blob.streams[streamOfFile[i]];
    blob.entries.push_back(
        BlobEntry{files[i].key, stream.offset, stream.compressedSize, stream.originalSize});
  }
  return blob;
}

}  // namespace ledrimo::embed
