#include "ledrimo/layout/preview_form.hpp"

#include <algorithm>

#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo {
namespace {

// Shares of the cheque's width where the form's labels and lines start.
constexpr double kLabelShare = 0.045;
constexpr double kPayeeLineShare = 0.105;
constexpr double kWordsLinesShare = 0.125;
// The words lines reach past the words' width by this share, up to the limit.
constexpr double kWordsLinesMarginShare = 0.04;
constexpr double kWordsLinesLimitShare = 0.815;

// The amount's band starts above its anchor and is as tall as the amount box.
constexpr double kAmountBandLeadMm = 2.5;
constexpr double kAmountBandHeightMm = 11;
constexpr double kCurrencyLabelLeadMm = 11;
constexpr double kCurrencyLabelWidthMm = 8;
constexpr double kAmountBoxLeadMm = 2.5;
constexpr double kAmountBoxWidthMm = 45;

// The year boxes the skip-year rule leaves blank, and what a leaf prints there.
constexpr size_t kFirstSkippedBox = 4;
constexpr std::array<const char*, 2> kPreprintedYear = {"2", "0"};

Json partJson(const FormPart& part) {
  return Json{
      {"xMm", part.xMm}, {"yMm", part.yMm}, {"widthMm", part.widthMm}, {"heightMm", part.heightMm}};
}

}  // namespace

PreviewForm previewForm(const ChequeLayout& layout) {
  const double width = layout.widthMm;
  PreviewForm form;
  // A pitch under the gap would give a negative width.
  form.dateBoxWidthMm = std::max(0.0, layout.date.pitchMm - standard_leaf::kDateBoxGapMm);
  form.dateBoxHeightMm = standard_leaf::kDateBoxHeightMm;
  if (layout.skipPreprintedYear) {
    for (size_t i = 0; i < kPreprintedYear.size(); ++i) {
      // The core marks a skipped year box with a space.
      if (layout.date.boxes[kFirstSkippedBox + i] == " ") {
        form.preprintedYear[kFirstSkippedBox + i] = kPreprintedYear[i];
      }
    }
  }

  const double payeeY = layout.payee.yMm;
  const double wordsY = layout.amountInWords.yMm;
  form.payLabel = {kLabelShare * width, payeeY, 0, 0};
  form.payeeLine = {kPayeeLineShare * width, payeeY, 0, 0};
  form.rupeesLabel = {kLabelShare * width, wordsY, 0, 0};
  form.wordsLines = {kWordsLinesShare * width, wordsY,
                     std::min(kWordsLinesLimitShare * width,
                              layout.amountInWordsMaxWidthMm + kWordsLinesMarginShare * width),
                     0};

  const double bandY = layout.amount.yMm - kAmountBandLeadMm;
  form.currencyLabel = {layout.amount.xMm - kCurrencyLabelLeadMm, bandY, kCurrencyLabelWidthMm,
                        kAmountBandHeightMm};
  form.amountBox = {layout.amount.xMm - kAmountBoxLeadMm, bandY, kAmountBoxWidthMm,
                    kAmountBandHeightMm};
  return form;
}

Json previewLayoutJson(const ChequeLayout& layout) {
  const PreviewForm form = previewForm(layout);
  Json json = chequeLayoutJson(layout);
  Json& date = json["date"];
  date["boxWidthMm"] = form.dateBoxWidthMm;
  date["boxHeightMm"] = form.dateBoxHeightMm;
  date["preprintedYear"] = form.preprintedYear;
  json["form"] = Json{
      {"payLabel", partJson(form.payLabel)},           {"payeeLine", partJson(form.payeeLine)},
      {"rupeesLabel", partJson(form.rupeesLabel)},     {"wordsLines", partJson(form.wordsLines)},
      {"currencyLabel", partJson(form.currencyLabel)}, {"amountBox", partJson(form.amountBox)}};
  return json;
}

}  // namespace ledrimo
