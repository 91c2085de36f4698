#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/cheque/cheque_data.hpp"

namespace ledrimo {

// Most characters (Unicode code points) the typed texts of a cheque may hold:
// the payee, the amount in words and the cheque number. Far more than any
// cheque line takes, and small enough that every keystroke stays quick.
inline constexpr std::size_t kMaxChequeTextCharacters = 200;

// True when the UTF-8 text holds more than `limit` characters. Stops counting
// at the limit, so a huge text costs no more than a short one.
bool exceedsCharacters(std::string_view text, std::size_t limit = kMaxChequeTextCharacters);

// Why a change of the cheque from `previous` to `next` is refused, or nothing
// when it is accepted. A typed text over the limit is refused only when it
// grew, so shortening a long text (from an older register) still works.
std::optional<std::string> chequeTextRefusal(const ChequeData& previous, const ChequeData& next);

}  // namespace ledrimo
