#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {
namespace {

bool hasId(const ChequeTemplate& t, std::string_view id) {
  const Json* value = detail::member(t, "id");
  return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == id;
}

const ChequeTemplate* findById(std::span<const ChequeTemplate> templates, std::string_view id) {
  for (const ChequeTemplate& t : templates) {
    if (hasId(t, id)) return &t;
  }
  return nullptr;
}

}  // namespace

std::optional<ChequeTemplate> findTemplate(std::span<const ChequeTemplate> templates,
                                           std::string_view id) {
  if (const ChequeTemplate* found = findById(templates, id)) return *found;
  return std::nullopt;
}

ChequeTemplate resolveActiveTemplate(std::span<const ChequeTemplate> templates,
                                     std::string_view activeId) {
  if (const ChequeTemplate* found = findById(templates, activeId)) return *found;
  if (!templates.empty()) return templates.front();
  return defaultTemplate();
}

ChequeTemplate createTemplate(std::string_view name, std::string_view bankName,
                              std::string_view bgImage, int64_t nowMs) {
  // The bank chosen contributes its names and background only; geometry and
  // placements are always the standard ones.
  const ChequeTemplate defaults = defaultTemplate();
  ChequeTemplate created = Json::object();
  for (const auto& [key, value] : defaults.items()) {
    if (key == "fields") created["isCustom"] = true;
    created[key] = value;
  }
  created["id"] = "custom-" + std::to_string(nowMs);
  created["name"] = name;
  created["bankName"] = bankName.empty() ? name : bankName;
  created["bgImage"] = bgImage;
  return created;
}

ChequeTemplate resetTemplate(const ChequeTemplate& active) {
  ChequeTemplate reset = defaultTemplate();
  if (hasId(active, kDefaultTemplateId)) return reset;
  // Bank name and background go back to the standard leaf's too: a reset
  // template is the standard one under its old id and name.
  if (const Json* id = detail::member(active, "id")) reset["id"] = *id;
  if (const Json* name = detail::member(active, "name")) reset["name"] = *name;
  return reset;
}

std::optional<TemplateList> replaceTemplate(std::span<const ChequeTemplate> templates,
                                            const ChequeTemplate& replacement) {
  const Json* id = detail::member(replacement, "id");
  if (id == nullptr) return std::nullopt;
  TemplateList updated(templates.begin(), templates.end());
  bool replaced = false;
  for (ChequeTemplate& t : updated) {
    const Json* entryId = detail::member(t, "id");
    if (entryId != nullptr && *entryId == *id) {
      t = replacement;
      replaced = true;
    }
  }
  if (!replaced) return std::nullopt;
  return updated;
}

TemplateDeletion deleteTemplate(std::span<const ChequeTemplate> templates, std::string_view id) {
  TemplateList remaining;
  remaining.reserve(templates.size());
  for (const ChequeTemplate& t : templates) {
    if (!hasId(t, id)) remaining.push_back(t);
  }
  if (remaining.empty()) remaining = defaultTemplateList();
  // The first template becomes active even when another one was active before.
  std::string activeId(detail::textOf(detail::member(remaining.front(), "id")));
  return {std::move(remaining), std::move(activeId)};
}

std::string templatesText(std::span<const ChequeTemplate> templates) {
  std::string text =
      "{\"formatVersion\":" + std::to_string(kTemplatesFormatVersion) + ",\"templates\":[";
  const size_t listStart = text.size();
  for (const ChequeTemplate& t : templates) {
    if (text.size() > listStart) text += ',';
    // Text that is not valid UTF-8 is stored with replacement characters rather than refused.
    text += t.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  text += "]}";
  return text;
}

}  // namespace ledrimo
