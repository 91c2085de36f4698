#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo::pdf::detail {

// Widths and kerning are in thousandths of the font size, as in the AFM files.
inline constexpr int16_t kNoGlyph = -1;

// A kerning adjustment between two WinAnsiEncoding bytes.
struct KernPair {
  uint8_t left;
  uint8_t right;
  int16_t adjustment;
};

// One standard font as the writer sees it: what each WinAnsiEncoding byte
// advances (kNoGlyph where the font has no glyph for it) and its kerning
// pairs, sorted by (left, right).
struct FontMetrics {
  std::string_view postScriptName;
  std::array<int16_t, 256> widths;
  std::span<const KernPair> kerning;
  int16_t ascender;
  int16_t descender;
};

// Generated from Adobe's AFM files (tools/font_metrics).
extern const FontMetrics kHelveticaMetrics;
extern const FontMetrics kHelveticaBoldMetrics;
extern const FontMetrics kCourierBoldMetrics;
// The Unicode character of each WinAnsiEncoding byte; 0 where none is defined.
extern const std::array<char32_t, 256> kWinAnsiUnicode;

const FontMetrics& metricsOf(Font font);

// The page's resource name for a font ("F1"…).
std::string_view fontResourceName(Font font);

// The kerning adjustment between two bytes, 0 when the pair has none.
int kerningBetween(const FontMetrics& metrics, uint8_t left, uint8_t right);

// The WinAnsiEncoding byte of a Unicode character, if the encoding has one.
std::optional<uint8_t> winAnsiByte(char32_t codePoint);

}  // namespace ledrimo::pdf::detail
