#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

Json placement(double x, double y, double fontSize, std::string_view fontFamily,
               std::string_view alignment) {
  return Json{{"x", detail::jsonNumber(x)},
              {"y", detail::jsonNumber(y)},
              {"fontSize", detail::jsonNumber(fontSize)},
              {"fontFamily", fontFamily},
              {"fontWeight", "bold"},
              {"alignment", alignment}};
}

}  // namespace

ChequeTemplate defaultTemplate() {
  constexpr std::string_view kArial = "Arial, sans-serif";
  Json amountInWords = placement(18, 31, 11, kArial, "left");
  amountInWords["maxWidth"] = 90;
  return Json{
      {"id", kDefaultTemplateId},
      {"name", "Standard Sri Lanka CTS (180mm \u00D7 90mm)"},
      {"bankName", "SRILANKA"},
      {"width", 180},
      {"height", 90},
      {"dateBoxPitch", 6.2},
      {"skipPreprintedYear", true},
      {"bgImage", "/bank-templates/CTS.jpeg"},
      {"fields", Json{{"date", placement(120.5, 6.5, 13, "Courier New, monospace", "center")},
                      {"payee", placement(18, 20.5, 12.5, kArial, "left")},
                      {"amountInWords", std::move(amountInWords)},
                      {"amount", placement(125, 38, 13.5, kArial, "left")},
                      {"crossing", placement(2.5, 0, 7, kArial, "left")}}},
  };
}

TemplateList defaultTemplateList() { return {defaultTemplate()}; }

}  // namespace ledrimo
