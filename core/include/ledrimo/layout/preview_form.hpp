#pragma once

#include <array>
#include <string>

#include "ledrimo/json.hpp"
#include "ledrimo/layout/cheque_layout.hpp"

namespace ledrimo {

// A part of the plain form drawn on screen, in the cheque frame. A part whose
// size the view's style sheet gives has 0 here.
struct FormPart {
  double xMm = 0;
  double yMm = 0;
  double widthMm = 0;
  double heightMm = 0;
};

// What the on-screen preview draws around the laid-out fields: the date
// boxes' size, the year digits a real leaf has pre-printed, and for a
// template without a scanned background the parts of the plain form. The
// labels and rules of the payee and words lines keep fixed shares of the
// width and follow their fields only up and down, as on a leaf whose
// columns never move; the currency label and the amount box follow the
// amount both ways.
struct PreviewForm {
  double dateBoxWidthMm = 0;
  double dateBoxHeightMm = 0;
  // Per date box: the digit pre-printed where the skip-year rule leaves a
  // year box blank ("2", "0"); empty elsewhere.
  std::array<std::string, 8> preprintedYear;
  FormPart payLabel;
  FormPart payeeLine;
  FormPart rupeesLabel;
  FormPart wordsLines;
  FormPart currencyLabel;
  FormPart amountBox;
};

PreviewForm previewForm(const ChequeLayout& layout);

// The layout as the previews read it: chequeLayoutJson, with the date boxes'
// size and pre-printed digits in "date" and the plain form's parts in "form".
Json previewLayoutJson(const ChequeLayout& layout);

}  // namespace ledrimo
