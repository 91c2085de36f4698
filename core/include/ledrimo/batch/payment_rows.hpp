#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/batch/column_mapping.hpp"
#include "ledrimo/batch/csv_table.hpp"
#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/result.hpp"

// The rows of a payment list read as cheques, each checked with the entry
// form's own rules. A row is either a cheque or refused with its line and the
// reasons; none is dropped or changed on the way.
namespace ledrimo {

// Reading one cell. The errors are the reasons for the user without the line,
// e.g. the amount "abc" is not a number.

// Rupees as accounting programs write them: "25000", "25000.5", "25,000.00"
// (groups of three) or "2,50,000.00" (lakh groups), with "Rs.", "Rs" or
// "LKR" before and "/=" or "/-" after. Refused: a comma that is not between
// digit groups ("25.000,00", "12,50" and other decimal commas, which could
// mean cents or thousands), more than two decimals, a sign, and whatever the
// entry form's amount field refuses (more than 13 whole digits). The result
// is the text the entry form would read, "25000.00".
Result<std::string> readPaymentAmountText(std::string_view cell);

// A date as the entry form reads it, given back as YYYY-MM-DD: DD/MM/YYYY,
// D/M/YYYY (also with "-" or "."), and YYYY-MM-DD. Refused: incomplete dates
// ("5/3", "05/03/26"), dates that do not exist ("31/02/2026"), and digits
// without separators, which could be day first or year first. An empty cell
// is for the caller to default.
Result<std::string> readPaymentDate(std::string_view cell);

// The crossing, from the words lists use (case, spaces and punctuation aside):
// "A/C Payee", "A/C Payee Only", "Account Payee", "account_payee" →
// account payee; "Crossed", "Crossed //", "//" → crossed; "Not Crossed",
// "Uncrossed", "Open", "not_crossed" → not crossed. An empty cell is for the
// caller to default.
Result<ChequeType> readPaymentCrossing(std::string_view cell);

// What the rows are checked and completed with.
struct PaymentRules {
  std::string templateId;  // the cheques' bankId
  NumberingScale scale = NumberingScale::Western;
  std::string today;  // YYYY-MM-DD: the form's date for a row without one
};

// One row of the list, checked.
struct PaymentRow {
  std::size_t line = 0;             // where the row starts in the file
  std::vector<std::string> fields;  // the row as read, for editing
  // The cheque when the row is accepted: payee, amount, amount in words,
  // date, crossing, and the cheque number when the row has one.
  std::optional<ChequeData> cheque;
  // The fields that took the form's default because the row left them empty
  // or the mapping gave them no column: date (today), crossing (A/C Payee).
  std::vector<BatchField> defaulted;
  // Every reason the row is refused, each "Line 7: the amount "abc" is not
  // a number."; empty when accepted.
  std::vector<std::string> refusals;

  bool accepted() const { return cheque.has_value(); }
};

// A row as the views draw it: {"line", "fields", "cheque" (the cheque's
// JSON, or null when refused), "defaulted" (field names), "refusals"}.
Json paymentRowToJson(const PaymentRow& row);

// Checks one row on its own: the field count against the header's (empty
// fields past the header's last are allowed), then each mapped field.
PaymentRow checkPaymentRow(const CsvRow& row, std::size_t headerColumns,
                           const ColumnMapping& mapping, const PaymentRules& rules);

// Checks every row of the table in file order, and refuses a row whose
// cheque number an earlier row of the list has already. The mapping's
// problem (columnMappingProblem) when it cannot be used.
Result<std::vector<PaymentRow>> checkPaymentRows(const CsvTable& table,
                                                 const ColumnMapping& mapping,
                                                 const PaymentRules& rules);

// Refuses, in place, the accepted rows whose cheque number a record of the
// register already used in one of the template's cheque books (the entry
// form's refusal of a used leaf, with its notice).
void refuseUsedLeaves(std::span<PaymentRow> rows, std::span<const ChequeBook> books,
                      std::span<const ChequeRecord> records);

// The whole import: reads the file, takes the given mapping or, without
// one, the guess from its header, and checks the rows.
struct PaymentImport {
  CsvTable table;
  ColumnMapping mapping;
  std::vector<PaymentRow> rows;

  std::size_t acceptedCount() const;
  std::size_t refusedCount() const { return rows.size() - acceptedCount(); }
};
Result<PaymentImport> importPayments(std::string_view bytes, const PaymentRules& rules,
                                     const std::optional<ColumnMapping>& mapping = std::nullopt);

// What saving the reviewed list would store: the accepted rows not left out
// (by line), how many, their total ("27,000.50"), and the line under the
// review, "3 cheques · Rs. 27,000.50 · 1 refused" (the refused part only
// when a row is refused).
struct PaymentListTotal {
  std::size_t included = 0;
  std::string total;
  std::string summary;
};
PaymentListTotal paymentListTotal(std::span<const PaymentRow> rows,
                                  const std::set<std::size_t>& leftOut);

}  // namespace ledrimo
