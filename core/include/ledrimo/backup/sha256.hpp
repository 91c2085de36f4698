#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ledrimo {

// SHA-256 (FIPS 180-4) of a byte string. The core carries its own because it
// also runs as WebAssembly in the browser, where no system library is at hand
// and the page's own digest is asynchronous.
std::array<uint8_t, 32> sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256Hex(std::string_view bytes);

}  // namespace ledrimo
