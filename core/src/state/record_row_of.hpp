#pragma once

#include <string>

#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/store/record_rows.hpp"

namespace ledrimo::detail {

// The stored row of a record the state holds: its columns come from the
// record itself, so they always agree with its text.
inline RecordRow recordRowOf(const ChequeRecord& record) {
  return RecordRow{record.position, std::string(record.id()), std::string(record.statusText()),
                   std::string(record.date()), record.jsonText()};
}

}  // namespace ledrimo::detail
