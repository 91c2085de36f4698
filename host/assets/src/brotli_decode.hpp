#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::host::detail {

// Decompresses a whole Brotli stream whose decoded length is known; a stream
// that is damaged or decodes to any other length is an error.
Result<std::vector<std::uint8_t>> brotliDecode(std::span<const std::uint8_t> compressed,
                                               std::size_t originalSize);

}  // namespace ledrimo::host::detail
