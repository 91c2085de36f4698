#pragma once

#include <string>
#include <string_view>

namespace ledrimo {

// What one change of the cheque date field's text does. The field is read day
// first, whatever the system's locale: Sri Lankan cheques are dated DD/MM/YYYY,
// and a month-first reading would turn 05/03 into the 3rd of May. The cheque
// itself keeps the date as YYYY-MM-DD.
struct DateEntry {
  enum class Verdict {
    Accepted,    // a whole date, or empty text: the cheque's date becomes `date`
    Incomplete,  // on the way to a date: the field shows `text`, the cheque keeps its date
    Impossible,  // a whole date that does not exist (31/02/2027): shown with `message`,
                 // the cheque keeps its date
    Refused,     // no date can be typed this way: the field keeps its previous text
  };
  Verdict verdict = Verdict::Refused;
  std::string text;     // what the field shows: the typed text without surrounding spaces
  std::string date;     // YYYY-MM-DD when accepted; empty for empty text
  std::string message;  // for Incomplete and Impossible: why the cheque keeps its date
};

// Reads the date field's text. Accepted: D/M/YYYY with one or two digits for
// day and month and "/", "-" or "." between them (05/03/2027, 5/3/2027,
// 05-03-2027, 05.03.2027), eight digits DDMMYYYY, and YYYY-MM-DD as pasted
// from the register. Letters, a fourth group or a group too long for its
// place are refused.
DateEntry readDateEntry(std::string_view typed);

// The field's text for the cheque's date: the typed text while it reads as
// exactly that date (so 5/3/2027 stays as typed), otherwise the date as
// DD/MM/YYYY; empty for an empty date, and a stored text that is no
// YYYY-MM-DD date as it is.
std::string dateFieldText(std::string_view typed, std::string_view date);

// The year's last two digits as the skip-year box's label shows them
// ("Print _ _ 26"): the date text's third and fourth characters, or "26"
// while the form has no date.
std::string skipYearLabelDigits(std::string_view date);

}  // namespace ledrimo
