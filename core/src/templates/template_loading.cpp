#include <array>
#include <nlohmann/json.hpp>

#include "json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kCtsBackground = "/bank-templates/CTS.jpeg";

// Lower case for matching against the bank rows. The rows hold only ASCII and
// "ā", so only characters whose lower case lies there can change a match:
// A-Z, "Ā" (U+0100) and the Kelvin sign (U+212A, whose lower case is "k").
std::string lowerForMatching(std::string_view text) {
  std::string lower;
  lower.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      lower += static_cast<char>(c - 'A' + 'a');
    } else if (text.substr(i, 2) == "\u0100") {
      lower += "\u0101";
      ++i;
    } else if (text.substr(i, 3) == "\u212A") {
      lower += 'k';
      i += 2;
    } else {
      lower += c;
    }
  }
  return lower;
}

struct LoweredBankRow {
  std::string id;
  std::string bankName;
  std::string templateName;
  std::string_view bgImageUrl;
};

const std::vector<LoweredBankRow>& loweredBankRows() {
  static const std::vector<LoweredBankRow> rows = [] {
    std::vector<LoweredBankRow> lowered;
    for (const BankTemplateEntry& row : bankTemplateEntries()) {
      lowered.push_back({lowerForMatching(row.id), lowerForMatching(row.bankName),
                         lowerForMatching(row.templateName), row.bgImageUrl});
    }
    return lowered;
  }();
  return rows;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The background of the first bank row that the entry names: its bank name
// or name is part of the row's, or the row's id is part of its id.
std::string_view matchingBankBackground(const Json& stored) {
  const std::string bankName = lowerForMatching(detail::textOf(detail::member(stored, "bankName")));
  const std::string name = lowerForMatching(detail::textOf(detail::member(stored, "name")));
  const std::string id = lowerForMatching(detail::textOf(detail::member(stored, "id")));
  for (const LoweredBankRow& row : loweredBankRows()) {
    if ((!bankName.empty() && contains(row.bankName, bankName)) ||
        (!name.empty() && contains(row.templateName, name)) ||
        (!id.empty() && contains(id, row.id))) {
      return row.bgImageUrl;
    }
  }
  return {};
}

// A stored background that is not a text counts as none, so every loaded
// template has a path or the empty text.
std::string_view backgroundFor(const Json& stored) {
  if (const std::string_view storedBackground = detail::textOf(detail::member(stored, "bgImage"));
      !storedBackground.empty()) {
    return storedBackground;
  }
  if (detail::textOf(detail::member(stored, "id")) == kDefaultTemplateId) return kCtsBackground;
  return matchingBankBackground(stored);
}

// Values every loaded placement gets, whatever was stored: all templates share
// the standard geometry, only the looks of the text survive a restart.
const Json& standardPlacements() {
  static const Json placements = Json{
      {"date", Json{{"x", 120.5}, {"y", 7.5}}},
      {"payee", Json{{"x", 18}, {"y", 20.5}, {"fontSize", 12.5}}},
      {"amountInWords", Json{{"x", 18}, {"y", 31}, {"maxWidth", 90}, {"fontSize", 11}}},
      {"amount", Json{{"x", 125}, {"y", 38}, {"fontSize", 13.5}}},
      {"crossing", Json{{"x", 2.5},
                        {"y", 0},
                        {"fontSize", 7},
                        {"fontFamily", "Arial, sans-serif"},
                        {"fontWeight", "bold"},
                        {"alignment", "left"}}},
  };
  return placements;
}

constexpr std::array<std::string_view, 5> kPlacementNames = {"date", "payee", "amountInWords",
                                                             "amount", "crossing"};
constexpr std::array<std::string_view, 1> kFieldsKey = {"fields"};

// `fields` holds the default placements; a stored `fields` or placement that
// is not an object is taken as absent. Each placement is rebuilt from the
// default, so a stored placement never replaces it whole.
void normaliseFields(Json& fields, const Json& stored) {
  detail::layOver(fields, stored, kPlacementNames);
  for (const std::string_view name : kPlacementNames) {
    Json& placement = fields[std::string(name)];
    detail::layOver(placement, detail::valueOrNull(detail::member(stored, name)));
    detail::layOver(placement, detail::valueOrNull(detail::member(standardPlacements(), name)));
  }
}

// `stored` is an object; `defaults` is the default template. Built in place
// from one copy of the default, as lists of thousands of templates load here.
ChequeTemplate normalised(const Json& stored, const ChequeTemplate& defaults) {
  ChequeTemplate result = defaults;
  detail::layOver(result, stored, kFieldsKey);
  result["width"] = 180;
  result["height"] = 90;
  result["dateBoxPitch"] = 6.2;
  result["bgImage"] = backgroundFor(stored);
  normaliseFields(result["fields"], detail::valueOrNull(detail::member(stored, "fields")));
  return result;
}

Loaded<TemplateList> defaultListBecause(std::string problem) {
  return {defaultTemplateList(), std::move(problem) + "; the default template is used"};
}

}  // namespace

std::optional<ChequeTemplate> normaliseTemplate(const Json& stored) {
  if (!stored.is_object()) return std::nullopt;
  return normalised(stored, defaultTemplate());
}

Loaded<TemplateList> loadTemplates(const KeyValueStore& store) {
  const std::optional<std::string> text = store.get(kTemplatesKey);
  // Nothing stored yet: the built-in list as it is; it is normalised only from
  // the next start on.
  if (!text || text->empty()) return {defaultTemplateList(), std::nullopt};
  if (detail::nestsDeeperThan(*text, detail::kMaxStoredNesting)) {
    return defaultListBecause("the stored template list nests too deeply");
  }
  const Json stored = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (stored.is_discarded()) {
    return defaultListBecause("the stored template list is not valid JSON");
  }
  if (!stored.is_array()) return defaultListBecause("the stored template list is not a list");
  if (stored.empty()) return defaultListBecause("the stored template list is empty");

  bool hasDefault = false;
  for (size_t i = 0; i < stored.size(); ++i) {
    const Json& entry = stored[i];
    if (!entry.is_object()) {
      return defaultListBecause("stored template " + std::to_string(i + 1) + " is not an object");
    }
    hasDefault = hasDefault || detail::textOf(detail::member(entry, "id")) == kDefaultTemplateId;
  }

  const ChequeTemplate defaults = defaultTemplate();
  TemplateList templates;
  templates.reserve(stored.size() + 1);
  if (!hasDefault) templates.push_back(normalised(defaults, defaults));
  for (const Json& entry : stored) {
    if (isLegacyTemplateId(detail::textOf(detail::member(entry, "id")))) continue;
    templates.push_back(normalised(entry, defaults));
  }
  return {std::move(templates), std::nullopt};
}

std::string loadActiveTemplateId(const KeyValueStore& store) {
  std::optional<std::string> id = store.get(kActiveTemplateKey);
  if (!id || id->empty() || isLegacyTemplateId(*id)) return std::string(kDefaultTemplateId);
  return std::move(*id);
}

}  // namespace ledrimo
