#pragma once

#include <optional>
#include <string>

#include "ledrimo/json.hpp"
#include "ledrimo/state/app_state.hpp"

namespace ledrimo::testing_support {

// Types a payee and an amount into the form, as the entry form does.
inline void typeCheque(AppState& state, std::string payee, std::optional<double> amount) {
  ChequeData cheque = state.currentCheque();
  cheque.payee = std::move(payee);
  cheque.amount = amount;
  state.onChange(cheque);
}

// The stored cheque books: one open book of the standard template, "book-1",
// from leaf `first` to `last`.
inline std::string bookList(const std::string& first, const std::string& last) {
  return Json::array({Json{{"id", "book-1"},
                           {"templateId", "sri-lanka-cts-standard"},
                           {"firstLeaf", first},
                           {"lastLeaf", last},
                           {"startedOn", "2026-03-01"},
                           {"closed", false}}})
      .dump();
}

}  // namespace ledrimo::testing_support
