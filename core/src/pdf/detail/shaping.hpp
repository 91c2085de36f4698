#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "embedded_fonts.hpp"

namespace ledrimo::pdf::detail {

// One glyph as the shaper places it; lengths in thousandths of the font size.
struct ShapedGlyph {
  uint32_t id;
  uint32_t cluster;  // byte offset in the run's text where its cluster starts
  double advance;
  double xOffset;
  double yOffset;
};

// A run of text shaped in one embedded font (HarfBuzz: script and direction
// guessed from the text, the font's own features).
struct ShapedRun {
  std::vector<ShapedGlyph> glyphs;
  double advance = 0;
};

ShapedRun shapeRun(const LoadedFont& font, std::string_view utf8);

// The shaped clusters of a run: the text each stands for and its advance.
struct ShapedCluster {
  std::string_view text;
  double advance;
  size_t firstGlyph;
  size_t glyphCount;
};
std::vector<ShapedCluster> clustersOf(const ShapedRun& run, std::string_view utf8);

// A glyph's advance as written into the file's width table: the font's own
// advance in thousandths, rounded as the file writes numbers.
double writtenGlyphWidth(const LoadedFont& font, uint32_t glyph);

}  // namespace ledrimo::pdf::detail
