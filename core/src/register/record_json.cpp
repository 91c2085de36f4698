/*
 * Looks up the members the program writes, in their written order, and writes JSON strings and
 * doubles byte for byte as nlohmann's compact dump would, so that text assembled by hand matches
 * text dumped through the library.
 */
#include "detail/record_json.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo::detail {

// A linear search over the twelve names; a key that matches none gives nothing, and the readers
// keep it as an extra member.
std::optional<Member> memberNamed(std::string_view key) {
  for (uint8_t m = 0; m < kMembers; ++m) {
    if (kMemberNames[m] == key) return static_cast<Member>(m);
  }
  return std::nullopt;
}

void appendJsonString(std::string& out, std::string_view text) {
  // Text that is not UTF-8 goes through nlohmann with the replace handler, so its replacement
  // characters match the library's output.
  if (!isValidUtf8(text)) {
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // `plain` marks the start of the run not yet copied; each run goes out in one append, before an
  // escape or at the end.
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.substr(plain));
  out += '"';
}

void appendJsonDouble(std::string& out, double value) {
  // Not-finite values come out as null, matching what nlohmann's dump writes for them.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(end - digits));
}

std::string compactJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ledrimo::detail
