/*
 * Applies editor inputs to a copy of a template, and builds new-template requests from the bank
 * table. Each edit works on a copy; a working value that is not an object is replaced by an empty
 * one. templateWithFieldEntry creates the fields object and the placement as needed, then stores
 * the typed number. An empty, unreadable or 0 entry stores the rule's stored-for-nothing value
 * instead. A background change fills in the bank name from the matching bank row when the
 * template's bank name is empty.
 */
#include "ledrimo/templates/template_edits.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "editor_rules.hpp"
#include "ledrimo/text/decimal.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// A placement made by the first edit of a field the template lacks. The
// crossing mark needs both coordinates to be drawn, so the one not edited
// starts where the editor showed it.
Json createdPlacement(std::string_view field, std::string_view key) {
  // Only an x or y edit of a missing crossing seeds both coordinates; a fontSize edit starts from
  // an empty object.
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

// " 12.5 " gives 12.5; "", "abc" and "0" give the fallback.
double fieldPositionValue(std::string_view typed, double fallback) {
  const std::optional<double> value = parseDecimal(trimWhitespace(typed));
  return value && *value != 0 ? *value : fallback;
}

double fieldPositionFallback(std::string_view field, std::string_view key) {
  const detail::FieldEntryRule* rule = detail::fieldEntryRule(field, key);
  // Payee fontSize typed empty stores 11.5; payee x stores 0, as does a key with no rule.
  return rule == nullptr ? 0 : rule->storedForNothing;
}

ChequeTemplate templateWithFieldEntry(const ChequeTemplate& working, std::string_view field,
                                      std::string_view key, std::string_view typed) {
  ChequeTemplate edited = editableCopy(working);
  Json& fields = edited["fields"];
  // A missing "fields" is added as null by operator[] and then replaced with an object; the same
  // holds for the placement below.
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
  // A non-empty bank name is kept as it is.
  if (!templateText(edited, "bankName").empty()) return edited;
  const auto rows = bankTemplateEntries();
  // Matched by exact image path; a path not in the table leaves the bank name empty.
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
  const std::string_view typed = trimWhitespace(typedName);
  // Bank id "boc" with a blank typed name gives "Bank of Ceylon (BOC)", "Bank of Ceylon" and its
  // image path.
  if (const std::optional<BankTemplateEntry> row = findBankTemplate(bankId)) {
    return {std::string(typed.empty() ? row->templateName : typed), std::string(row->bankName),
            std::string(row->bgImageUrl)};
  }
  // For an unknown bank id, the name ("Custom Cheque" when blank) doubles as the bank name, with
  // no background.
  const std::string name(typed.empty() ? "Custom Cheque" : typed);
  return {name, name, ""};
}

}  // namespace ledrimo
