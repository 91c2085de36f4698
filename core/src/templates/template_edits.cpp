#include "ledrimo/templates/template_edits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>

#include "editor_rules.hpp"
#include "json_members.hpp"

namespace ledrimo {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kBlanks = " \t\n\r\f\v";

std::string_view withoutBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view digitsFrom(std::string_view text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return text.substr(start, at - start);
}

// The text rewritten as "[-]digits[.digits][e[-]digits]" when it is wholly a
// decimal number, so the stream below never meets a form it reads
// differently between standard libraries (".5", "5."); nothing otherwise.
std::optional<std::string> canonicalDecimal(std::string_view text) {
  size_t at = 0;
  std::string out;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') out += '-';
    ++at;
  }
  const std::string_view whole = digitsFrom(text, at);
  std::string_view fraction;
  if (at < text.size() && text[at] == '.') fraction = digitsFrom(text, ++at);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  out += whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty()) out += "." + std::string(fraction);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    out += 'e';
    if (++at < text.size() && (text[at] == '+' || text[at] == '-')) out += text[at++];
    const std::string_view exponent = digitsFrom(text, at);
    if (exponent.empty()) return std::nullopt;
    out += exponent;
  }
  if (at != text.size()) return std::nullopt;
  return out;
}

// The number of a decimal text, independent of the C locale; nothing for
// text that is not one or lies beyond a double's range.
std::optional<double> decimalValue(std::string_view text) {
  const std::optional<std::string> canonical = canonicalDecimal(withoutBlanks(text));
  if (!canonical) return std::nullopt;
  std::istringstream in(*canonical);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A placement made by the first edit of a field the template lacks. The
// crossing mark needs both coordinates to be drawn, so the one not edited
// starts where the editor showed it.
Json createdPlacement(std::string_view field, std::string_view key) {
  if (field == "crossing" && (key == "x" || key == "y")) {
    return Json{
        {"x", detail::jsonNumber(*detail::fieldEntryRule("crossing", "x")->shownWhenMissing)},
        {"y", detail::jsonNumber(*detail::fieldEntryRule("crossing", "y")->shownWhenMissing)}};
  }
  return Json::object();
}

ChequeTemplate editableCopy(const ChequeTemplate& working) {
  return working.is_object() ? working : ChequeTemplate(Json::object());
}

}  // namespace

double fieldPositionValue(std::string_view typed, double fallback) {
  const std::optional<double> value = decimalValue(typed);
  return value && *value != 0 ? *value : fallback;
}

double fieldPositionFallback(std::string_view field, std::string_view key) {
  const detail::FieldEntryRule* rule = detail::fieldEntryRule(field, key);
  return rule == nullptr ? 0 : rule->storedForNothing;
}

ChequeTemplate templateWithFieldEntry(const ChequeTemplate& working, std::string_view field,
                                      std::string_view key, std::string_view typed) {
  ChequeTemplate edited = editableCopy(working);
  Json& fields = edited["fields"];
  if (!fields.is_object()) fields = Json::object();
  Json& placement = fields[std::string(field)];
  if (!placement.is_object()) placement = createdPlacement(field, key);
  placement[std::string(key)] =
      detail::jsonNumber(fieldPositionValue(typed, fieldPositionFallback(field, key)));
  return edited;
}

ChequeTemplate templateWithBackground(const ChequeTemplate& working, std::string_view bgImage) {
  ChequeTemplate edited = editableCopy(working);
  edited["bgImage"] = bgImage;
  if (!templateText(edited, "bankName").empty()) return edited;
  const auto rows = bankTemplateEntries();
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const BankTemplateEntry& entry) {
    return entry.bgImageUrl == bgImage;
  });
  if (row != rows.end()) edited["bankName"] = row->bankName;
  return edited;
}

std::optional<BankTemplateEntry> findBankTemplate(std::string_view bankId) {
  for (const BankTemplateEntry& entry : bankTemplateEntries()) {
    if (entry.id == bankId) return entry;
  }
  return std::nullopt;
}

NewTemplateRequest newTemplateRequest(std::string_view typedName, std::string_view bankId) {
  const std::string_view typed = withoutBlanks(typedName);
  if (const std::optional<BankTemplateEntry> row = findBankTemplate(bankId)) {
    return {std::string(typed.empty() ? row->templateName : typed), std::string(row->bankName),
            std::string(row->bgImageUrl)};
  }
  const std::string name(typed.empty() ? "Custom Cheque" : typed);
  return {name, name, ""};
}

}  // namespace ledrimo
