/*
 * Checks where a cheque lands on the printed sheet for each feed style and tray alignment.
 * pageGeometry gives the cheque's size as it is placed, with width and height swapped for the
 * turned styles. feedMatrix gives a six-number PDF transform. land takes a cheque-frame point
 * through the writer's millimetre-to-point mapping and then through that transform, and reads back
 * millimetres from the sheet's top-left corner. The expected values assume a sheet 210 mm wide and
 * 297 mm tall; 841.89 points is 297 × k.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/pdf/pdf_document.hpp"

namespace ledrimo {
namespace {

// Points per millimetre.
constexpr double k = 72.0 / 25.4;
constexpr double kPageHeightPt = 841.89;

struct SheetPoint {
  double fromLeftMm;
  double fromTopMm;
};

// Where a cheque-frame point lands on the sheet: the writer puts (x, y) mm at
// (x·k, 841.89 − y·k) points, the matrix carries that onto the page.
SheetPoint land(const std::array<double, 6>& m, double xMm, double yMm) {
  const double x = xMm * k, y = kPageHeightPt - yMm * k;
  const double px = m[0] * x + m[2] * y + m[4];
  const double py = m[1] * x + m[3] * y + m[5];
  // PDF y grows upward, so the distance from the top is measured back down from the page height.
  return {px / k, (kPageHeightPt - py) / k};
}

TEST(PageGeometry, TurnedStylesSwapWidthAndHeight) {
  struct Case {
    const char* feed;
    double w, h, expectedWidth, expectedHeight;
  };
  // Feed names match only as written. Unknown texts, the empty text and an upper-case form all
  // stay unturned.
  const Case cases[] = {
      {"horizontal", 180, 90, 180, 90},     {"date-first", 180, 90, 90, 180},
      {"vertical-right", 180, 90, 90, 180}, {"logo-first", 180, 90, 90, 180},
      {"vertical-left", 200, 95, 95, 200},  {"sideways", 180, 90, 180, 90},
      {"", 180.5, 90, 180.5, 90},           {"DATE-FIRST", 180, 90, 180, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    const PageGeometry g = pageGeometry(c.feed, c.w, c.h);
    EXPECT_EQ(c.expectedWidth, g.widthMm);
    EXPECT_EQ(c.expectedHeight, g.heightMm);
  }
  const PageGeometry defaults = pageGeometry();
  EXPECT_EQ(180, defaults.widthMm);
  EXPECT_EQ(90, defaults.heightMm);
}

TEST(FeedMatrix, PutsTheChequePointWhereTheFeedLeavesIt) {
  struct Case {
    const char* feed;
    const char* tray;
    double w, h;
    double x, y;  // cheque frame
    double expectedLeft, expectedTop;
  };
  // Unturned and centred, the cheque sits (210 − 180) / 2 = 15 mm in, so the payee's x of 18 lands
  // at 33; the left tray adds nothing and the right tray shifts 30, giving 48. Turned date-first,
  // the 90 mm height spans columns 60 to 150, so left = 60 + 20.5 = 80.5 and top = 180 − 18 = 162.
  // logo-first turns the other way: left = 60 + (90 − 20.5) = 129.5 and top = 18. A 200 × 95
  // cheque centres at (210 − 95) / 2 = 57.5, with its origin 200 mm down.
  const Case cases[] = {
      // The payee's point of the default cheque.
      {"horizontal", "center", 180, 90, 18, 20.5, 33, 20.5},
      {"horizontal", "left", 180, 90, 18, 20.5, 18, 20.5},
      {"horizontal", "right", 180, 90, 18, 20.5, 48, 20.5},
      {"date-first", "center", 180, 90, 18, 20.5, 80.5, 162},
      {"date-first", "left", 180, 90, 18, 20.5, 20.5, 162},
      {"date-first", "right", 180, 90, 18, 20.5, 140.5, 162},
      {"vertical-right", "center", 180, 90, 18, 20.5, 80.5, 162},
      {"logo-first", "center", 180, 90, 18, 20.5, 129.5, 18},
      {"logo-first", "right", 180, 90, 18, 20.5, 189.5, 18},
      {"vertical-left", "left", 180, 90, 18, 20.5, 69.5, 18},
      // Unknown texts: unturned, centred.
      {"sideways", "center", 180, 90, 18, 20.5, 33, 20.5},
      {"", "", 180, 90, 18, 20.5, 33, 20.5},
      {"date-first", "middle", 180, 90, 18, 20.5, 80.5, 162},
      // Other sizes move the shift and, turned, the start row.
      {"horizontal", "center", 200, 95, 18, 20.5, 23, 20.5},
      {"date-first", "left", 200, 95, 18, 20.5, 20.5, 182},
      {"date-first", "center", 200, 95, 0, 0, 57.5, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.feed) + "/" + c.tray + " " + std::to_string(c.w));
    const SheetPoint p = land(feedMatrix(c.feed, c.tray, c.w, c.h), c.x, c.y);
    EXPECT_NEAR(c.expectedLeft, p.fromLeftMm, 1e-3);
    EXPECT_NEAR(c.expectedTop, p.fromTopMm, 1e-3);
  }
}

TEST(FeedMatrix, TheChequeStartsAtTheTopEdgeInsideItsColumns) {
  struct Case {
    const char* feed;
    const char* tray;
    double left, right, bottom;  // columns and last row used on the sheet
  };
  // Turned styles use a 90 mm column band, for example 60 to 150 when centred, and run 180 mm down
  // the sheet.
  const Case cases[] = {
      {"horizontal", "center", 15, 195, 90},  {"horizontal", "right", 30, 210, 90},
      {"date-first", "center", 60, 150, 180}, {"date-first", "right", 120, 210, 180},
      {"logo-first", "left", 0, 90, 180},     {"vertical-left", "center", 60, 150, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.feed) + "/" + c.tray);
    const std::array<double, 6> m = feedMatrix(c.feed, c.tray, 180, 90);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {180.0, 0.0}, {180.0, 90.0}, {0.0, 90.0}}) {
      const SheetPoint p = land(m, x, y);
      left = std::min(left, p.fromLeftMm);
      right = std::max(right, p.fromLeftMm);
      top = std::min(top, p.fromTopMm);
      bottom = std::max(bottom, p.fromTopMm);
    }
    EXPECT_NEAR(c.left, left, 1e-3);
    EXPECT_NEAR(c.right, right, 1e-3);
    // In every case here, the cheque's highest corner lands on the sheet's top edge.
    EXPECT_NEAR(0, top, 1e-3);
    EXPECT_NEAR(c.bottom, bottom, 1e-3);
  }
}

TEST(FeedMatrix, GivesTheSixNumbersInPdfOrderWithPointOffsets) {
  struct Case {
    const char* feed;
    const char* tray;
    std::array<double, 6> expected;
  };
  // For date-first, the payee point (18, 20.5) gives x = 18k and y = 276.5k. Then px = −276.5k +
  // 357k = 80.5k and py = 18k + 117k = 135k, so the point lands 80.5 mm from the left and 297 −
  // 135 = 162 mm from the top.
  const Case cases[] = {
      {"horizontal", "center", {1, 0, 0, 1, 15 * k, 0}},
      {"date-first", "center", {0, 1, -1, 0, 357 * k, 117 * k}},
      {"logo-first", "center", {0, -1, 1, 0, (60 + 90 - 297) * k, 297 * k}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    const std::array<double, 6> m = feedMatrix(c.feed, c.tray, 180, 90);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(c.expected[i], m[i], 1e-9) << i;
  }
}

}  // namespace
}  // namespace ledrimo
