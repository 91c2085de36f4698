/*
 * Helpers for the asset tests: real Brotli streams made from text, and decoded bytes viewed as
 * text.
 */
#pragma once

#include <brotli/encode.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ledrimo::host::testing {

inline std::vector<std::uint8_t> brotliCompress(std::string_view text) {
  // The buffer starts at the encoder's worst-case bound and size passes that capacity in; on
  // success the encoder writes the real length back, which resize keeps.
  std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  size_t size = compressed.size();
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             text.size(), reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                             compressed.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  compressed.resize(size);
  return compressed;
}

// The view borrows the vector's storage, so it is valid only while that vector lives unchanged.
inline std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace ledrimo::host::testing
