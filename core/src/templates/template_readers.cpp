/*
 * Reads single text and number values out of a cheque template's JSON members. placementNumber
 * goes one level deeper, from "fields" to the named field's placement and then to the key.
 */
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

std::string templateText(const ChequeTemplate& t, std::string_view key, std::string_view fallback) {
  // The fallback is used when givenTextOf yields nothing for the key. The result is an owned copy.
  return std::string(detail::givenTextOf(detail::member(t, key)).value_or(fallback));
}

std::optional<double> templateNumber(const ChequeTemplate& t, std::string_view key) {
  return detail::numberOf(detail::member(t, key));
}

std::optional<double> placementNumber(const ChequeTemplate& t, std::string_view field,
                                      std::string_view key) {
  const Json& fields = detail::valueOrNull(detail::member(t, "fields"));
  const Json& placement = detail::valueOrNull(detail::member(fields, field));
  return detail::numberOf(detail::member(placement, key));
}

}  // namespace ledrimo
