/*
 * Builds, from a map of glyph ids to the text each stands for, the pieces of an embedded font that
 * the file writer needs. embeddedFontData loads the font, subsets it with HarfBuzz, then derives
 * from the same map the W array, the descriptor entries, the ToUnicode CMap and a tagged base-font
 * name. Because std::map iterates in ascending glyph id order, the same glyphs always give
 * byte-identical output. utf16BeHex supplies the Unicode side of the CMap and, through the header,
 * ActualText strings.
 */
#include "detail/embedded_font_data.hpp"

#include <hb-subset.h>
#include <hb.h>

#include <cstdio>

#include "detail/embedded_fonts.hpp"
#include "detail/pdf_number.hpp"
#include "detail/printed_text.hpp"
#include "detail/shaping.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Four upper-case hex digits of the low 16 bits, so 0x1F4 gives "01F4".
std::string hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

}  // namespace

std::string utf16BeHex(std::string_view utf8) {
  std::string hex;
  for (const std::string_view character : splitCharacters(utf8)) {
    const std::optional<char32_t> decoded = decodeCharacter(character);
    // A character that is not well-formed UTF-8 is written as U+FFFD.
    const char32_t c = decoded.value_or(0xFFFD);
    // Code points above the BMP become a surrogate pair. For U+1F600, v is 0xF600, giving D83D and
    // DE00.
    if (c >= 0x10000) {
      const char32_t v = c - 0x10000;
      hex += hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
    } else {
      hex += hex4(c);
    }
  }
  return hex;
}

namespace {

// Six capital letters naming the subset, from what it holds, so the same
// glyphs always give the same name (and the same file).
std::string subsetTag(Typeface typeface, const std::map<uint32_t, std::string>& glyphs) {
  // FNV-1a offset basis mixed with the typeface, so equal glyph sets in different typefaces get
  // different tags. Each glyph id's four bytes, low byte first, are folded in with the FNV prime.
  // The texts are not hashed.
  uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<uint64_t>(typeface);
  for (const auto& [glyph, text] : glyphs) {
    for (int shift = 0; shift < 32; shift += 8)
      hash = (hash ^ ((glyph >> shift) & 0xFF)) * 0x100000001B3ull;
  }
  std::string tag;
  // Six base-26 digits of the hash, least significant first, each mapped to a letter from A to Z.
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

std::string toUnicodeProgram(const std::map<uint32_t, std::string>& glyphs) {
  std::string mappings;
  size_t inBlock = 0;
  std::string block;
  // flush writes the pending block behind its count and does nothing when the block is empty, so
  // no "0 beginbfchar" can appear.
  auto flush = [&] {
    if (inBlock == 0) return;
    mappings += std::to_string(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
    block.clear();
    inBlock = 0;
  };
  for (const auto& [glyph, text] : glyphs) {
    // Glyphs with empty text get no mapping, but they stay in the subset and in the W array.
    if (text.empty()) continue;
    block += "<" + hex4(glyph) + "> <" + utf16BeHex(text) + ">\n";
    // With 250 mappings this writes blocks of 100, 100 and 50.
    if (++inBlock == 100) flush();  // a block holds at most 100 mappings
  }
  flush();
  // The codespace <0000>–<FFFF> matches the two-byte codes that hex4 and the content's glyph
  // arrays write.
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
         mappings + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

Result<std::string> subsetProgram(const LoadedFont& font,
                                  const std::map<uint32_t, std::string>& glyphs) {
  // A null input means allocation failed.
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) return Error{"the print font could not be subset (out of memory)"};
  hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
  hb_set_add(glyphSet, 0);  // .notdef, which every font program needs
  for (const auto& [glyph, text] : glyphs) hb_set_add(glyphSet, glyph);
  // Keeping the ids lets the content name glyphs before the subset exists;
  // the layout tables did their work when the text was shaped, and printers
  // at their resolution need no hinting.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                       HB_SUBSET_FLAGS_NO_LAYOUT_CLOSURE);
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* tag : {"GSUB", "GPOS", "GDEF", "morx", "kern", "DSIG"}) {
    hb_set_add(dropped, hb_tag_from_string(tag, 4));
  }
  hb_face_t* subset = hb_subset_or_fail(font.face, input);
  // The input is released before the result is checked, so it is also freed on failure.
  hb_subset_input_destroy(input);
  if (!subset) return Error{"the print font could not be subset"};
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // The bytes are copied out before the blob and the subset face are destroyed, which keeps the
  // returned program valid.
  std::string program(data, length);
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  // An empty program counts as a failed subset.
  if (program.empty()) return Error{"the print font could not be subset"};
  return program;
}

std::string scaled(int value, unsigned unitsPerEm) {
  // Converts font units to thousandths of the font size; 1434 units at 2048 per em give 700.
  return pdfNumber(static_cast<double>(value) * 1000.0 / unitsPerEm);
}

// A signed 16-bit number of one of the font's tables; 0 when the table is
// shorter.
int tableNumber(hb_face_t* face, hb_tag_t tag, unsigned offset) {
  // A missing table yields an empty blob, so both that case and a too-short table give 0. The
  // value is read big-endian.
  hb_blob_t* table = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(hb_blob_get_data(table, &length));
  const int value =
      offset + 1 < length ? static_cast<int16_t>((bytes[offset] << 8) | bytes[offset + 1]) : 0;
  hb_blob_destroy(table);
  return value;
}

std::string descriptorEntries(const LoadedFont& font, bool bold) {
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font.font, &extents);
  // The bounding box from the head table, the capital height from OS/2.
  const hb_tag_t head = HB_TAG('h', 'e', 'a', 'd'), os2 = HB_TAG('O', 'S', '/', '2');
  // In the head table, xMin, yMin, xMax and yMax sit at offsets 36–42. In OS/2 the cap height sits
  // at 88, so older, shorter OS/2 tables give a cap height of 0.
  const int xMin = tableNumber(font.face, head, 36), yMin = tableNumber(font.face, head, 38);
  const int xMax = tableNumber(font.face, head, 40), yMax = tableNumber(font.face, head, 42);
  const int capHeight = tableNumber(font.face, os2, 88);
  const unsigned upem = font.unitsPerEm;
  // Flags 4: symbolic, as every font with its own glyph ids is to a reader.
  return "/Flags 4 /FontBBox [" + scaled(xMin, upem) + " " + scaled(yMin, upem) + " " +
         scaled(xMax, upem) + " " + scaled(yMax, upem) + "] /ItalicAngle 0 /Ascent " +
         scaled(extents.ascender, upem) + " /Descent " + scaled(extents.descender, upem) +
         " /CapHeight " + scaled(capHeight, upem) + " /StemV " + (bold ? "140" : "80");
}

bool isBold(Typeface typeface) {
  // Only these three typefaces count as bold; every other typeface gets the regular StemV.
  return typeface == Typeface::LiberationSansBold || typeface == Typeface::NotoSansSinhalaBold ||
         typeface == Typeface::NotoSansTamilBold;
}

}  // namespace

std::string typefaceResourceName(Typeface typeface) {
  // The enum value plus one, so the typeface with value 5 is "F6".
  return "F" + std::to_string(static_cast<int>(typeface) + 1);
}

Result<EmbeddedFontData> embeddedFontData(Typeface typeface,
                                          const std::map<uint32_t, std::string>& glyphs) {
  const LoadedFont* font = loadedFont(typeface);
  if (!font) return Error{fontUnavailableReason(typeface)};
  Result<std::string> program = subsetProgram(*font, glyphs);
  if (!program) return Error{program.error()};

  std::string widths;
  // Each glyph becomes "id [width]", for example "3 [500] 17 [612.5]". This includes glyphs
  // without text, and covers .notdef only when the map holds it.
  for (const auto& [glyph, text] : glyphs) {
    widths += (widths.empty() ? "" : " ") + std::to_string(glyph) + " [" +
              pdfNumber(writtenGlyphWidth(*font, glyph)) + "]";
  }
  return EmbeddedFontData{
      typefaceResourceName(typeface),
      subsetTag(typeface, glyphs) + "+" + std::string(embeddedFontFile(typeface).postScriptName),
      std::move(widths),
      descriptorEntries(*font, isBold(typeface)),
      std::move(program).value(),
      toUnicodeProgram(glyphs)};
}

}  // namespace ledrimo::pdf::detail
