#include "layout_values.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo {
namespace {

using layout_detail::FeedGroup;
using layout_detail::TrayPosition;

constexpr double kSheetWidthMm = 210;
constexpr double kSheetHeightMm = 297;

// Distance from the sheet's left edge to the cheque's image. The leaf's
// dimension across the feeder is its width when unturned, its height when turned.
double alignmentShiftMm(FeedGroup group, TrayPosition tray, double widthMm, double heightMm) {
  const double across = group == FeedGroup::Unturned ? widthMm : heightMm;
  switch (tray) {
    case TrayPosition::Left: return 0;
    case TrayPosition::Right: return kSheetWidthMm - across;
    case TrayPosition::Center: break;
  }
  return (kSheetWidthMm - across) / 2;
}

}  // namespace

PageGeometry pageGeometry(std::string_view feedStyle, double widthMm, double heightMm) {
  if (layout_detail::feedGroupOf(feedStyle) == FeedGroup::Unturned) return {widthMm, heightMm};
  return {heightMm, widthMm};
}

std::array<double, 6> feedMatrix(std::string_view feedStyle, std::string_view trayAlignment,
                                 double widthMm, double heightMm) {
  constexpr double k = pdf::kPointsPerMm;
  const FeedGroup group = layout_detail::feedGroupOf(feedStyle);
  const double shift =
      alignmentShiftMm(group, layout_detail::trayPositionOf(trayAlignment), widthMm, heightMm);
  switch (group) {
    case FeedGroup::DateEndLeading:
      // A quarter turn counter-clockwise: the right end runs along the top edge.
      return {0, 1, -1, 0, (kSheetHeightMm + shift) * k, (kSheetHeightMm - widthMm) * k};
    case FeedGroup::LogoEndLeading:
      // A quarter turn clockwise: the left end runs along the top edge.
      return {0, -1, 1, 0, (shift + heightMm - kSheetHeightMm) * k, kSheetHeightMm * k};
    case FeedGroup::Unturned: break;
  }
  return {1, 0, 0, 1, shift * k, 0};
}

}  // namespace ledrimo
