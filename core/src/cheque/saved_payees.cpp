/*
 * Keeps the list of suggested payee names in a key-value store as a JSON array, newest first.
 * Reading falls back to the default names when nothing is stored, the value is null or it is too
 * deep to read. Text that is not JSON gives an empty list with a problem message. rememberPayee
 * and deleteSavedPayee return a new list, or nullopt when nothing changes, and storeSavedPayees
 * writes a list back under kPayeesKey.
 */
#include "ledrimo/cheque/saved_payees.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {

PayeeList defaultPayees() {
  return {"Ceylon Electricity Board", "Sri Lanka Telecom", "National Water Supply"};
}

// Any problem message is dropped and only the names are kept.
PayeeList loadSavedPayees(const KeyValueStore& store) { return readSavedPayees(store).value; }

Loaded<PayeeList> readSavedPayees(const KeyValueStore& store) {
  const StoredJson read = readStoredJson(store, kPayeesKey);
  const std::optional<std::string> problem = read.problem("the stored payee list");
  // The names are only suggestions: a list too deep to read is not worth
  // taking apart.
  if (read.fault == StoredJson::Fault::TooDeep) {
    return {defaultPayees(), *problem + "; the default payees are used"};
  }
  // Unreadable text gives an empty list with the problem, not the defaults.
  if (read.fault == StoredJson::Fault::NotJson) return {{}, problem};
  if (!read.value || read.value->is_null()) return {defaultPayees(), std::nullopt};
  Loaded<PayeeList> payees;
  // A stored value that is not an array gives an empty list with no problem, and entries that are
  // not strings are skipped.
  if (read.value->is_array()) {
    for (const Json& entry : *read.value) {
      if (entry.is_string()) payees.value.push_back(entry.get<std::string>());
    }
  }
  return payees;
}

std::optional<PayeeList> rememberPayee(std::span<const std::string> payees,
                                       std::string_view payee) {
  const std::string_view name = trimWhitespace(payee);
  // Names shorter than three characters, counted with splitCharacters rather than in bytes, are
  // not saved.
  if (splitCharacters(name).size() < 3) return std::nullopt;
  // The match is exact after trimming, so names that differ only in case are both kept.
  if (std::find(payees.begin(), payees.end(), name) != payees.end()) return std::nullopt;
  PayeeList updated;
  updated.reserve(std::min(payees.size() + 1, kMaxSavedPayees));
  // The new name goes first and copying stops at kMaxSavedPayees, so when the list is full the
  // oldest entry at the end is dropped.
  updated.emplace_back(name);
  for (const std::string& entry : payees) {
    if (updated.size() == kMaxSavedPayees) break;
    updated.push_back(entry);
  }
  return updated;
}

std::optional<PayeeList> deleteSavedPayee(std::span<const std::string> payees,
                                          std::string_view name) {
  PayeeList updated;
  std::copy_if(payees.begin(), payees.end(), std::back_inserter(updated),
               [name](const std::string& entry) { return entry != name; });
  // Every equal entry is removed, and nullopt means nothing matched.
  if (updated.size() == payees.size()) return std::nullopt;
  return updated;
}

std::string savedPayeesText(std::span<const std::string> payees) {
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& name : payees) list.push_back(name);
  // Text that is not valid UTF-8 is stored with replacement characters rather than refused.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Status storeSavedPayees(KeyValueStore& store, std::span<const std::string> payees) {
  return store.set(kPayeesKey, savedPayeesText(payees));
}

}  // namespace ledrimo
