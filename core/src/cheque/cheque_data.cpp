/*
 * Converts cheque data to and from JSON and names the cheque types. Writing includes id and
 * chequeNumber only when they are present, and writes a missing amount as null. Reading starts
 * from a default ChequeData and fills only the members the JSON helpers yield as text or numbers.
 * Non-object input gives a default cheque, and an unknown cheque type falls back to Crossed.
 */
#include "ledrimo/cheque/cheque_data.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "../store/json_members.hpp"

namespace ledrimo {
namespace {

// Returns nullopt when the member is absent or the helper does not give it as text.
std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  const std::optional<std::string_view> text = detail::givenTextOf(detail::member(object, key));
  if (!text) return std::nullopt;
  return std::string(*text);
}

}  // namespace

std::string_view chequeTypeText(ChequeType type) {
  switch (type) {
    case ChequeType::AccountPayee: return "account_payee";
    case ChequeType::Crossed: return "crossed";
    case ChequeType::NotCrossed: return "not_crossed";
  }
  // Reached only for a value outside the enumerators.
  return "account_payee";
}

std::optional<ChequeType> parseChequeType(std::string_view text) {
  // Tries each known type's text in turn, so an unknown text gives nullopt.
  for (ChequeType type : {ChequeType::AccountPayee, ChequeType::Crossed, ChequeType::NotCrossed}) {
    if (chequeTypeText(type) == text) return type;
  }
  return std::nullopt;
}

std::string todayText(const Clock& clock) { return localDateText(clock()); }

// Only the template id and today's date, taken from the clock passed in, are set; every other
// field keeps its default.
ChequeData newCheque(std::string_view templateId, const Clock& clock) {
  ChequeData cheque;
  cheque.bankId = std::string(templateId);
  cheque.date = todayText(clock);
  return cheque;
}

Json chequeDataToJson(const ChequeData& cheque) {
  Json json = Json::object();
  if (cheque.id) json["id"] = *cheque.id;
  if (cheque.chequeNumber) json["chequeNumber"] = *cheque.chequeNumber;
  json["bankId"] = cheque.bankId;
  json["chequeType"] = chequeTypeText(cheque.chequeType);
  json["date"] = cheque.date;
  json["payee"] = cheque.payee;
  json["amount"] = cheque.amount ? Json(*cheque.amount) : Json(nullptr);
  json["amountInWords"] = cheque.amountInWords;
  return json;
}

ChequeData chequeDataFromJson(const Json& value) {
  ChequeData cheque;
  // Input that is not an object gives a default cheque rather than a failure.
  if (!value.is_object()) return cheque;
  cheque.id = optionalText(value, "id");
  cheque.chequeNumber = optionalText(value, "chequeNumber");
  cheque.bankId = optionalText(value, "bankId").value_or("");
  // A type this program does not know still crosses the cheque, with the
  // strokes only: printing "A/C PAYEE ONLY" would restrict it more than
  // anyone asked. Only a missing type is the default.
  if (const Json* type = detail::member(value, "chequeType"); detail::isGiven(type)) {
    cheque.chequeType = parseChequeType(detail::textOf(type)).value_or(ChequeType::Crossed);
  }
  cheque.date = optionalText(value, "date").value_or("");
  cheque.payee = optionalText(value, "payee").value_or("");
  if (const std::optional<double> amount = detail::numberOf(detail::member(value, "amount"))) {
    // A non-finite number leaves the amount absent instead of storing it.
    if (std::isfinite(*amount)) cheque.amount = *amount;
  }
  // The stored words are read as they are and are not worked out again from the amount.
  cheque.amountInWords = optionalText(value, "amountInWords").value_or("");
  return cheque;
}

}  // namespace ledrimo
