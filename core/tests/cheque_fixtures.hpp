#pragma once

// The cheques the tests fill in. A test starts from one of these and sets only
// the members its case is about, so what it changes is what it tests.

#include <string>
#include <utility>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo::testing_support {

// Every field filled in, as a user would, on the default template.
inline ChequeData sampleCheque() {
  ChequeData cheque;
  cheque.bankId = std::string(kDefaultTemplateId);
  cheque.chequeType = ChequeType::AccountPayee;
  cheque.date = "2025-03-07";
  cheque.payee = "ABC Traders";
  cheque.amount = 1234.5;
  cheque.amountInWords = "One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only";
  return cheque;
}

// Only the payee, not crossed: no other text shares its line on the page.
inline ChequeData payeeOnlyCheque(std::string payee = "ABC Traders") {
  ChequeData cheque = sampleCheque();
  cheque.chequeType = ChequeType::NotCrossed;
  cheque.date.clear();
  cheque.payee = std::move(payee);
  cheque.amount.reset();
  cheque.amountInWords.clear();
  return cheque;
}

}  // namespace ledrimo::testing_support
