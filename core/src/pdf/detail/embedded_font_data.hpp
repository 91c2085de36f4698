#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/result.hpp"

namespace ledrimo::pdf::detail {

// What the file needs of one embedded font: a composite font (Type0,
// Identity-H) over a CIDFontType2 whose CIDs are the glyph ids of a subset
// that keeps the original ids, with its widths, descriptor, font program and
// a ToUnicode map.
struct EmbeddedFontData {
  std::string resourceName;       // "F6"
  std::string baseFont;           // "QWERTY+NotoSansSinhala-Regular"
  std::string widths;             // the W array's elements
  std::string descriptorEntries;  // /Flags … /StemV …
  std::string fontProgram;        // the subset TrueType file
  std::string toUnicode;          // the CMap program
};

// Subsets the font to the glyphs drawn (glyph id → the text it stands for)
// and describes it. Fails when the font is not loaded or cannot be subset.
Result<EmbeddedFontData> embeddedFontData(Typeface typeface,
                                          const std::map<uint32_t, std::string>& glyphs);

// A text as UTF-16BE in hex, as PDF text strings and CMaps write Unicode.
std::string utf16BeHex(std::string_view utf8);

// The page's resource name of a typeface ("F1"…).
std::string typefaceResourceName(Typeface typeface);

}  // namespace ledrimo::pdf::detail
