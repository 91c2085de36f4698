#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledrimo::embed {

struct EncoderSettings {
  int quality;
  int windowBits;
  bool operator==(const EncoderSettings&) const = default;
};

// The settings for one file. Formats that are compressed already (JPEG, PNG,
// WOFF2) gain almost nothing from the slowest quality, and the bank images
// are megabytes each, so they get a faster one; text gets the best.
EncoderSettings encoderSettingsFor(std::string_view key, size_t size);

std::optional<std::string> brotliEncode(std::string_view bytes, EncoderSettings settings);

// True when the stream decodes to exactly these bytes.
bool brotliDecodesTo(std::string_view compressed, std::string_view original);

}  // namespace ledrimo::embed
