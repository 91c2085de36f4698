#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "embedded_font_data.hpp"
#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo::pdf::detail {

// The A4 page in points, as PDF producers commonly round it.
inline constexpr double kPageWidthPt = 595.28;
inline constexpr double kPageHeightPt = 841.89;

// The complete file of one page: catalog, page tree, page, its uncompressed
// content stream, the standard fonts it uses and the embedded ones, with a
// cross-reference table. No document information dictionary.
std::vector<uint8_t> singlePageFile(std::string_view content, const std::vector<Font>& fonts,
                                    const std::vector<EmbeddedFontData>& embedded);

}  // namespace ledrimo::pdf::detail
