#include "ledrimo/pdf/pdf_document.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <numbers>
#include <optional>

#include "detail/content_operators.hpp"
#include "detail/embedded_font_data.hpp"
#include "detail/embedded_fonts.hpp"
#include "detail/font_metrics.hpp"
#include "detail/font_runs.hpp"
#include "detail/line_splitting.hpp"
#include "detail/pdf_file.hpp"
#include "detail/pdf_number.hpp"
#include "detail/printed_text.hpp"
#include "detail/shaping.hpp"
#include "detail/text_measure.hpp"

namespace ledrimo::pdf {
namespace {

using detail::kPageHeightPt;

// Millimetres from the page's top-left corner, y downward, become PDF points
// from its bottom-left corner, y upward, here and nowhere else. A matrix the
// caller concatenates therefore acts on these points, which is what lets its
// e and f be given in points.
double toPoints(double mm) { return mm * kPointsPerMm; }
double toPageY(double yMm) { return kPageHeightPt - yMm * kPointsPerMm; }

// Distance from the given y down to the baseline, in font sizes: a line is
// 1.15 font sizes tall and the glyphs sit 0.15 above its bottom.
double baselineDrop(Anchor anchor) { return anchor == Anchor::Top ? 0.85 : 0.35; }

struct NamedNumber {
  const char* name;
  double value;
};

void recordFailure(std::string& failure, std::string message) {
  if (failure.empty()) failure = std::move(message);
}

// Records the first number that is not finite; true when all are.
bool allFinite(std::string& failure, std::initializer_list<NamedNumber> numbers) {
  for (const NamedNumber& number : numbers) {
    if (!std::isfinite(number.value)) {
      recordFailure(failure, std::string(number.name) + " is not a finite number");
      return false;
    }
  }
  return true;
}

// Records the first number, as it would be written, beyond what PDF readers
// accept (finite input can still grow too large on its way to points).
bool allWritable(std::string& failure, std::initializer_list<NamedNumber> numbers) {
  for (const NamedNumber& number : numbers) {
    if (!(std::fabs(number.value) <= detail::kLargestPdfNumber)) {
      recordFailure(failure, std::string(number.name) + " is too large");
      return false;
    }
  }
  return true;
}

// No exception may leave the core: a failure to allocate while writing
// becomes the document's failure instead.
template <typename Step>
void guarded(std::string& failure, Step&& step) noexcept {
  try {
    step();
  } catch (const std::exception&) {
    recordFailure(failure, "the PDF page could not be written (out of memory)");
  } catch (...) {
    recordFailure(failure, "the PDF page could not be written");
  }
}

// Widths are kept in thousandths of the font size, as the AFM files give them.
double mmPerUnit(double sizePt) { return sizePt / kPointsPerMm / 1000; }

double colorComponent(int value) { return std::clamp(value, 0, 255) / 255.0; }

// Where a text of the given advance starts its baseline.
PdfDocument::TextOrigin originAt(double widthMm, double sizePt, double xMm, double yMm, Align align,
                                 Anchor anchor) {
  // Centring moves along the frame's x axis, before the turn; the text then
  // turns about this moved start.
  return {align == Align::Center ? xMm - widthMm / 2 : xMm,
          yMm + baselineDrop(anchor) * sizePt / kPointsPerMm, widthMm};
}

// Where a text's baseline starts and how far it advances, as text() draws it.
PdfDocument::TextOrigin originOf(std::string_view utf8, Font font, double sizePt, double xMm,
                                 double yMm, Align align, Anchor anchor) {
  return originAt(detail::drawnAdvance(utf8, font) * mmPerUnit(sizePt), sizePt, xMm, yMm, align,
                  anchor);
}

// A run of a text about to be drawn: shaped once, for its advance and its glyphs.
struct PreparedRun {
  detail::FontRun run;
  const detail::LoadedFont* font = nullptr;  // embedded runs only
  detail::ShapedRun shaped;
  std::vector<detail::PrintedCharacter> characters;  // standard-font runs only
  double advanceUnits = 0;                           // thousandths of the font size
  bool plain = false;  // printable ASCII in the standard font: its bytes are its text
};

// Where a run starts drawing, in points: the text's start moved along its
// baseline, which an angle turns.
struct RunStart {
  double xPt;
  double yPt;
  double angleDeg;
  double cosine;
  double sine;
};

void appendRunPosition(std::string& ops, const RunStart& start) {
  if (start.angleDeg == 0) {
    detail::appendTextPosition(ops, start.xPt, start.yPt);
  } else {
    detail::appendTextMatrix(
        ops, {start.cosine, start.sine, -start.sine, start.cosine, start.xPt, start.yPt});
  }
}

// The glyphs of a shaped run as TJ arrays: each glyph where the shaper put
// it, the file's widths corrected to the shaper's advances, marks raised
// with the text rise.
void appendShapedGlyphs(std::string& ops, const detail::ShapedRun& shaped,
                        const detail::LoadedFont& font, double sizePt) {
  std::vector<detail::PositionedGlyph> pending;
  double pen = 0, position = 0, rise = 0;
  for (const detail::ShapedGlyph& glyph : shaped.glyphs) {
    if (glyph.yOffset != rise) {
      if (!pending.empty()) detail::appendShowGlyphs(ops, pending);
      pending.clear();
      rise = glyph.yOffset;
      detail::appendTextRise(ops, rise * sizePt / 1000);
    }
    const double wanted = pen + glyph.xOffset;
    pending.push_back({position - wanted, glyph.id});
    position = wanted + detail::writtenGlyphWidth(font, glyph.id);
    pen += glyph.advance;
  }
  if (!pending.empty()) detail::appendShowGlyphs(ops, pending);
  if (rise != 0) detail::appendTextRise(ops, 0);
}

// The text's runs as drawn: what no font can show prints as "?" in the
// standard font, together with the standard font's runs around it.
std::vector<detail::FontRun> drawnRuns(std::string_view utf8, Font font) {
  std::vector<detail::FontRun> drawn;
  for (detail::FontRun run : detail::fontRuns(utf8, font)) {
    const bool embedded = run.printable && detail::isEmbedded(run.typeface);
    if (!embedded && !drawn.empty() && !detail::isEmbedded(drawn.back().typeface)) {
      detail::FontRun& last = drawn.back();
      last.text = std::string_view(last.text.data(), last.text.size() + run.text.size());
      continue;
    }
    if (!embedded) run.typeface = detail::standardTypeface(font);
    drawn.push_back(run);
  }
  return drawn;
}

// Remembers which text each drawn glyph stands for: a glyph that is a whole
// cluster stands for its text; the other glyphs of a cluster for nothing
// (the run's actual text covers them).
void recordGlyphs(std::map<uint32_t, std::string>& used, const detail::ShapedRun& shaped,
                  std::string_view text) {
  for (const detail::ShapedCluster& cluster : detail::clustersOf(shaped, text)) {
    for (size_t i = 0; i < cluster.glyphCount; ++i) {
      const uint32_t id = shaped.glyphs[cluster.firstGlyph + i].id;
      std::string& mapped = used[id];
      if (mapped.empty() && cluster.glyphCount == 1) mapped = std::string(cluster.text);
    }
  }
}

}  // namespace

PdfDocument::PdfDocument() : pages_(1) {}

void PdfDocument::concatMatrix(double a, double b, double c, double d, double ePt,
                               double fPt) noexcept {
  guarded(failure_, [&] {
    const std::initializer_list<NamedNumber> numbers = {
        {"transformation matrix a", a},   {"transformation matrix b", b},
        {"transformation matrix c", c},   {"transformation matrix d", d},
        {"transformation matrix e", ePt}, {"transformation matrix f", fPt}};
    if (!allFinite(failure_, numbers) || !allWritable(failure_, numbers)) return;
    detail::appendConcatMatrix(page().content, {a, b, c, d, ePt, fPt});
  });
}

void PdfDocument::newPage() noexcept {
  guarded(failure_, [&] { pages_.emplace_back(); });
}

void PdfDocument::setStrokeColor(Rgb color) noexcept {
  guarded(failure_, [&] {
    detail::appendStrokeColor(page().content, colorComponent(color.r), colorComponent(color.g),
                              colorComponent(color.b));
  });
}

void PdfDocument::setLineWidth(double widthMm) noexcept {
  guarded(failure_, [&] {
    if (!allFinite(failure_, {{"line width", widthMm}})) return;
    const double widthPt = toPoints(widthMm);
    if (!allWritable(failure_, {{"line width", widthPt}})) return;
    detail::appendLineWidth(page().content, widthPt);
  });
}

void PdfDocument::setButtLineCaps() noexcept {
  guarded(failure_, [&] { detail::appendButtLineCap(page().content); });
}

void PdfDocument::line(double x1Mm, double y1Mm, double x2Mm, double y2Mm) noexcept {
  guarded(failure_, [&] {
    if (!allFinite(failure_, {{"line start x", x1Mm},
                              {"line start y", y1Mm},
                              {"line end x", x2Mm},
                              {"line end y", y2Mm}})) {
      return;
    }
    const double x1 = toPoints(x1Mm), y1 = toPageY(y1Mm);
    const double x2 = toPoints(x2Mm), y2 = toPageY(y2Mm);
    if (!allWritable(
            failure_,
            {{"line start x", x1}, {"line start y", y1}, {"line end x", x2}, {"line end y", y2}})) {
      return;
    }
    std::string ops;
    detail::appendMoveTo(ops, x1, y1);
    detail::appendLineTo(ops, x2, y2);
    detail::appendStroke(ops);
    page().content += ops;
  });
}

void PdfDocument::rectOutline(double xMm, double yMm, double widthMm, double heightMm) noexcept {
  guarded(failure_, [&] {
    if (!allFinite(failure_, {{"rectangle x", xMm},
                              {"rectangle y", yMm},
                              {"rectangle width", widthMm},
                              {"rectangle height", heightMm}})) {
      return;
    }
    // PDF rectangles grow up from their lower-left corner.
    const double x = toPoints(xMm), bottom = toPageY(yMm + heightMm);
    const double width = toPoints(widthMm), height = toPoints(heightMm);
    if (!allWritable(failure_, {{"rectangle x", x},
                                {"rectangle y", bottom},
                                {"rectangle width", width},
                                {"rectangle height", height}})) {
      return;
    }
    std::string ops;
    detail::appendRectangle(ops, x, bottom, width, height);
    detail::appendStroke(ops);
    page().content += ops;
  });
}

void PdfDocument::setFont(Font font, double sizePt) noexcept {
  guarded(failure_, [&] {
    const std::initializer_list<NamedNumber> numbers = {{"font size", sizePt}};
    if (!allFinite(failure_, numbers) || !allWritable(failure_, numbers)) return;
    font_ = font;
    fontSizePt_ = sizePt;
  });
}

void PdfDocument::setTextColor(Rgb color) noexcept {
  guarded(failure_, [&] {
    detail::appendFillColor(page().content, colorComponent(color.r), colorComponent(color.g),
                            colorComponent(color.b));
  });
}

std::vector<TextRun> printableRuns(std::string_view utf8, Font font) {
  std::vector<TextRun> runs;
  for (const detail::FontRun& run : detail::fontRuns(utf8, font)) {
    runs.push_back({std::string(run.text), run.printable, run.typeface});
  }
  return runs;
}

std::vector<std::string> PdfDocument::text(std::string_view utf8, double xMm, double yMm,
                                           Align align, Anchor anchor, double angleDeg) noexcept {
  std::vector<std::string> missing;
  guarded(failure_, [&] {
    if (!allFinite(
            failure_,
            {{"text position x", xMm}, {"text position y", yMm}, {"text angle", angleDeg}})) {
      return;
    }
    if (utf8.empty()) return;
    // Shape and measure every run once; their advance places the text.
    const detail::FontMetrics& metrics = detail::metricsOf(font_);
    std::vector<PreparedRun> runs;
    double advanceUnits = 0;
    // Most texts: one run in the standard font, drawn as it is.
    if (const std::optional<double> plain = detail::plainAdvance(utf8, metrics)) {
      PreparedRun& prepared = runs.emplace_back();
      prepared.run = {utf8, detail::standardTypeface(font_), true};
      prepared.plain = true;
      prepared.advanceUnits = *plain;
      advanceUnits = *plain;
    }
    for (const detail::FontRun& run :
         runs.empty() ? drawnRuns(utf8, font_) : std::vector<detail::FontRun>{}) {
      PreparedRun& prepared = runs.emplace_back();
      prepared.run = run;
      if (run.printable && detail::isEmbedded(run.typeface)) {
        prepared.font = detail::loadedFont(run.typeface);
        if (!prepared.font) {
          recordFailure(failure_, detail::fontUnavailableReason(run.typeface));
          return;
        }
        prepared.shaped = detail::shapeRun(*prepared.font, run.text);
        prepared.advanceUnits = prepared.shaped.advance;
      } else {
        prepared.characters = detail::printedCharacters(run.text, metrics);
        for (const int width :
             detail::characterWidths(prepared.characters, metrics, detail::Kerning::Without)) {
          prepared.advanceUnits += width;
        }
      }
      advanceUnits += prepared.advanceUnits;
    }
    const TextOrigin origin =
        originAt(advanceUnits * mmPerUnit(fontSizePt_), fontSizePt_, xMm, yMm, align, anchor);
    const double startX = toPoints(origin.xMm);
    const double baselineY = toPageY(origin.baselineMm);
    if (!allWritable(failure_, {{"text position x", startX}, {"text position y", baselineY}})) {
      return;
    }
    // Counter-clockwise on the page is counter-clockwise in PDF space too:
    // only the direction of y differs, not the side it is seen from.
    const double radians = angleDeg * std::numbers::pi / 180;
    const double cosine = std::cos(radians), sine = std::sin(radians);

    std::string ops;
    double advancePt = 0;
    bool standardFontUsed = false;
    std::map<Typeface, std::map<uint32_t, std::string>> glyphs;
    for (const PreparedRun& prepared : runs) {
      const detail::FontRun& run = prepared.run;
      const RunStart start{startX + cosine * advancePt, baselineY + sine * advancePt, angleDeg,
                           cosine, sine};
      advancePt += prepared.advanceUnits * fontSizePt_ / 1000;
      if (prepared.font) {
        detail::appendBeginActualText(ops, detail::utf16BeHex(run.text));
        detail::appendBeginText(ops);
        detail::appendTextFont(ops, detail::typefaceResourceName(run.typeface), fontSizePt_);
        appendRunPosition(ops, start);
        appendShapedGlyphs(ops, prepared.shaped, *prepared.font, fontSizePt_);
        detail::appendEndText(ops);
        detail::appendEndMarkedContent(ops);
        recordGlyphs(glyphs[run.typeface], prepared.shaped, run.text);
        continue;
      }
      // The standard font, as it has always printed: characters it cannot
      // show become "?".
      std::string bytes;
      for (const detail::PrintedCharacter& character : prepared.characters) {
        bytes += static_cast<char>(character.byte);
        if (character.printable) continue;
        std::string reported = detail::reportedCharacter(character);
        if (std::find(missing.begin(), missing.end(), reported) == missing.end()) {
          missing.push_back(std::move(reported));
        }
      }
      detail::appendBeginText(ops);
      detail::appendTextFont(ops, detail::fontResourceName(font_), fontSizePt_);
      appendRunPosition(ops, start);
      detail::appendShowText(ops, prepared.plain ? run.text : std::string_view(bytes));
      detail::appendEndText(ops);
      standardFontUsed = true;
    }
    page().content += ops;

    if (standardFontUsed) {
      if (std::find(usedFonts_.begin(), usedFonts_.end(), font_) == usedFonts_.end()) {
        usedFonts_.push_back(font_);
      }
      std::vector<Font>& pageFonts = page().fonts;
      if (std::find(pageFonts.begin(), pageFonts.end(), font_) == pageFonts.end()) {
        pageFonts.push_back(font_);
      }
    }
    for (auto& [typeface, drawn] : glyphs) {
      std::vector<Typeface>& pageTypefaces = page().typefaces;
      if (std::find(pageTypefaces.begin(), pageTypefaces.end(), typeface) == pageTypefaces.end()) {
        pageTypefaces.push_back(typeface);
      }
      std::map<uint32_t, std::string>& used = usedGlyphs_[typeface];
      for (auto& [id, text] : drawn) {
        std::string& mapped = used[id];
        if (mapped.empty()) mapped = std::move(text);
      }
    }
    for (const std::string& reported : missing) {
      if (std::find(unprintable_.begin(), unprintable_.end(), reported) == unprintable_.end()) {
        unprintable_.push_back(reported);
      }
    }
  });
  return missing;
}

PdfDocument::TextOrigin PdfDocument::textOrigin(std::string_view utf8, double xMm, double yMm,
                                                Align align, Anchor anchor) const noexcept {
  TextOrigin origin{xMm, yMm, 0};
  guarded(failure_, [&] { origin = originOf(utf8, font_, fontSizePt_, xMm, yMm, align, anchor); });
  return origin;
}

double PdfDocument::fontSizeMm() const noexcept { return fontSizePt_ / kPointsPerMm; }

std::vector<std::string> PdfDocument::splitTextToSize(std::string_view utf8,
                                                      double maxWidthMm) const noexcept {
  std::vector<std::string> lines;
  guarded(failure_, [&] {
    if (!allFinite(failure_, {{"line width for splitting", maxWidthMm}})) {
      for (const std::string_view line : detail::splitAtLineBreaks(utf8)) lines.emplace_back(line);
      return;
    }
    lines = detail::splitIntoLines(utf8, font_, mmPerUnit(fontSizePt_), maxWidthMm);
  });
  return lines;
}

double PdfDocument::textWidthMm(std::string_view utf8) const noexcept {
  double widthMm = 0;
  guarded(failure_, [&] { widthMm = detail::drawnAdvance(utf8, font_) * mmPerUnit(fontSizePt_); });
  return widthMm;
}

Result<std::vector<uint8_t>> PdfDocument::bytes() const {
  if (!failure_.empty()) return Error{failure_};
  try {
    std::vector<detail::EmbeddedFontData> embedded;
    for (const auto& [typeface, glyphs] : usedGlyphs_) {
      Result<detail::EmbeddedFontData> font = detail::embeddedFontData(typeface, glyphs);
      if (!font) return Error{font.error()};
      embedded.push_back(std::move(font).value());
    }
    std::vector<detail::PageContent> pages;
    pages.reserve(pages_.size());
    for (const Page& drawn : pages_) {
      detail::PageContent& written = pages.emplace_back();
      written.content = drawn.content;
      written.fonts = drawn.fonts;
      for (const Typeface typeface : drawn.typefaces) {
        written.embeddedFonts.push_back(detail::typefaceResourceName(typeface));
      }
    }
    return detail::documentFile(pages, usedFonts_, embedded);
  } catch (...) {
    return Error{"the PDF page could not be written (out of memory)"};
  }
}

}  // namespace ledrimo::pdf
