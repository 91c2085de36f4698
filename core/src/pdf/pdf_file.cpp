/*
 * Builds a complete PDF file in memory from laid-out pages and the fonts they use. documentFile
 * fixes every object number up front: the catalog is 1 and the page tree is 2. Each page and its
 * content stream follow in pairs from 3, then one object per standard font, then five per embedded
 * font. Page resources can therefore refer to font objects that are written after the pages.
 * ObjectWriter appends each object to one string and records its byte offset, and finish uses
 * those offsets to write the cross-reference table and trailer.
 */
#include "detail/pdf_file.hpp"

#include <algorithm>
#include <string>

#include "detail/font_metrics.hpp"
#include "detail/pdf_number.hpp"

namespace ledrimo::pdf::detail {
namespace {

// Writes numbered objects and remembers where each begins, for the
// cross-reference table.
class ObjectWriter {
 public:
  ObjectWriter() {
    // The comment's high bytes tell transfer programs the file is binary.
    file_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  }

  // resize also shrinks the table, so objects must be added in rising number order or later
  // offsets are lost. Every caller in this file does so.
  void add(int number, std::string_view body) {
    offsets_.resize(static_cast<size_t>(number) + 1, 0);
    // The offset is counted from the first header byte, which is what the cross-reference table
    // needs.
    offsets_[static_cast<size_t>(number)] = file_.size();
    file_ += std::to_string(number) + " 0 obj\n";
    file_ += body;
    file_ += "\nendobj\n";
  }

  std::vector<uint8_t> finish(int rootNumber) {
    // The offset is taken before "xref" is written so that startxref points at the table's first
    // byte.
    const size_t xrefOffset = file_.size();
    // The count includes object 0. For example, one page and no fonts gives objects 1 to 4 and a
    // count of 5.
    file_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n";
    // Every entry is exactly 20 bytes, its line end included.
    file_ += "0000000000 65535 f \n";
    // Each entry is a ten-digit offset, generation 00000 and the in-use flag n.
    for (size_t i = 1; i < offsets_.size(); ++i) file_ += padded(offsets_[i]) + " 00000 n \n";
    file_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
             std::to_string(rootNumber) + " 0 R >>\nstartxref\n" + std::to_string(xrefOffset) +
             "\n%%EOF\n";
    return std::vector<uint8_t>(file_.begin(), file_.end());
  }

 private:
  static std::string padded(size_t offset) {
    std::string digits = std::to_string(offset);
    // Pads to ten digits, so 1234 becomes "0000001234". Longer numbers are left as they are.
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
  }

  std::string file_;
  // Starts with one slot for object 0, which the free entry in finish stands for.
  std::vector<size_t> offsets_{0};
};

// A standard Type1 font is named only by its PostScript name. WinAnsiEncoding matches the
// single-byte codes that printed text maps characters to.
std::string fontDictionary(Font font) {
  return "<< /Type /Font /Subtype /Type1 /BaseFont /" +
         std::string(metricsOf(font).postScriptName) + " /Encoding /WinAnsiEncoding >>";
}

std::string reference(int number) { return std::to_string(number) + " 0 R"; }

// /Length is the byte count of data. Non-empty dictionaryEntries must begin with a space because
// they are joined straight after that number.
std::string stream(std::string_view dictionaryEntries, std::string_view data) {
  std::string body = "<< /Length " + std::to_string(data.size()) + std::string(dictionaryEntries) +
                     " >>\nstream\n";
  body += data;
  body += "\nendstream";
  return body;
}

// The five objects of an embedded font, numbered from first: the composite
// font, its descendant, the descriptor, the font program and the ToUnicode map.
void addEmbeddedFont(ObjectWriter& writer, int first, const EmbeddedFontData& font) {
  const int descendant = first + 1, descriptor = first + 2, program = first + 3,
            toUnicode = first + 4;
  // With Identity-H, each two-byte code in the content is a CID, and CIDToGIDMap /Identity below
  // makes that CID the glyph index. Text for this font must therefore be written as glyph ids.
  writer.add(first, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.baseFont +
                        " /Encoding /Identity-H /DescendantFonts [" + reference(descendant) +
                        "] /ToUnicode " + reference(toUnicode) + " >>");
  writer.add(descendant,
             "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font.baseFont +
                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                 " /FontDescriptor " +
                 reference(descriptor) + " /W [" + font.widths + "] /CIDToGIDMap /Identity >>");
  writer.add(descriptor, "<< /Type /FontDescriptor /FontName /" + font.baseFont + " " +
                             font.descriptorEntries + " /FontFile2 " + reference(program) + " >>");
  // The program is stored unfiltered, so /Length1, the font program's own length, equals the
  // stream's /Length.
  writer.add(program,
             stream(" /Length1 " + std::to_string(font.fontProgram.size()), font.fontProgram));
  writer.add(toUnicode, stream("", font.toUnicode));
}

}  // namespace

std::vector<uint8_t> documentFile(std::span<const PageContent> pages,
                                  const std::vector<Font>& fonts,
                                  const std::vector<EmbeddedFontData>& embedded) {
  constexpr int kCatalog = 1, kPages = 2, kFirstPage = 3;
  constexpr int kObjectsPerEmbeddedFont = 5;
  // Each page is followed by its content stream.
  const auto pageNumber = [](size_t index) { return kFirstPage + 2 * static_cast<int>(index); };
  // The first number after the last content stream. With 2 pages that is 7.
  const int firstFont = pageNumber(pages.size());
  // With 3 standard fonts at 7 to 9, embedded fonts start at 10, and the second one begins at 15.
  const int firstEmbedded = firstFont + static_cast<int>(fonts.size());

  // Every page names the same font objects; a page lists only those it uses.
  std::vector<std::string> fontEntries, embeddedEntries;
  for (size_t i = 0; i < fonts.size(); ++i) {
    fontEntries.push_back(" /" + std::string(fontResourceName(fonts[i])) + " " +
                          std::to_string(firstFont + static_cast<int>(i)) + " 0 R");
  }
  for (size_t i = 0; i < embedded.size(); ++i) {
    // Each entry points at the first of the font's five objects, the Type0 font that content
    // refers to.
    embeddedEntries.push_back(
        " /" + embedded[i].resourceName + " " +
        reference(firstEmbedded + kObjectsPerEmbeddedFont * static_cast<int>(i)));
  }

  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += (i == 0 ? "" : " ") + reference(pageNumber(i));

  ObjectWriter writer;
  // "2 0 R" must stay in step with kPages.
  writer.add(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
  writer.add(kPages,
             "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  const std::string mediaBox =
      "/MediaBox [0 0 " + pdfNumber(kPageWidthPt) + " " + pdfNumber(kPageHeightPt) + "]";
  for (size_t p = 0; p < pages.size(); ++p) {
    const PageContent& page = pages[p];
    std::string fontResources;
    // Resources follow the order of fonts, not page.fonts. A font the page uses that is absent
    // from fonts gets no entry.
    for (size_t i = 0; i < fonts.size(); ++i) {
      if (std::find(page.fonts.begin(), page.fonts.end(), fonts[i]) != page.fonts.end())
        fontResources += fontEntries[i];
    }
    for (size_t i = 0; i < embedded.size(); ++i) {
      // Embedded fonts are matched by resource name, not by font value.
      if (std::find(page.embeddedFonts.begin(), page.embeddedFonts.end(),
                    embedded[i].resourceName) != page.embeddedFonts.end())
        fontResources += embeddedEntries[i];
    }
    const int number = pageNumber(p);
    // The content stream always takes the number just after its page.
    writer.add(number, "<< /Type /Page /Parent 2 0 R " + mediaBox + " /Resources << /Font <<" +
                           fontResources + " >> >> /Contents " + reference(number + 1) + " >>");
    writer.add(number + 1, stream("", page.content));
  }
  for (size_t i = 0; i < fonts.size(); ++i) {
    writer.add(firstFont + static_cast<int>(i), fontDictionary(fonts[i]));
  }
  for (size_t i = 0; i < embedded.size(); ++i) {
    addEmbeddedFont(writer, firstEmbedded + kObjectsPerEmbeddedFont * static_cast<int>(i),
                    embedded[i]);
  }
  // The trailer's /Root names the catalog, where readers start.
  return writer.finish(kCatalog);
}

}  // namespace ledrimo::pdf::detail
