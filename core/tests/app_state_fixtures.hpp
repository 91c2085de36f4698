#pragma once

#include <optional>
#include <string>

#include "ledrimo/state/app_state.hpp"

namespace ledrimo::testing_support {

// Types a payee and an amount into the form, as the entry form does.
inline void typeCheque(AppState& state, std::string payee, std::optional<double> amount) {
  ChequeData cheque = state.currentCheque();
  cheque.payee = std::move(payee);
  cheque.amount = amount;
  state.onChange(cheque);
}

}  // namespace ledrimo::testing_support
