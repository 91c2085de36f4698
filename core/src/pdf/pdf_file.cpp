#include "detail/pdf_file.hpp"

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

  void add(int number, std::string_view body) {
    offsets_.resize(static_cast<size_t>(number) + 1, 0);
    offsets_[static_cast<size_t>(number)] = file_.size();
    file_ += std::to_string(number) + " 0 obj\n";
    file_ += body;
    file_ += "\nendobj\n";
  }

  std::vector<uint8_t> finish(int rootNumber) {
    const size_t xrefOffset = file_.size();
    file_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n";
    // Every entry is exactly 20 bytes, its line end included.
    file_ += "0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) file_ += padded(offsets_[i]) + " 00000 n \n";
    file_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
             std::to_string(rootNumber) + " 0 R >>\nstartxref\n" + std::to_string(xrefOffset) +
             "\n%%EOF\n";
    return std::vector<uint8_t>(file_.begin(), file_.end());
  }

 private:
  static std::string padded(size_t offset) {
    std::string digits = std::to_string(offset);
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
  }

  std::string file_;
  std::vector<size_t> offsets_{0};
};

std::string fontDictionary(Font font) {
  return "<< /Type /Font /Subtype /Type1 /BaseFont /" +
         std::string(metricsOf(font).postScriptName) + " /Encoding /WinAnsiEncoding >>";
}

std::string reference(int number) { return std::to_string(number) + " 0 R"; }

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
  writer.add(program,
             stream(" /Length1 " + std::to_string(font.fontProgram.size()), font.fontProgram));
  writer.add(toUnicode, stream("", font.toUnicode));
}

}  // namespace

std::vector<uint8_t> singlePageFile(std::string_view content, const std::vector<Font>& fonts,
                                    const std::vector<EmbeddedFontData>& embedded) {
  constexpr int kCatalog = 1, kPages = 2, kPage = 3, kContent = 4, kFirstFont = 5;
  constexpr int kObjectsPerEmbeddedFont = 5;
  const int firstEmbedded = kFirstFont + static_cast<int>(fonts.size());

  std::string fontResources;
  for (size_t i = 0; i < fonts.size(); ++i) {
    fontResources += " /" + std::string(fontResourceName(fonts[i])) + " " +
                     std::to_string(kFirstFont + static_cast<int>(i)) + " 0 R";
  }
  for (size_t i = 0; i < embedded.size(); ++i) {
    fontResources += " /" + embedded[i].resourceName + " " +
                     reference(firstEmbedded + kObjectsPerEmbeddedFont * static_cast<int>(i));
  }

  ObjectWriter writer;
  writer.add(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
  writer.add(kPages, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  writer.add(kPage, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pdfNumber(kPageWidthPt) + " " +
                        pdfNumber(kPageHeightPt) + "] /Resources << /Font <<" + fontResources +
                        " >> >> /Contents 4 0 R >>");
  writer.add(kContent, stream("", content));
  for (size_t i = 0; i < fonts.size(); ++i) {
    writer.add(kFirstFont + static_cast<int>(i), fontDictionary(fonts[i]));
  }
  for (size_t i = 0; i < embedded.size(); ++i) {
    addEmbeddedFont(writer, firstEmbedded + kObjectsPerEmbeddedFont * static_cast<int>(i),
                    embedded[i]);
  }
  return writer.finish(kCatalog);
}

}  // namespace ledrimo::pdf::detail
