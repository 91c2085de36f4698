/*
 * Maps each standard font to its metric table and resource name, with Helvetica as the fallthrough
 * in both switches. Looks up kerning pairs by binary search and converts code points to WinAnsi
 * bytes.
 */
#include "detail/font_metrics.hpp"

#include <algorithm>

namespace ledrimo::pdf::detail {

const FontMetrics& metricsOf(Font font) {
  switch (font) {
    case Font::HelveticaBold: return kHelveticaBoldMetrics;
    case Font::CourierBold: return kCourierBoldMetrics;
    case Font::Helvetica: break;
  }
  return kHelveticaMetrics;
}

std::string_view fontResourceName(Font font) {
  switch (font) {
    case Font::HelveticaBold: return "F2";
    case Font::CourierBold: return "F3";
    case Font::Helvetica: break;
  }
  return "F1";
}

int kerningBetween(const FontMetrics& metrics, uint8_t left, uint8_t right) {
  const auto found =
      std::lower_bound(metrics.kerning.begin(), metrics.kerning.end(), KernPair{left, right, 0},
                       [](const KernPair& a, const KernPair& b) {
                         return a.left != b.left ? a.left < b.left : a.right < b.right;
                       });
  if (found == metrics.kerning.end() || found->left != left || found->right != right) return 0;
  return found->adjustment;
}

std::optional<uint8_t> winAnsiByte(char32_t codePoint) {
  // Outside 0x80–0x9F the encoding's bytes are the Latin-1 code points.
  if (codePoint < 256 && kWinAnsiUnicode[codePoint] == codePoint) {
    return static_cast<uint8_t>(codePoint);
  }
  // The non-zero check keeps a zero entry in this range from matching code point 0.
  for (unsigned byte = 0x80; byte < 0xA0; ++byte) {
    if (kWinAnsiUnicode[byte] == codePoint && codePoint != 0) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

}  // namespace ledrimo::pdf::detail
