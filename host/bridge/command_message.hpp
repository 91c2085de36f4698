#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// The largest PDF a command carries: a cheque page is a few kilobytes, a
// calibration sheet with its fonts well under a megabyte.
inline constexpr std::size_t kMaxPdfBytes = 20u * 1024u * 1024u;

// The reason given when a `bytes` array holds `count` elements, more than kMaxPdfBytes.
std::string pdfTooLargeReason(std::size_t count);

// Reads a command message {command, args, …} from its JSON text. The PDF's
// `bytes` array (one JSON number per byte) becomes a binary value of one byte
// per element while it is read, so a large PDF never exists as millions of
// JSON values; an array longer than `maxBytes`, or holding anything but
// integers from 0 to 255, is refused with the dispatcher's error text.
Result<nlohmann::json> readCommandMessage(std::string_view text,
                                          std::size_t maxBytes = kMaxPdfBytes);

}  // namespace ledrimo::host
