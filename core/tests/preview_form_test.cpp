#include "ledrimo/layout/preview_form.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "layout_fixtures.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

using namespace testing_support;

ChequeData datedCheque(std::string date) {
  ChequeData cheque;
  cheque.date = std::move(date);
  cheque.payee = "Lanka Hospitals PLC";
  cheque.amount = 1500;
  return cheque;
}

// The labels and rules of the payee and words lines keep their shares of the
// width and move only up and down with their fields; the currency label and
// the amount box follow the amount both ways.
TEST(PreviewForm, StandsWhereTheLeafHasItAndFollowsTheFields) {
  const ChequeLayout plain = chequeLayout(datedCheque("2027-11-28"), defaultTemplate(),
                                          freshCalibration(), PrintShift::Applied);
  const CalibrationSettings offsets =
      with(with(freshCalibration(), {"horizontalOffset"}, 2), {"verticalOffset"}, -1);
  const ChequeLayout shifted =
      chequeLayout(datedCheque("2027-11-28"), defaultTemplate(), offsets, PrintShift::Applied);

  const PreviewForm form = previewForm(plain);
  EXPECT_NEAR(8.1, form.payLabel.xMm, 1e-9);
  EXPECT_NEAR(18.9, form.payeeLine.xMm, 1e-9);
  EXPECT_NEAR(8.1, form.rupeesLabel.xMm, 1e-9);
  EXPECT_NEAR(22.5, form.wordsLines.xMm, 1e-9);
  EXPECT_EQ(plain.payee.yMm, form.payLabel.yMm);
  EXPECT_EQ(plain.amountInWords.yMm, form.wordsLines.yMm);
  // 90 mm of words and 4 % of the width, below the limit of 81.5 %.
  EXPECT_NEAR(90 + 7.2, form.wordsLines.widthMm, 1e-9);
  EXPECT_EQ(plain.amount.xMm - 11, form.currencyLabel.xMm);
  EXPECT_EQ(plain.amount.xMm - 2.5, form.amountBox.xMm);
  EXPECT_EQ(plain.amount.yMm - 2.5, form.amountBox.yMm);
  EXPECT_EQ(8, form.currencyLabel.widthMm);
  EXPECT_EQ(45, form.amountBox.widthMm);
  EXPECT_EQ(11, form.amountBox.heightMm);

  const PreviewForm moved = previewForm(shifted);
  EXPECT_EQ(form.payLabel.xMm, moved.payLabel.xMm);
  EXPECT_EQ(form.wordsLines.xMm, moved.wordsLines.xMm);
  EXPECT_NEAR(form.payLabel.yMm - 1, moved.payLabel.yMm, 1e-9);
  EXPECT_NEAR(form.currencyLabel.xMm + 2, moved.currencyLabel.xMm, 1e-9);
  EXPECT_NEAR(form.amountBox.yMm - 1, moved.amountBox.yMm, 1e-9);

  const ChequeLayout wide = chequeLayout(
      datedCheque(""), with(defaultTemplate(), {"fields", "amountInWords", "maxWidth"}, 170),
      freshCalibration(), PrintShift::Omitted);
  EXPECT_NEAR(0.815 * 180, previewForm(wide).wordsLines.widthMm, 1e-9);
}

TEST(PreviewForm, SizesTheDateBoxesAndShowsTheYearALeafHasPrinted) {
  const std::array<std::string, 8> none{};
  const std::array<std::string, 8> twenty{"", "", "", "", "2", "0", "", ""};
  const struct {
    std::string date;
    bool skipYear;
    std::array<std::string, 8> preprinted;
  } cases[] = {
      {"2027-11-28", true, twenty},
      {"2027-11-28", false, none},
      {"", true, none},  // no date: every box is empty, none skipped
  };
  for (const auto& c : cases) {
    const ChequeLayout layout = chequeLayout(
        datedCheque(c.date), defaultTemplate(),
        with(freshCalibration(), {"skipPreprintedYear"}, c.skipYear), PrintShift::Omitted);
    EXPECT_EQ(c.preprinted, previewForm(layout).preprintedYear) << c.date << ' ' << c.skipYear;
  }

  const PreviewForm standard = previewForm(
      chequeLayout(datedCheque(""), defaultTemplate(), freshCalibration(), PrintShift::Omitted));
  EXPECT_NEAR(6.2 - 0.4, standard.dateBoxWidthMm, 1e-9);
  EXPECT_EQ(7.5, standard.dateBoxHeightMm);
  // A pitch under the gap between boxes gives no width, not a negative one.
  const PreviewForm packed =
      previewForm(chequeLayout(datedCheque(""), with(defaultTemplate(), {"dateBoxPitch"}, 0.2),
                               freshCalibration(), PrintShift::Omitted));
  EXPECT_EQ(0, packed.dateBoxWidthMm);
}

}  // namespace
}  // namespace ledrimo
