#include "brotli_decode.hpp"

#include <brotli/decode.h>

#include <string>

namespace ledrimo::host::detail {

Result<std::vector<std::uint8_t>> brotliDecode(std::span<const std::uint8_t> compressed,
                                               std::size_t originalSize) {
  // One byte more than expected, so that a stream longer than its recorded
  // size is caught instead of being cut to fit.
  std::vector<std::uint8_t> bytes(originalSize + 1);
  size_t decodedSize = bytes.size();
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(compressed.size(), compressed.data(), &decodedSize, bytes.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS) {
    return Error{"the compressed data is damaged or longer than its recorded size of " +
                 std::to_string(originalSize) + " bytes"};
  }
  if (decodedSize != originalSize) {
    return Error{"the compressed data holds " + std::to_string(decodedSize) + " bytes instead of " +
                 std::to_string(originalSize)};
  }
  bytes.resize(originalSize);
  return bytes;
}

}  // namespace ledrimo::host::detail
