#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {

// The register as CSV text, every record in list order whatever the view
// shows: the header "ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque
// Type,Created At", then one line per record. Bank and payee are always
// quoted (inner quotes doubled); the cheque number is "-" when absent or
// empty, and quoted only when it holds a comma, a quote or a line break; the
// amount has exactly two decimals and no grouping, whatever the C locale.
// Lines end with a line feed except the last; no byte-order mark.
std::string registerCsv(std::span<const ChequeRecord> records);

// The same with the status column telling, as of `today` (YYYY-MM-DD), a
// printed cheque that has gone stale: "stale" instead of "printed". No column
// is added, so a file read by the older layout still lines up.
std::string registerCsv(std::span<const ChequeRecord> records, std::string_view today);

}  // namespace ledrimo
