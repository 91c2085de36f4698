#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/result.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {

inline constexpr std::string_view kPayeesKey = "cheque_desktop_payees";
inline constexpr size_t kMaxSavedPayees = 30;

using PayeeList = std::vector<std::string>;

// The names offered before the user has changed the list.
PayeeList defaultPayees();

// Reads the saved payees. An absent key, empty text or JSON null gives the
// default names; text that is not JSON gives an empty list; a list keeps its
// text entries and skips any others; any other JSON gives an empty list.
// Reading never writes, so a stored value is only replaced when the list changes.
PayeeList loadSavedPayees(const KeyValueStore& store);

// The same, with the reason for the console when the stored text was not
// used: not JSON, or nested too deeply to be read (the default names).
Loaded<PayeeList> readSavedPayees(const KeyValueStore& store);

// The list with a payee put in front, or nothing when it is not added: the
// trimmed name has fewer than three characters or is already listed (exact,
// case-sensitive). The list keeps its newest 30 names.
std::optional<PayeeList> rememberPayee(std::span<const std::string> payees, std::string_view payee);

// The list without every entry equal to name, or nothing when none was.
std::optional<PayeeList> deleteSavedPayee(std::span<const std::string> payees,
                                          std::string_view name);

// The stored form: a compact JSON list, characters as they are.
std::string savedPayeesText(std::span<const std::string> payees);

// Writes the list to its key.
Status storeSavedPayees(KeyValueStore& store, std::span<const std::string> payees);

}  // namespace ledrimo
