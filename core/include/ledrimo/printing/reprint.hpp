#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/register/cheque_record.hpp"

// A cheque printed once must not be printed again by accident: printing the
// cheque the form holds asks first when its register record says it was
// printed already.
namespace ledrimo {

// An instant as the register stores it ("2026-12-15T17:00:00.000Z") in the
// user's local time: "Tuesday, December 15, 2026 at 22:30". The text itself
// when it is no such instant.
std::string localInstantText(std::string_view isoInstant);

// The question before printing `cheque` again: "This cheque was already
// printed on {when}. Print it again?", when the record the cheque is linked
// to (its id) carries a printedAt; nothing otherwise.
std::optional<std::string> reprintQuestion(std::span<const ChequeRecord> records,
                                           const ChequeData& cheque);

}  // namespace ledrimo
