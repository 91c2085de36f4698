#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/json.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {

inline constexpr std::string_view kTemplatesKey = "cheque_desktop_templates";
inline constexpr std::string_view kActiveTemplateKey = "cheque_desktop_active_template";
inline constexpr std::string_view kDefaultTemplateId = "sri-lanka-cts-standard";

// The stored list is written as {"formatVersion": 2, "templates": [...]}. A
// bare list was written by earlier versions, which reset every template's
// geometry at each start; such a list is repaired the same way once.
inline constexpr int kTemplatesFormatVersion = 2;

// One cheque template as its JSON object: id, name, bankName, width, height,
// dateBoxPitch, skipPreprintedYear, bgImage, isCustom and fields (date, payee,
// amountInWords, amount, crossing → FieldPlacement objects). Kept as JSON so
// that keys this program does not know survive loading and saving.
using ChequeTemplate = Json;
using TemplateList = std::vector<ChequeTemplate>;

// A row of the built-in list of bank backgrounds.
struct BankTemplateEntry {
  std::string_view id;
  std::string_view bankName;
  std::string_view templateName;
  std::string_view fileName;
  std::string_view bgImageUrl;
};

// The 18 built-in bank backgrounds, in their fixed order.
std::span<const BankTemplateEntry> bankTemplateEntries();

// Ids of earlier versions, dropped wherever they are met.
bool isLegacyTemplateId(std::string_view id);

// The standard Sri Lanka CTS template, exactly as built in (date y 6.5).
ChequeTemplate defaultTemplate();

// The list used when nothing usable is stored: the default template alone.
TemplateList defaultTemplateList();

// Reads the stored template list: legacy ids dropped, the default put in
// front when missing, every stored value kept (a size or position that is
// not a finite number takes the default's). A list of the earlier bare form
// gets the earlier normalisation instead (standard geometry, empty
// backgrounds filled in).
Loaded<TemplateList> loadTemplates(const KeyValueStore& store);

// One entry of the current stored form laid over the default template.
// Fails on an entry that is not an object.
std::optional<ChequeTemplate> loadStoredTemplate(const Json& stored);

// One entry of the earlier bare list laid over the default template and
// given the standard geometry. Fails on an entry that is not an object.
std::optional<ChequeTemplate> normaliseTemplate(const Json& stored);

// Reads the stored active id: the stored text unless absent, empty or legacy.
std::string loadActiveTemplateId(const KeyValueStore& store);

// The template with the active id, else the first, else the default template.
ChequeTemplate resolveActiveTemplate(std::span<const ChequeTemplate> templates,
                                     std::string_view activeId);

// A new user template ("custom-{nowMs}") with the default geometry.
ChequeTemplate createTemplate(std::string_view name, std::string_view bankName,
                              std::string_view bgImage, int64_t nowMs);

// The reset form of a template: the default template itself for the default
// id, else a copy of the default keeping only the template's id and name.
ChequeTemplate resetTemplate(const ChequeTemplate& active);

// The list with the entry of the same id replaced in place; nothing when no
// entry has that id.
std::optional<TemplateList> replaceTemplate(std::span<const ChequeTemplate> templates,
                                            const ChequeTemplate& replacement);

// The list after a confirmed deletion, and the new active id (the first
// template's). An empty result becomes the default list.
struct TemplateDeletion {
  TemplateList templates;
  std::string activeTemplateId;
};
TemplateDeletion deleteTemplate(std::span<const ChequeTemplate> templates, std::string_view id);

// The template with this id, or nothing.
std::optional<ChequeTemplate> findTemplate(std::span<const ChequeTemplate> templates,
                                           std::string_view id);

// The stored text: {"formatVersion":2,"templates":[...]}, compact JSON,
// characters outside ASCII as they are.
std::string templatesText(std::span<const ChequeTemplate> templates);

// Typed readers over a template; `fallback` when the value is missing (absent,
// null or not of the expected kind).
std::string templateText(const ChequeTemplate& t, std::string_view key,
                         std::string_view fallback = "");
std::optional<double> templateNumber(const ChequeTemplate& t, std::string_view key);
std::optional<double> placementNumber(const ChequeTemplate& t, std::string_view field,
                                      std::string_view key);

}  // namespace ledrimo
