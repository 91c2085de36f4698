/*
 * Decodes, checks, encodes and trims UTF-8 text. decodeUtf8At reads one character; for bad input
 * it reports the character invalid, with a length to skip. leadRule adds second-byte ranges that
 * reject overlong, surrogate and out-of-range forms. isValidUtf8, splitCharacters and the trim
 * functions walk text with decodeUtf8At, while toValidUtf8 uses leadRule directly to copy good
 * sequences and replace bad ones with U+FFFD.
 */
#include "ledrimo/text/unicode.hpp"

#include <cstdint>

namespace ledrimo {
namespace {

// The length of a sequence that starts with this byte (0: none can) and the
// range its second byte must fall in; the narrower ranges shut out overlong
// forms, surrogates and code points above U+10FFFF.
struct LeadRule {
  size_t length;
  uint8_t secondLow;
  uint8_t secondHigh;
};

LeadRule leadRule(uint8_t lead) {
  if (lead < 0x80) return {1, 0, 0};
  // C0 and C1 could only start overlong two-byte forms, so they get no rule.
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  // An E0 followed by a second byte below A0 would be an overlong three-byte form.
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  // An ED followed by A0–BF would encode a surrogate.
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  // An F4 followed by a byte above 8F would pass U+10FFFF.
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  // Continuation bytes 80–BF and leads F5–FF start no sequence.
  return {0, 0, 0};
}

}  // namespace

Utf8Character decodeUtf8At(std::string_view text, size_t pos) {
  // pos must be less than text.size().
  const auto lead = static_cast<uint8_t>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  size_t length = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return {lead, 1, false};
  }
  // A truncated or broken sequence reports length 1, so the caller resumes at the very next byte.
  if (pos + length > text.size()) return {lead, 1, false};
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {lead, 1, false};
    cp = (cp << 6) | (next & 0x3F);
  }
  const LeadRule rule = leadRule(lead);
  const auto second = static_cast<uint8_t>(text[pos + 1]);
  // The bit patterns accept leads such as C0 or F5, which the table then rejects. Here the full
  // length is kept, so ED A0 80 is skipped as one invalid unit.
  if (rule.length != length || second < rule.secondLow || second > rule.secondHigh) {
    return {lead, length, false};
  }
  return {cp, length, true};
}

bool isValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Character c = decodeUtf8At(text, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

// The byte count is chosen by code-point range; for example, U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isWhiteSpace(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

std::vector<std::string_view> splitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  characters.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    // Every reported length is at least 1 and stays within the text, so the pieces always join
    // back into the input, invalid bytes included.
    const size_t length = decodeUtf8At(text, pos).length;
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

std::string_view trimLeadingWhitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Character c = decodeUtf8At(text, begin);
    // An invalid byte stops trimming and counts as content.
    if (!c.valid || !isWhiteSpace(c.codePoint)) break;
    begin += c.length;
  }
  return text.substr(begin);
}

std::string_view trimTrailingWhitespace(std::string_view text) {
  // end is the byte after the last character that is not whitespace, so text made only of
  // whitespace gives an empty result.
  size_t end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const Utf8Character c = decodeUtf8At(text, pos);
    pos += c.length;
    if (!c.valid || !isWhiteSpace(c.codePoint)) end = pos;
  }
  return text.substr(0, end);
}

std::string_view trimWhitespace(std::string_view text) {
  return trimTrailingWhitespace(trimLeadingWhitespace(text));
}

bool isBlank(std::string_view text) { return trimWhitespace(text).empty(); }

std::string toValidUtf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  for (size_t pos = 0; pos < bytes.size();) {
    const LeadRule rule = leadRule(static_cast<uint8_t>(bytes[pos]));
    // valid counts the bytes that fit the sequence so far, and is 0 for a byte that can start
    // none.
    size_t valid = rule.length == 0 ? 0 : 1;
    while (valid > 0 && valid < rule.length && pos + valid < bytes.size()) {
      const auto next = static_cast<uint8_t>(bytes[pos + valid]);
      // The second byte must fall in the lead's narrow range; later bytes need only be
      // continuation bytes.
      const uint8_t low = valid == 1 ? rule.secondLow : 0x80;
      const uint8_t high = valid == 1 ? rule.secondHigh : 0xBF;
      if (next < low || next > high) break;
      ++valid;
    }
    if (valid > 0 && valid == rule.length) {
      text.append(bytes.substr(pos, valid));
      pos += valid;
    } else {
      text.append(kReplacement);
      // One U+FFFD covers the lead and the fitting bytes after it; for example, E2 82 41 becomes
      // U+FFFD followed by 'A'.
      pos += valid == 0 ? 1 : valid;
    }
  }
  return text;
}

}  // namespace ledrimo
