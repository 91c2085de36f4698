#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/json.hpp"

#include "ledrimo/clock.hpp"

namespace ledrimo {

// The crossing printed at the top left corner of the leaf.
enum class ChequeType { AccountPayee, Crossed, NotCrossed };

// "account_payee", "crossed", "not_crossed".
std::string_view chequeTypeText(ChequeType type);
std::optional<ChequeType> parseChequeType(std::string_view text);

// The cheque being composed.
struct ChequeData {
  std::optional<std::string> id;            // register record it belongs to
  std::optional<std::string> chequeNumber;  // free text as typed
  std::string bankId;                       // template it is composed on
  ChequeType chequeType = ChequeType::AccountPayee;
  std::string date;              // YYYY-MM-DD, may be empty
  std::string payee;             // exactly as typed
  std::optional<double> amount;  // rupees; none while the field is empty
  std::string amountInWords;

  bool operator==(const ChequeData&) const = default;
};

// A fresh cheque on the given template, dated today.
ChequeData newCheque(std::string_view templateId, const Clock& clock = systemClock());

// Today's local date as YYYY-MM-DD.
std::string todayText(const Clock& clock = systemClock());

// JSON object with the members in their stored order; absent optionals are left out.
Json chequeDataToJson(const ChequeData& cheque);

// Reads a cheque from JSON; members that are missing or of the wrong kind take
// their defaults; a crossing that is given but unknown is drawn as `crossed`
// (the strokes only), a missing one is the default `account_payee`.
ChequeData chequeDataFromJson(const Json& value);

}  // namespace ledrimo
