#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "../store/json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"
#include "ledrimo/templates/standard_leaf.hpp"
#include "ledrimo/text/collation.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kCtsBackground = "/bank-templates/CTS.jpeg";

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
      lowered.push_back({lowerCaseText(row.id), lowerCaseText(row.bankName),
                         lowerCaseText(row.templateName), row.bgImageUrl});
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
  const std::string bankName = lowerCaseText(detail::textOf(detail::member(stored, "bankName")));
  const std::string name = lowerCaseText(detail::textOf(detail::member(stored, "name")));
  const std::string id = lowerCaseText(detail::textOf(detail::member(stored, "id")));
  for (const LoweredBankRow& row : loweredBankRows()) {
    if ((!bankName.empty() && contains(row.bankName, bankName)) ||
        (!name.empty() && contains(row.templateName, name)) ||
        (!id.empty() && contains(id, row.id))) {
      return row.bgImageUrl;
    }
  }
  return {};
}

// Values every placement got at each start before the stored list carried a
// format version, when all templates shared the standard geometry. Lists
// written before then are repaired with them once.
const Json& standardPlacements() {
  namespace leaf = standard_leaf;
  using detail::jsonNumber;
  static const Json placements = Json{
      {"date", Json{{"x", jsonNumber(leaf::kDate.xMm)}, {"y", jsonNumber(leaf::kDate.yMm)}}},
      {"payee", Json{{"x", jsonNumber(leaf::kPayee.xMm)},
                     {"y", jsonNumber(leaf::kPayee.yMm)},
                     {"fontSize", jsonNumber(leaf::kPayee.fontSizePt)}}},
      {"amountInWords", Json{{"x", jsonNumber(leaf::kAmountInWords.xMm)},
                             {"y", jsonNumber(leaf::kAmountInWords.yMm)},
                             {"maxWidth", jsonNumber(leaf::kAmountInWordsMaxWidthMm)},
                             {"fontSize", jsonNumber(leaf::kAmountInWords.fontSizePt)}}},
      {"amount", Json{{"x", jsonNumber(leaf::kAmount.xMm)},
                      {"y", jsonNumber(leaf::kAmount.yMm)},
                      {"fontSize", jsonNumber(leaf::kAmount.fontSizePt)}}},
      {"crossing", Json{{"x", jsonNumber(leaf::kCrossing.xMm)},
                        {"y", jsonNumber(leaf::kCrossing.yMm)},
                        {"fontSize", jsonNumber(leaf::kCrossing.fontSizePt)},
                        {"fontFamily", "Arial, sans-serif"},
                        {"fontWeight", "bold"},
                        {"alignment", "left"}}},
  };
  return placements;
}

constexpr std::array<std::string_view, 5> kPlacementNames = {"date", "payee", "amountInWords",
                                                             "amount", "crossing"};
constexpr std::array<std::string_view, 1> kFieldsKey = {"fields"};
constexpr std::array<std::string_view, 3> kSizeKeys = {"width", "height", "dateBoxPitch"};
constexpr std::array<std::string_view, 4> kPlacementNumberKeys = {"x", "y", "fontSize", "maxWidth"};

// How the stored list was written: a bare list before the format version,
// or {"formatVersion": 2, "templates": [...]} since.
enum class StoredFormat { Legacy, Versioned };

// The stored value under `key` when it is a finite number; the default's
// value otherwise (absent, null, a text, a boolean or beyond a double).
void keepFiniteNumber(Json& loaded, const Json& defaults, std::string_view key) {
  const std::optional<double> number = detail::numberOf(detail::member(loaded, key));
  if (number && std::isfinite(*number)) return;
  if (const Json* fallback = detail::member(defaults, key)) loaded[std::string(key)] = *fallback;
}

// `fields` holds the default placements; a stored `fields` or placement that
// is not an object is taken as absent. Each placement is rebuilt from the
// default, so a stored placement never replaces it whole.
void loadFields(Json& fields, const Json& stored, StoredFormat format) {
  const Json defaults = fields;
  detail::layOver(fields, stored, kPlacementNames);
  for (const std::string_view name : kPlacementNames) {
    Json& placement = fields[std::string(name)];
    detail::layOver(placement, detail::valueOrNull(detail::member(stored, name)));
    if (format == StoredFormat::Legacy) {
      detail::layOver(placement, detail::valueOrNull(detail::member(standardPlacements(), name)));
      continue;
    }
    const Json& defaultPlacement = detail::valueOrNull(detail::member(defaults, name));
    for (const std::string_view key : kPlacementNumberKeys) {
      keepFiniteNumber(placement, defaultPlacement, key);
    }
  }
}

// A stored background that is not a text counts as none. Before the format
// version an empty one was filled in too; since then it is the user's choice
// of no background and stays.
std::string_view backgroundFor(const Json& stored, StoredFormat format) {
  const Json* storedBackground = detail::member(stored, "bgImage");
  const bool isText = storedBackground != nullptr && storedBackground->is_string();
  if (isText && (format == StoredFormat::Versioned || !detail::textOf(storedBackground).empty())) {
    return detail::textOf(storedBackground);
  }
  if (detail::textOf(detail::member(stored, "id")) == kDefaultTemplateId) return kCtsBackground;
  return matchingBankBackground(stored);
}

// `stored` is an object; `defaults` is the default template. Built in place
// from one copy of the default, as lists of thousands of templates load here.
ChequeTemplate loaded(const Json& stored, const ChequeTemplate& defaults, StoredFormat format) {
  ChequeTemplate result = defaults;
  detail::layOver(result, stored, kFieldsKey);
  if (format == StoredFormat::Legacy) {
    result["width"] = detail::jsonNumber(standard_leaf::kWidthMm);
    result["height"] = detail::jsonNumber(standard_leaf::kHeightMm);
    result["dateBoxPitch"] = detail::jsonNumber(standard_leaf::kDateBoxPitchMm);
  } else {
    for (const std::string_view key : kSizeKeys) keepFiniteNumber(result, defaults, key);
  }
  result["bgImage"] = backgroundFor(stored, format);
  loadFields(result["fields"], detail::valueOrNull(detail::member(stored, "fields")), format);
  return result;
}

Loaded<TemplateList> defaultListBecause(std::string problem) {
  return {defaultTemplateList(), std::move(problem) + "; the default template is used"};
}

// The stored list and the format it was written in; nothing when the value
// holds no list of templates.
std::optional<std::pair<const Json*, StoredFormat>> storedList(const Json& stored) {
  if (stored.is_array()) return std::pair{&stored, StoredFormat::Legacy};
  const std::optional<double> version = detail::numberOf(detail::member(stored, "formatVersion"));
  const Json* templates = detail::member(stored, "templates");
  if (!version || *version < kTemplatesFormatVersion || templates == nullptr ||
      !templates->is_array()) {
    return std::nullopt;
  }
  return std::pair{templates, StoredFormat::Versioned};
}

}  // namespace

std::optional<ChequeTemplate> normaliseTemplate(const Json& stored) {
  if (!stored.is_object()) return std::nullopt;
  return loaded(stored, defaultTemplate(), StoredFormat::Legacy);
}

std::optional<ChequeTemplate> loadStoredTemplate(const Json& stored) {
  if (!stored.is_object()) return std::nullopt;
  return loaded(stored, defaultTemplate(), StoredFormat::Versioned);
}

Loaded<TemplateList> loadTemplates(const KeyValueStore& store) {
  const StoredJson read = readStoredJson(store, kTemplatesKey);
  if (const auto problem = read.problem("the stored template list")) {
    return defaultListBecause(*problem);
  }
  // Nothing stored yet: the built-in list as it is.
  if (!read.value) return {defaultTemplateList(), std::nullopt};
  const Json& stored = *read.value;
  const auto list = storedList(stored);
  if (!list) return defaultListBecause("the stored template list is not a list");
  const auto& [entries, format] = *list;
  if (entries->empty()) return defaultListBecause("the stored template list is empty");

  bool hasDefault = false;
  for (size_t i = 0; i < entries->size(); ++i) {
    const Json& entry = (*entries)[i];
    if (!entry.is_object()) {
      return defaultListBecause("stored template " + std::to_string(i + 1) + " is not an object");
    }
    hasDefault = hasDefault || detail::textOf(detail::member(entry, "id")) == kDefaultTemplateId;
  }

  const ChequeTemplate defaults = defaultTemplate();
  TemplateList templates;
  templates.reserve(entries->size() + 1);
  if (!hasDefault) templates.push_back(loaded(defaults, defaults, format));
  for (const Json& entry : *entries) {
    if (isLegacyTemplateId(detail::textOf(detail::member(entry, "id")))) continue;
    templates.push_back(loaded(entry, defaults, format));
  }
  return {std::move(templates), std::nullopt};
}

std::string loadActiveTemplateId(const KeyValueStore& store) {
  std::optional<std::string> id = store.get(kActiveTemplateKey);
  if (!id || id->empty() || isLegacyTemplateId(*id)) return std::string(kDefaultTemplateId);
  return std::move(*id);
}

}  // namespace ledrimo
