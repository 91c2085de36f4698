#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

// The number a field-position entry of the template editor stores for the
// typed text: a decimal number with "." as its point whatever the locale
// (sign, fraction and exponent allowed, blanks around it ignored). An empty
// entry, text that is not wholly a number, and 0 store `fallback`.
double fieldPositionValue(std::string_view typed, double fallback);

// The value stored for an empty, unreadable or 0 entry of one placement key:
// the payee's, amount-in-words' and amount's font sizes 11.5, 10.5 and 12.5,
// the amount in words' maxWidth 105, the crossing's fontSize 10, else 0.
double fieldPositionFallback(std::string_view field, std::string_view key);

// The working copy after typing `typed` into the entry of `field`.`key`. A
// placement the copy lacks is created by its first edit: a crossing position
// with the other coordinate at the editor's shown default (x 2.5, y 0), any
// other key on its own.
ChequeTemplate templateWithFieldEntry(const ChequeTemplate& working, std::string_view field,
                                      std::string_view key, std::string_view typed);

// The working copy with another background. A bank name that is empty or
// missing is taken from the bank-list row of that background; one already
// there stays.
ChequeTemplate templateWithBackground(const ChequeTemplate& working, std::string_view bgImage);

// What the new-template form hands to onCreateTemplate.
struct NewTemplateRequest {
  std::string name;
  std::string bankName;
  std::string bgImage;
};

// The request for the typed name and the chosen bank-list row (by id; any id
// not in the list, such as "custom", means a blank cheque without image). The
// name is the typed text without surrounding blanks, else the row's template
// name, else "Custom Cheque".
NewTemplateRequest newTemplateRequest(std::string_view typedName, std::string_view bankId);

// The bank-list row with this id, or nothing.
std::optional<BankTemplateEntry> findBankTemplate(std::string_view bankId);

}  // namespace ledrimo
