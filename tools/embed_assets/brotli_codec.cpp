/*
 * Wraps Brotli's one-shot encoder and decoder. It picks a quality and a window for each file,
 * encodes into a buffer sized by the library's bound, and checks a stored stream by decoding it
 * and comparing the result with the expected bytes.
 */
#include "brotli_codec.hpp"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace ledrimo::embed {
namespace {

bool isCompressedFormat(std::string_view key) {
  constexpr std::array<std::string_view, 7> kExtensions{".jpg",  ".jpeg",  ".png", ".gif",
                                                        ".webp", ".woff2", ".ico"};
  std::string lower(key);
  // Lowercased first, so "Logo.PNG" matches ".png".
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(kExtensions.begin(), kExtensions.end(),
                     [&](std::string_view extension) { return lower.ends_with(extension); });
}

// The smallest window that still spans the whole file: a larger one gains
// nothing and only makes the decoder reserve more memory.
int windowBitsFor(size_t size) {
  int bits = BROTLI_MIN_WINDOW_BITS;
  while (bits < BROTLI_MAX_WINDOW_BITS && (size_t{1} << bits) - 16 < size) ++bits;
  return bits;
}

}  // namespace

EncoderSettings encoderSettingsFor(std::string_view key, size_t size) {
  // Quality 9 for the listed formats, the library's maximum for everything else.
  return EncoderSettings{isCompressedFormat(key) ? 9 : BROTLI_MAX_QUALITY, windowBitsFor(size)};
}

std::optional<std::string> brotliEncode(std::string_view bytes, EncoderSettings settings) {
  // The size passed in is the buffer's capacity; the encoder replaces it with the bytes it wrote,
  // which the resize keeps.
  std::string compressed(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  size_t compressedSize = compressed.size();
  if (!BrotliEncoderCompress(settings.quality, settings.windowBits, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()),
                             &compressedSize, reinterpret_cast<uint8_t*>(compressed.data()))) {
    return std::nullopt;
  }
  compressed.resize(compressedSize);
  return compressed;
}

bool brotliDecodesTo(std::string_view compressed, std::string_view original) {
  // One spare byte lets output longer than the original decode successfully and then fail the size
  // test, instead of passing as a match.
  std::string decoded(original.size() + 1, '\0');
  size_t decodedSize = decoded.size();
  const auto result = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()), &decodedSize,
      reinterpret_cast<uint8_t*>(decoded.data()));
  return result == BROTLI_DECODER_RESULT_SUCCESS && decodedSize == original.size() &&
         std::string_view(decoded).substr(0, decodedSize) == original;
}

}  // namespace ledrimo::embed
