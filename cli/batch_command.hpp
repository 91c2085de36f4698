#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

// `batch PAYMENTS.csv … -o OUT.pdf`: a payment list printed as one file, a
// page per good row.
namespace ledrimo::cli {

// A row of the payment list that makes a cheque, and the line of the file it
// starts on (counted from 1, the header included).
struct BatchRow {
  size_t line = 0;
  ChequeData cheque;
};

// A row that does not, and why, in the words the window shows, line
// included ("Line 7: the amount \"abc\" is not a number."); a row refused
// for several reasons has one of these for each.
struct RefusedRow {
  size_t line = 0;
  std::string reason;
};

// Every row of the list, each either a cheque or refused, in file order.
struct BatchRows {
  std::vector<BatchRow> rows;
  std::vector<RefusedRow> refused;
};

// Reads a payment list (CSV text) as the window imports it: columns guessed
// from the header, each row checked with the entry form's rules, and each
// good row's cheque complete as the window would save it (the template's
// id, its amount in words in the calibration's numbering style, today for a
// row without a date). Fails only for a file that is not a payment list at
// all (no header naming a payee and an amount).
Result<BatchRows> readBatchRows(std::string_view csvText, const ChequeTemplate& chequeTemplate,
                                const CalibrationSettings& calibration);

using BatchRowReader = std::function<Result<BatchRows>(
    std::string_view csvText, const ChequeTemplate&, const CalibrationSettings&)>;

// The command with the payment-list reader it uses: reads the list, reports
// each refused row on err ("Line 7: …"), and writes the good rows' pages to
// a new file. Rows whose texts no print font can draw are refused as well,
// unless --allow-unprintable. The exit status: 0 every row written,
// kExitFailure, kExitUsage, or kExitRowsRefused when any row was refused
// (the good ones still written).
int runBatchWith(const BatchRowReader& readRows, std::span<const std::string_view> args,
                 std::ostream& out, std::ostream& err);

}  // namespace ledrimo::cli
