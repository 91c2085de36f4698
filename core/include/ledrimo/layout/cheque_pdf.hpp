#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/printable_text.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo {

// The cheque's size as it travels through the printer (for display).
struct PageGeometry {
  double widthMm = standard_leaf::kWidthMm;
  double heightMm = standard_leaf::kHeightMm;
};

// (W, H) for `horizontal` and any unknown style, (H, W) for the four turned styles.
PageGeometry pageGeometry(std::string_view feedStyle = "horizontal",
                          double widthMm = standard_leaf::kWidthMm,
                          double heightMm = standard_leaf::kHeightMm);

// The page transformation (a, b, c, d, e, f) carrying the cheque frame onto
// the A4 sheet for a feed style and tray alignment; e and f in points.
std::array<double, 6> feedMatrix(std::string_view feedStyle, std::string_view trayAlignment,
                                 double widthMm, double heightMm);

// A generated print file: always an A4 page.
struct PrintDocument {
  std::vector<uint8_t> bytes;
  double widthMm = 210;
  double heightMm = 297;
  // Characters of the cheque that the printer's standard fonts cannot show;
  // they are printed as "?", and the caller must tell the user.
  std::vector<std::string> unprintableCharacters;
  // The same, by the field they stand in (see unprintableNotice): a print
  // holding any is refused rather than sent.
  std::vector<UnprintableText> unprintableTexts;
};

// The cheque as one A4 PDF page. feedStyle and trayAlignment, when given and
// not empty, win over the calibration's.
Result<PrintDocument> renderChequePdf(const ChequeData& cheque,
                                      const ChequeTemplate& chequeTemplate,
                                      const CalibrationSettings& calibration,
                                      std::optional<std::string_view> feedStyle = std::nullopt,
                                      std::optional<std::string_view> trayAlignment = std::nullopt);

// Several cheques in one A4 file, a page each in their order (a batch, or
// the file a plain browser opens for it).
struct ChequesDocument {
  // The file; its unprintable lists gather every page's.
  PrintDocument document;
  // Per page, the user's texts it could not draw (see unprintableNotice).
  std::vector<std::vector<UnprintableText>> unprintableTextsByPage;
};

// Each page is exactly the page renderChequePdf writes for that cheque with
// the same template, calibration, feed and tray; the fonts are written once
// for all pages. Fails for an empty list (a PDF needs a page) and, like the
// single page, with the writer's failure unchanged.
Result<ChequesDocument> renderChequesPdf(
    std::span<const ChequeData> cheques, const ChequeTemplate& chequeTemplate,
    const CalibrationSettings& calibration,
    std::optional<std::string_view> feedStyle = std::nullopt,
    std::optional<std::string_view> trayAlignment = std::nullopt);

// The alignment test sheet (rulerTest false) or the A4 ruler test (true).
Result<PrintDocument> renderTestSheetPdf(
    const ChequeTemplate& chequeTemplate, const CalibrationSettings& calibration,
    std::optional<std::string_view> feedStyle = std::nullopt, bool rulerTest = true,
    std::optional<std::string_view> trayAlignment = std::nullopt);

}  // namespace ledrimo
