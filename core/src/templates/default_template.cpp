/*
 * Builds the built-in standard cheque template as JSON from the standard leaf constants. placement
 * turns one leaf placement into a bold field with a given font family and alignment.
 * defaultTemplate adds five fields, the page size, the date box pitch and the CTS background.
 * defaultTemplateList wraps that template as a one-item list.
 */
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "ledrimo/templates/standard_leaf.hpp"

namespace ledrimo {
namespace {

// Every field is bold; only position, font size, family and alignment vary.
Json placement(const standard_leaf::Placement& at, std::string_view fontFamily,
               std::string_view alignment) {
  return Json{{"x", detail::jsonNumber(at.xMm)},
              {"y", detail::jsonNumber(at.yMm)},
              {"fontSize", detail::jsonNumber(at.fontSizePt)},
              {"fontFamily", fontFamily},
              {"fontWeight", "bold"},
              {"alignment", alignment}};
}

}  // namespace

ChequeTemplate defaultTemplate() {
  namespace leaf = standard_leaf;
  constexpr std::string_view kArial = "Arial, sans-serif";
  Json amountInWords = placement(leaf::kAmountInWords, kArial, "left");
  // Only the amount in words gets a wrap width.
  amountInWords["maxWidth"] = detail::jsonNumber(leaf::kAmountInWordsMaxWidthMm);
  // The date takes its y from kBuiltInDateYMm rather than kDate.yMm, and uses a monospace font
  // centred in its boxes.
  return Json{
      {"id", kDefaultTemplateId},
      {"name", "Standard Sri Lanka CTS (180mm \u00D7 90mm)"},
      {"bankName", "SRILANKA"},
      {"width", detail::jsonNumber(leaf::kWidthMm)},
      {"height", detail::jsonNumber(leaf::kHeightMm)},
      {"dateBoxPitch", detail::jsonNumber(leaf::kDateBoxPitchMm)},
      {"skipPreprintedYear", true},
      {"bgImage", "/bank-templates/CTS.jpeg"},
      {"fields",
       Json{{"date", placement({leaf::kDate.xMm, leaf::kBuiltInDateYMm, leaf::kDate.fontSizePt},
                               "Courier New, monospace", "center")},
            {"payee", placement(leaf::kPayee, kArial, "left")},
            {"amountInWords", std::move(amountInWords)},
            {"amount", placement(leaf::kAmount, kArial, "left")},
            {"crossing", placement(leaf::kCrossing, kArial, "left")}}},
  };
}

TemplateList defaultTemplateList() { return {defaultTemplate()}; }

}  // namespace ledrimo
