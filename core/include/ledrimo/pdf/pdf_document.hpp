#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/result.hpp"

namespace ledrimo::pdf {

// Red, green, blue, each 0 to 255.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// The standard Type 1 fonts the program prints with (referenced by name, not
// embedded, WinAnsiEncoding).
enum class Font { Helvetica, HelveticaBold, CourierBold };

enum class Align { Left, Center };

// What actually draws a stretch of text. A text is drawn in its standard font
// wherever that font has the characters, so text the standard fonts can show
// prints exactly as it always has; the rest falls back, in this order, to
// embedded subsets of Liberation Sans (the rest of Latin, Greek, Cyrillic;
// metric-compatible with Helvetica), Noto Sans Sinhala and Noto Sans Tamil,
// bold for bold text.
enum class Typeface : uint8_t {
  Helvetica,
  HelveticaBold,
  CourierBold,
  LiberationSans,
  LiberationSansBold,
  NotoSansSinhala,
  NotoSansSinhalaBold,
  NotoSansTamil,
  NotoSansTamilBold,
};

// A stretch of text drawn in one typeface, or one that no font can draw
// (those characters reach the page as "?").
struct TextRun {
  std::string text;
  bool printable = true;
  Typeface typeface = Typeface::Helvetica;
};

// The text cut into stretches by the typeface that draws them, and stretches
// no font can draw, in order; the writer's own test, so callers can refuse a
// text before it is printed. Needs no font file.
std::vector<TextRun> printableRuns(std::string_view utf8, Font font);
enum class Anchor { Top, Middle };

// A4 portrait pages (595.28 × 841.89 pt) drawn in millimetres from the
// page's top-left corner, y downward; a document starts with one page, and
// newPage() adds the next. Each drawing call writes its PDF operators to the
// current page's uncompressed content stream. A number that is not finite
// (or too large for PDF readers once in points) is never written: that call
// writes nothing, and the first such number makes bytes() fail with a
// message naming it ("text position x is not a finite number").
class PdfDocument {
 public:
  PdfDocument();

  // The drawing and measuring calls below throw nothing: a failure inside
  // one (out of memory included) becomes the document's, which bytes()
  // reports. Saying so spares every caller the bookkeeping of a call that
  // might throw, which in WebAssembly is a round trip through JavaScript.

  // Concatenates a transformation (the PDF `cm` operator); e and f in points.
  // It acts on the page in PDF points (origin bottom-left, y upward), after
  // the millimetre positions of later drawing calls have been turned into
  // points, so (1, 0, 0, 1, 15·k, 0) moves everything 15 mm to the right.
  void concatMatrix(double a, double b, double c, double d, double ePt, double fPt) noexcept;

  // Ends the current page; later drawing goes to a new one, which starts
  // from the page's initial graphics state (no transformation, black). The
  // pages share their fonts: each font, and each embedded subset (with the
  // glyphs of every page), is written once, so a long document grows by its
  // pages' text alone.
  void newPage() noexcept;
  size_t pageCount() const { return pages_.size(); }

  void setStrokeColor(Rgb color) noexcept;
  void setLineWidth(double widthMm) noexcept;
  void setButtLineCaps() noexcept;
  void line(double x1Mm, double y1Mm, double x2Mm, double y2Mm) noexcept;
  void rectOutline(double xMm, double yMm, double widthMm, double heightMm) noexcept;

  void setFont(Font font, double sizePt) noexcept;
  void setTextColor(Rgb color) noexcept;

  // One line of text at (x, y): `top` puts the baseline 0.85·F below y,
  // `middle` 0.35·F (F the font size in mm); `center` moves the start left by
  // half the advance width (no kerning in the standard fonts, the shaper's
  // advances in embedded ones); an angle (degrees, counter-clockwise) turns
  // the text about that start. The text's runs follow one another on the
  // baseline, each in its typeface; embedded runs are shaped (conjuncts,
  // reordered vowel signs) and carry their text for copying and search.
  // Characters no font can show are printed as "?" and listed by
  // unprintableCharacters(); the call also returns those of this text, each
  // once, for callers that report by field. An embedded font that cannot be
  // loaded makes bytes() fail, naming it.
  std::vector<std::string> text(std::string_view utf8, double xMm, double yMm,
                                Align align = Align::Left, Anchor anchor = Anchor::Top,
                                double angleDeg = 0) noexcept;

  // Where text() would start the text's baseline for the same arguments, in
  // millimetres before any turn, and its advance width (no kerning): what a
  // screen drawing needs to put its glyphs where the page has them.
  struct TextOrigin {
    double xMm;
    double baselineMm;
    double widthMm;
  };
  TextOrigin textOrigin(std::string_view utf8, double xMm, double yMm, Align align = Align::Left,
                        Anchor anchor = Anchor::Top) const noexcept;

  // The current font size in millimetres.
  double fontSizeMm() const noexcept;

  // Splits text into lines no wider than maxWidthMm at the current font and
  // size (advance widths plus kerning within a word, greedy fill, long words
  // cut between characters, or between shaped clusters in embedded fonts).
  std::vector<std::string> splitTextToSize(std::string_view utf8, double maxWidthMm) const noexcept;

  // The advance width of a text at the current font and size, as text()
  // draws it. A font that is not loaded yet is measured roughly.
  double textWidthMm(std::string_view utf8) const noexcept;

  // Characters met in text() that the standard fonts cannot show, each once,
  // in the order first met; bytes that are not UTF-8 are listed as U+FFFD.
  const std::vector<std::string>& unprintableCharacters() const { return unprintable_; }

  // The finished file, or the first failure (a number that is not finite).
  [[nodiscard]] Result<std::vector<uint8_t>> bytes() const;

 private:
  // A page's content stream and the fonts it draws with (for its resources).
  struct Page {
    std::string content;
    std::vector<Font> fonts;
    std::vector<Typeface> typefaces;
  };
  Page& page() { return pages_.back(); }

  std::vector<Page> pages_;
  Font font_ = Font::Helvetica;
  double fontSizePt_ = 12;
  // The standard fonts in the order first used, across all pages.
  std::vector<Font> usedFonts_;
  // Per embedded typeface, the glyphs drawn and the text each stands for.
  std::map<Typeface, std::map<uint32_t, std::string>> usedGlyphs_;
  std::vector<std::string> unprintable_;
  mutable std::string failure_;  // splitTextToSize (const) can meet a bad width too
};

// Millimetres to points: 72 / 25.4.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace ledrimo::pdf
