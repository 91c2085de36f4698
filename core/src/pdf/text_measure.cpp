/*
 * Measures text for layout in thousandths of the font size by splitting it into font runs and
 * measuring each run its own way. Standard-font runs, and embedded runs that cannot be printed,
 * use the built-in metrics through printedCharacters. Embedded runs are shaped with HarfBuzz once
 * their font is loaded, and get a rough width until then. drawnAdvance first tries plainAdvance,
 * which sums widths straight from printable ASCII bytes, and only builds pieces when that fails.
 */
#include "detail/text_measure.hpp"

#include "detail/embedded_fonts.hpp"
#include "detail/font_runs.hpp"
#include "detail/shaping.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Until its font arrives, a character of an embedded run is taken as half
// the font size wide: enough for a first picture, never for print (drawing
// needs the font).
constexpr double kRoughCharacterWidth = 500;

void appendRunPieces(std::vector<TextPiece>& pieces, const FontRun& run, Font font,
                     Kerning kerning) {
  // An embedded run that cannot be printed is measured as the standard font would print it, with
  // '?' for missing characters.
  if (!isEmbedded(run.typeface) || !run.printable) {
    const FontMetrics& metrics = metricsOf(font);
    const std::vector<PrintedCharacter> characters = printedCharacters(run.text, metrics);
    const std::vector<int> widths = characterWidths(characters, metrics, kerning);
    for (size_t i = 0; i < characters.size(); ++i)
      pieces.push_back({characters[i].utf8, double(widths[i])});
    return;
  }
  const LoadedFont* loaded = loadedFont(run.typeface);
  // A null result means the font has not arrived yet, so every character gets the rough width.
  if (!loaded) {
    for (const std::string_view character : splitCharacters(run.text)) {
      pieces.push_back({character, kRoughCharacterWidth});
    }
    return;
  }
  const ShapedRun shaped = shapeRun(*loaded, run.text);
  // One piece per cluster, so a ligature is measured as a single piece and never split.
  for (const ShapedCluster& cluster : clustersOf(shaped, run.text)) {
    pieces.push_back({cluster.text, cluster.advance});
  }
}

}  // namespace

std::vector<TextPiece> textPieces(std::string_view utf8, Font font, Kerning kerning) {
  std::vector<TextPiece> pieces;
  for (const FontRun& run : fontRuns(utf8, font)) appendRunPieces(pieces, run, font, kerning);
  return pieces;
}

// A fast path for plain text. It gives a value only when every byte is printable ASCII that
// WinAnsi maps to the same code and the font has a glyph for it.
std::optional<double> plainAdvance(std::string_view utf8, const FontMetrics& metrics,
                                   Kerning kerning) {
  int advance = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    // Any other byte, including the first byte of a multi-byte character, gives up so the caller
    // takes the full path.
    if (byte < 0x20 || byte > 0x7E || kWinAnsiUnicode[byte] != byte) return std::nullopt;
    const int width = metrics.widths[byte];
    if (width == kNoGlyph) return std::nullopt;
    advance += width;
    if (kerning == Kerning::With && i > 0) {
      // The raw bytes can be used as kerning indices because the check above makes them equal to
      // their WinAnsi bytes.
      advance += kerningBetween(metrics, static_cast<uint8_t>(utf8[i - 1]), byte);
    }
  }
  return advance;
}

double drawnAdvance(std::string_view utf8, Font font) {
  // Text that fails the plain test is measured piece by piece, without kerning. Summing widths of
  // 722 and 278, for example, gives 1000.
  if (const std::optional<double> plain = plainAdvance(utf8, metricsOf(font))) return *plain;
  double advance = 0;
  for (const TextPiece& piece : textPieces(utf8, font, Kerning::Without)) advance += piece.width;
  return advance;
}

}  // namespace ledrimo::pdf::detail
