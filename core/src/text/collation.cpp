#include "ledrimo/text/collation.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// One character for collating and case: a character that is not valid UTF-8
// is its first byte alone, the rest read on as characters of their own.
Utf8Character characterAt(std::string_view text, size_t pos) {
  const Utf8Character c = decodeUtf8At(text, pos);
  return c.valid ? c : Utf8Character{c.codePoint, 1, false};
}

constexpr char32_t kCapitalIWithDot = 0x130;

char32_t lowerLatinExtendedA(char32_t cp) {
  if (cp == 0x178) return 0xFF;  // Ÿ
  const bool evenCapitals = cp <= 0x137 || (cp >= 0x14A && cp <= 0x177);
  const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  if ((evenCapitals && cp % 2 == 0) || (oddCapitals && cp % 2 == 1)) return cp + 1;
  return cp;
}

char32_t lowerGreek(char32_t cp) {
  if (cp == 0x386) return 0x3AC;
  if (cp >= 0x388 && cp <= 0x38A) return cp + 0x25;
  if (cp == 0x38C) return 0x3CC;
  if (cp == 0x38E || cp == 0x38F) return cp + 0x3F;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
  return cp;
}

char32_t lowerLatinExtendedAdditional(char32_t cp) {
  if (cp == 0x1E9E) return 0xDF;  // ẞ
  const bool paired = cp <= 0x1E95 || cp >= 0x1EA0;
  return paired && cp % 2 == 0 ? cp + 1 : cp;
}

// The lower case of one code point; İ, whose lower case is two code points,
// is left to the caller.
char32_t lowerCodePoint(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp >= 0x100 && cp <= 0x17F && cp != kCapitalIWithDot) return lowerLatinExtendedA(cp);
  if (cp >= 0x386 && cp <= 0x3AB) return lowerGreek(cp);
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x1E00 && cp <= 0x1EFF) return lowerLatinExtendedAdditional(cp);
  if (cp == 0x2126) return 0x3C9;                      // Ohm sign: ω
  if (cp == 0x212A) return 'k';                        // Kelvin sign
  if (cp == 0x212B) return 0xE5;                       // Angstrom sign: å
  if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 0x20;  // full-width A–Z
  return cp;
}

// --- collation ---------------------------------------------------------------

// First-level weights. Every weight below kOther is one byte in a key; the
// others are written as kOtherLead and three bytes of the code point, so byte
// order of keys is the order of these numbers.
constexpr uint32_t kBlank = 0x01;
constexpr uint32_t kControl = 0x02;
constexpr uint32_t kAsciiSymbol = 0x10;   // 32 of them, in ASCII order
constexpr uint32_t kLatin1Symbol = 0x30;  // U+00A1–U+00BF, then × and ÷
constexpr uint32_t kDigit = 0x60;
constexpr uint32_t kLetter = 0x70;  // a–z, then þ
constexpr uint32_t kThorn = kLetter + 26;
constexpr uint32_t kOther = 0x01000000;  // + the (lower-cased) code point
constexpr uint8_t kOtherLead = 0xC0;
constexpr char32_t kInvalidByte = 0x110000;  // + the byte: after every character

constexpr std::string_view kAsciiSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// Base letters of lower-case Latin-1 letters from U+00DF and of Latin
// Extended-A; digits stand for expansions and þ: 1 ss, 2 ij, 3 oe, 4 ae, 5 þ;
// a space for a character that is no letter.
constexpr std::string_view kLatin1Bases = "1aaaaaa4ceeeeiiiidnooooo ouuuuy5y";
constexpr std::string_view kLatinExtendedABases =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii22jjkkkllllllllllnnnnnnnnnoooooo33"
    "rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatin1Bases.size() == 0x100 - 0xDF);
static_assert(kLatinExtendedABases.size() == 0x180 - 0x100);

bool isCombiningMark(char32_t cp) { return cp >= 0x300 && cp <= 0x36F; }

// The base letters of a lower-case code point, as a code from the tables
// above, or 0 when it is not a folded Latin letter.
char baseLetterCode(char32_t lower) {
  if (lower >= 'a' && lower <= 'z') return static_cast<char>(lower);
  if (lower >= 0xDF && lower <= 0xFF) return kLatin1Bases[lower - 0xDF];
  if (lower >= 0x100 && lower <= 0x17F) return kLatinExtendedABases[lower - 0x100];
  return 0;
}

std::string_view expandedLetters(char code) {
  switch (code) {
    case '1': return "ss";
    case '2': return "ij";
    case '3': return "oe";
    case '4': return "ae";
    default: return {};
  }
}

struct Levels {
  std::vector<uint32_t> primary;
  std::vector<uint32_t> secondary;  // 0 unaccented, else the accented character
  std::vector<uint8_t> tertiary;    // 0 lower case, 1 upper case
};

void addElement(Levels& levels, uint32_t primary, uint32_t secondary, uint8_t tertiary) {
  levels.primary.push_back(primary);
  levels.secondary.push_back(secondary);
  levels.tertiary.push_back(tertiary);
}

uint32_t symbolWeight(char32_t cp) {
  if (cp < 0x80) {
    const size_t at = kAsciiSymbols.find(static_cast<char>(cp));
    if (at != std::string_view::npos) return kAsciiSymbol + static_cast<uint32_t>(at);
    return 0;
  }
  if (cp >= 0xA1 && cp <= 0xBF) return kLatin1Symbol + (cp - 0xA1);
  if (cp == 0xD7) return kLatin1Symbol + 31;
  if (cp == 0xF7) return kLatin1Symbol + 32;
  return 0;
}

void addCharacter(Levels& levels, const Utf8Character& c) {
  if (!c.valid) {
    addElement(levels, kOther + kInvalidByte + c.codePoint, 0, 0);
    return;
  }
  const char32_t cp = c.codePoint;
  if (isCombiningMark(cp)) {
    levels.secondary.push_back(cp);  // an accent only: no letter of its own
    return;
  }
  if (isWhiteSpace(cp)) return addElement(levels, kBlank, 0, 0);
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return addElement(levels, kControl, 0, 0);
  if (cp >= '0' && cp <= '9') return addElement(levels, kDigit + (cp - '0'), 0, 0);
  if (const uint32_t symbol = symbolWeight(cp)) return addElement(levels, symbol, 0, 0);

  const bool capital = cp == kCapitalIWithDot;
  const char32_t lower = capital ? 'i' : lowerCodePoint(cp);
  const uint8_t upper = capital || lower != cp ? 1 : 0;
  const uint32_t accent = capital ? cp : (lower < 0x80 ? 0 : lower);
  const char code = baseLetterCode(lower);
  if (code >= 'a' && code <= 'z')
    return addElement(levels, kLetter + static_cast<uint32_t>(code - 'a'), accent, upper);
  if (code == '5') return addElement(levels, kThorn, 0, upper);
  if (const std::string_view letters = expandedLetters(code); !letters.empty()) {
    for (const char letter : letters)
      addElement(levels, kLetter + static_cast<uint32_t>(letter - 'a'), accent, upper);
    return;
  }
  addElement(levels, kOther + lower, 0, upper);
}

Levels levelsOf(std::string_view text) {
  Levels levels;
  levels.primary.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const Utf8Character c = characterAt(text, pos);
    addCharacter(levels, c);
    pos += c.length;
  }
  return levels;
}

void appendPrimaryWeight(std::string& key, uint32_t weight) {
  if (weight < kOther) {
    key += static_cast<char>(weight);
    return;
  }
  const uint32_t cp = weight - kOther;
  key += static_cast<char>(kOtherLead);
  key += static_cast<char>((cp >> 16) & 0xFF);
  key += static_cast<char>((cp >> 8) & 0xFF);
  key += static_cast<char>(cp & 0xFF);
}

template <typename T>
int compareSequences(const std::vector<T>& a, const std::vector<T>& b) {
  const auto [atA, atB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (atA == a.end()) return atB == b.end() ? 0 : -1;
  if (atB == b.end()) return 1;
  return *atA < *atB ? -1 : 1;
}

}  // namespace

std::string lowerCaseText(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  appendLowerCase(lowered, text);
  return lowered;
}

void appendLowerCase(std::string& out, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // A run of ASCII at once: most register text is nothing else.
    size_t end = pos;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    if (end > pos) {
      const size_t start = out.size();
      out.append(text.substr(pos, end - pos));
      for (size_t i = start; i < out.size(); ++i) {
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 0x20);
      }
      pos = end;
      continue;
    }
    const Utf8Character c = characterAt(text, pos);
    if (c.valid && c.codePoint == kCapitalIWithDot) {
      out += "i\xCC\x87";  // i and a combining dot above
    } else if (const char32_t lower = c.valid ? lowerCodePoint(c.codePoint) : c.codePoint;
               c.valid && lower != c.codePoint) {
      appendUtf8(out, lower);
    } else {
      out.append(text.substr(pos, c.length));
    }
    pos += c.length;
  }
}

std::string collationKey(std::string_view text) {
  // Register texts are mostly ASCII, whose weights are looked up; the table
  // comes from the same rules as every other character's.
  static const std::array<char, 0x80> kAsciiWeights = [] {
    std::array<char, 0x80> weights{};
    for (char32_t cp = 0; cp < 0x80; ++cp) {
      Levels levels;
      addCharacter(levels, Utf8Character{cp, 1, true});
      weights[cp] = static_cast<char>(levels.primary.front());
    }
    return weights;
  }();

  std::string key;
  key.reserve(text.size());
  Levels levels;
  for (size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      key += kAsciiWeights[byte];
      ++pos;
      continue;
    }
    const Utf8Character c = characterAt(text, pos);
    levels.primary.clear();
    levels.secondary.clear();
    levels.tertiary.clear();
    addCharacter(levels, c);
    for (const uint32_t weight : levels.primary) appendPrimaryWeight(key, weight);
    pos += c.length;
  }
  return key;
}

int compareCollated(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  const Levels first = levelsOf(a);
  const Levels second = levelsOf(b);
  if (const int order = compareSequences(first.primary, second.primary)) return order;
  if (const int order = compareSequences(first.secondary, second.secondary)) return order;
  if (const int order = compareSequences(first.tertiary, second.tertiary)) return order;
  return a < b ? -1 : 1;
}

}  // namespace ledrimo
