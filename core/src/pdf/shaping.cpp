/*
 * Shapes text with HarfBuzz for an embedded font and turns the results into thousandths of an em,
 * the unit PDF glyph widths use. shapeRun returns each glyph with its cluster, advance and
 * offsets, plus the run's total advance. clustersOf groups consecutive glyphs that share a cluster
 * and gives each group the slice of text it came from, so one character or a ligature becomes one
 * measurable piece.
 */
#include "detail/shaping.hpp"

#include <hb.h>

#include <cmath>

#include "detail/pdf_number.hpp"

namespace ledrimo::pdf::detail {
namespace {

// For example, 1024 units in a 2048-unit em gives 500.
double thousandths(hb_position_t units, unsigned unitsPerEm) {
  return static_cast<double>(units) * 1000.0 / unitsPerEm;
}

}  // namespace

ShapedRun shapeRun(const LoadedFont& font, std::string_view utf8) {
  hb_buffer_t* buffer = hb_buffer_create();
  // The whole text is one item, so each cluster value is a byte offset into utf8.
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  // Script, direction and language are guessed from the text itself.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font.font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  ShapedRun run;
  run.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    const ShapedGlyph glyph{infos[i].codepoint, infos[i].cluster,
                            thousandths(positions[i].x_advance, font.unitsPerEm),
                            thousandths(positions[i].x_offset, font.unitsPerEm),
                            thousandths(positions[i].y_offset, font.unitsPerEm)};
    // The run's advance is the sum of the unrounded glyph advances.
    run.advance += glyph.advance;
    run.glyphs.push_back(glyph);
  }
  hb_buffer_destroy(buffer);
  return run;
}

std::vector<ShapedCluster> clustersOf(const ShapedRun& run, std::string_view utf8) {
  std::vector<ShapedCluster> clusters;
  for (size_t i = 0; i < run.glyphs.size(); ++i) {
    // A new cluster starts whenever a glyph's cluster value differs from that of the current
    // cluster's first glyph.
    if (clusters.empty() ||
        run.glyphs[i].cluster != run.glyphs[clusters.back().firstGlyph].cluster) {
      clusters.push_back({{}, 0, i, 0});
    }
    clusters.back().advance += run.glyphs[i].advance;
    ++clusters.back().glyphCount;
  }
  // Left-to-right scripts only here: clusters rise through the text.
  for (size_t c = 0; c < clusters.size(); ++c) {
    const size_t begin = run.glyphs[clusters[c].firstGlyph].cluster;
    // A cluster's text reaches to where the next cluster begins, and the last one reaches to the
    // end of the input.
    const size_t end =
        c + 1 < clusters.size() ? run.glyphs[clusters[c + 1].firstGlyph].cluster : utf8.size();
    clusters[c].text =
        begin < end && end <= utf8.size() ? utf8.substr(begin, end - begin) : std::string_view();
  }
  return clusters;
}

double writtenGlyphWidth(const LoadedFont& font, uint32_t glyph) {
  // Measures the font's own horizontal advance for a glyph id, apart from any shaping.
  const double width = thousandths(hb_font_get_glyph_h_advance(font.font, glyph), font.unitsPerEm);
  const double scale = std::pow(10.0, kPdfNumberDecimals);
  // Rounds to the decimal places the number writer keeps, so 512.34567 becomes 512.3457.
  return std::round(width * scale) / scale;
}

}  // namespace ledrimo::pdf::detail
