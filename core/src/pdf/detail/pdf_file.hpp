#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "embedded_font_data.hpp"
#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo::pdf::detail {

// The A4 page in points, as PDF producers commonly round it.
inline constexpr double kPageWidthPt = 595.28;
inline constexpr double kPageHeightPt = 841.89;

// One page as the file writes it: its content stream and the fonts it
// names in its resources, a part of the document's.
struct PageContent {
  std::string_view content;
  std::vector<Font> fonts;
  std::vector<std::string> embeddedFonts;  // resource names ("F6")
};

// The complete file: catalog, page tree, each page followed by its
// uncompressed content stream, then the standard fonts and the embedded
// ones, each written once for all pages, with a cross-reference table. No
// document information dictionary. A one-page file is laid out as it always
// has been (page 3, content 4, fonts from 5).
std::vector<uint8_t> documentFile(std::span<const PageContent> pages,
                                  const std::vector<Font>& fonts,
                                  const std::vector<EmbeddedFontData>& embedded);

}  // namespace ledrimo::pdf::detail
