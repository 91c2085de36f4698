#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ledrimo/pdf/pdf_document.hpp"
#include "ledrimo/result.hpp"

struct hb_face_t;
struct hb_font_t;

namespace ledrimo::pdf::detail {

// A run of code points a font maps to glyphs, both ends included.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// A font file the writer embeds, as the build found it.
struct EmbeddedFontFile {
  std::string_view fileName;        // "NotoSansSinhala-Regular.ttf"
  std::string_view postScriptName;  // "NotoSansSinhala-Regular"
  std::string_view systemPath;      // where the native programs read it
  uint64_t fingerprint;             // FNV-1a (64 bits) of the file's bytes
  uint64_t size;
  std::span<const CodeRange> coverage;  // sorted
};

inline constexpr size_t kEmbeddedFontCount = 6;

// Generated from the font files (tools/print_fonts), in the order of the
// embedded typefaces (Typeface::LiberationSans onward).
extern const std::array<EmbeddedFontFile, kEmbeddedFontCount> kEmbeddedFontFiles;

bool isEmbedded(Typeface typeface);
const EmbeddedFontFile& embeddedFontFile(Typeface typeface);
std::optional<Typeface> embeddedTypefaceNamed(std::string_view fileName);

// Whether the font maps the character. Joiners and variation selectors count
// as covered: the shaper consumes them without a glyph of their own.
bool covers(Typeface typeface, char32_t codePoint);

// A font ready for shaping and subsetting; lives as long as the program.
struct LoadedFont {
  hb_face_t* face;
  hb_font_t* font;
  unsigned unitsPerEm;
};

// The font, loaded once: handed over by provideFontFile, or (in the native
// programs) read from its system path on first use. Nothing when it is not
// available; the reason is then fontUnavailableReason().
const LoadedFont* loadedFont(Typeface typeface);
std::string fontUnavailableReason(Typeface typeface);

// FNV-1a (64 bits), as the build computed kEmbeddedFontFiles' fingerprints.
uint64_t fingerprintOf(std::span<const uint8_t> bytes);

}  // namespace ledrimo::pdf::detail
