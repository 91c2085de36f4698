/*
 * Shared page steps for printing. placeChequeOnSheet applies the transform that puts the cheque on
 * the sheet, UnprintableReport collects characters that could not be drawn with one entry per
 * field, and finishPrintDocument packages the file's bytes with both lists.
 */
#include "print_page.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace ledrimo::layout_detail {

void placeChequeOnSheet(pdf::PdfDocument& document, std::optional<std::string_view> feedStyle,
                        std::optional<std::string_view> trayAlignment,
                        const CalibrationSettings& calibration, const ChequeSize& size) {
  // Feed style and tray alignment each resolve from the argument, then the calibration, then the
  // defaults "horizontal" and "center".
  const std::array<double, 6> m =
      feedMatrix(resolveFeedStyle(feedStyle, calibration),
                 resolveTrayAlignment(trayAlignment, calibration), size.widthMm, size.heightMm);
  // Concatenated onto the current transform, so it must run before the cheque is drawn.
  document.concatMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

void UnprintableReport::add(PrintedField field, const std::vector<std::string>& characters) {
  // Nothing to add creates no entry, so fields that drew cleanly never appear.
  if (characters.empty()) return;
  auto entry = std::find_if(texts_.begin(), texts_.end(),
                            [field](const UnprintableText& text) { return text.field == field; });
  // A new field is appended, so entries keep the order in which fields first failed.
  if (entry == texts_.end()) entry = texts_.insert(texts_.end(), UnprintableText{field, {}});
  for (const std::string& character : characters) {
    // Each character is listed once per field, however often it occurred.
    if (std::find(entry->characters.begin(), entry->characters.end(), character) ==
        entry->characters.end()) {
      entry->characters.push_back(character);
    }
  }
}

Result<PrintDocument> finishPrintDocument(const pdf::PdfDocument& document,
                                          const UnprintableReport& report) {
  Result<std::vector<uint8_t>> bytes = document.bytes();
  // The writer's error is returned unchanged and no partial document comes back.
  if (!bytes) return Error{bytes.error()};
  PrintDocument printed;
  printed.bytes = std::move(bytes).value();
  // The document's own list of characters it could not draw travels alongside the per-field
  // report.
  printed.unprintableCharacters = document.unprintableCharacters();
  printed.unprintableTexts = report.texts();
  return printed;
}

}  // namespace ledrimo::layout_detail
