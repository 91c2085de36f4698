/*
 * Turns the bytes of a payment list into checked payment rows. importPayments reads the bytes with
 * readCsvTable, takes the given column mapping or guesses one from the header, then hands the
 * table to checkPaymentRows. checkPaymentRows runs checkPaymentRow on each row, which reads the
 * mapped cells with the amount, date and crossing readers and records refusals prefixed with the
 * row's line; a row keeps its ChequeData only while it has no refusal. checkPaymentRows then
 * refuses cheque numbers repeated within the list, and refuseUsedLeaves is a separate pass that
 * refuses numbers already used by stored records. paymentListTotal sums the accepted rows that are
 * not left out.
 */
#include "ledrimo/batch/payment_rows.hpp"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "ledrimo/batch/batch_run.hpp"
#include "ledrimo/cheque/amount_input.hpp"
#include "ledrimo/cheque/text_limits.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

bool holdsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The row's text for a field, or nothing when the mapping gives it no column.
std::optional<std::string_view> cellOf(const CsvRow& row, const ColumnMapping& mapping,
                                       BatchField field) {
  // Nothing for an unmapped field or for a row too short to reach the column; callers read nothing
  // as an empty cell through value_or("").
  const std::optional<size_t> column = mapping.column(field);
  if (!column || *column >= row.fields.size()) return std::nullopt;
  return trimWhitespace(row.fields[*column]);
}

// A payee or cheque number: one line of at most the form's characters.
std::optional<std::string> typedTextProblem(std::string_view label, std::string_view text) {
  if (exceedsCharacters(text)) {
    return "the " + std::string(label) + " has more than " +
           std::to_string(kMaxChequeTextCharacters) + " characters.";
  }
  if (holdsLineBreak(text)) return "the " + std::string(label) + " runs over more than one line.";
  return std::nullopt;
}

std::string fieldCountProblem(size_t fields, size_t headerColumns) {
  return "the row has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
         " where the header has " + std::to_string(headerColumns) + ".";
}

// Extra fields past the header pass only when blank, so a row ending in stray separators such as
// "a,b,c,," against three header columns is kept, while "a,b" is not.
bool hasFieldCount(const CsvRow& row, size_t headerColumns) {
  if (row.fields.size() < headerColumns) return false;
  return std::all_of(row.fields.begin() + static_cast<std::ptrdiff_t>(headerColumns),
                     row.fields.end(), [](const std::string& field) { return isBlank(field); });
}

// The same leaf whether written "000101" or "101", as the cheque books read it.
std::string leafKey(std::string_view number) {
  const bool digits =
      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return std::string(number);
  const size_t first = number.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(number.substr(first));
}

class RowChecker {
 public:
  RowChecker(PaymentRow& row) : row_(row) {}

  void refuse(std::string reason) {
    row_.refusals.push_back("Line " + std::to_string(row_.line) + ": " + std::move(reason));
  }
  // On failure the reason is recorded and nothing is returned, so the caller skips that field and
  // goes on to the next one; a row can gather several refusals.
  template <typename T>
  std::optional<T> take(Result<T> read) {
    if (read) return std::move(read).value();
    refuse(read.error());
    return std::nullopt;
  }

 private:
  PaymentRow& row_;
};

}  // namespace

Json paymentRowToJson(const PaymentRow& row) {
  Json defaulted = Json::array();
  for (const BatchField field : row.defaulted) defaulted.push_back(batchFieldName(field));
  return Json{{"line", row.line},
              {"fields", row.fields},
              {"cheque", row.cheque ? chequeDataToJson(*row.cheque) : Json(nullptr)},
              {"defaulted", std::move(defaulted)},
              {"refusals", row.refusals}};
}

// Each cell is checked even after another is refused, so every problem of the row is listed at
// once; the cheque is kept only when no refusal was recorded. The bank id comes from the rules'
// template, not from the row.
PaymentRow checkPaymentRow(const CsvRow& csvRow, size_t headerColumns, const ColumnMapping& mapping,
                           const PaymentRules& rules) {
  PaymentRow row;
  row.line = csvRow.line;
  row.fields = csvRow.fields;
  RowChecker check(row);
  // A row short of fields has them shifted or lost: no cell of it can be trusted.
  if (!hasFieldCount(csvRow, headerColumns)) {
    check.refuse(fieldCountProblem(csvRow.fields.size(), headerColumns));
    return row;
  }

  ChequeData cheque;
  cheque.bankId = rules.templateId;

  const std::string_view payee = cellOf(csvRow, mapping, BatchField::Payee).value_or("");
  if (payee.empty()) {
    check.refuse("the payee is empty.");
  } else if (std::optional<std::string> problem = typedTextProblem("payee", payee)) {
    check.refuse(std::move(*problem));
  } else {
    cheque.payee = payee;
  }

  const std::string_view amountCell = cellOf(csvRow, mapping, BatchField::Amount).value_or("");
  if (std::optional<std::string> amount = check.take(readPaymentAmountText(amountCell))) {
    // The accepted text is read again with the same amount reader to get the numeric amount for
    // the cheque and its words in the rules' scale.
    cheque.amount = readAmountEntry("", *amount).amount;
    cheque.amountInWords = amountToWords(cheque.amount, rules.scale);
  }

  const std::string_view date = cellOf(csvRow, mapping, BatchField::Date).value_or("");
  // A blank date is not a refusal: the row takes today's date from the rules and marks the field
  // as defaulted. A blank crossing below likewise defaults to A/C Payee.
  if (date.empty()) {
    cheque.date = rules.today;
    row.defaulted.push_back(BatchField::Date);
  } else if (std::optional<std::string> read = check.take(readPaymentDate(date))) {
    cheque.date = std::move(*read);
  }

  const std::string_view crossing = cellOf(csvRow, mapping, BatchField::Crossing).value_or("");
  if (crossing.empty()) {
    cheque.chequeType = ChequeType::AccountPayee;
    row.defaulted.push_back(BatchField::Crossing);
  } else if (std::optional<ChequeType> read = check.take(readPaymentCrossing(crossing))) {
    cheque.chequeType = *read;
  }

  const std::string_view number = cellOf(csvRow, mapping, BatchField::ChequeNumber).value_or("");
  // The number is stored as typed, after trimming; leading zeros are compared away only in the
  // duplicate and used-leaf checks.
  if (std::optional<std::string> problem = typedTextProblem("cheque number", number)) {
    check.refuse(std::move(*problem));
  } else if (!number.empty()) {
    cheque.chequeNumber = std::string(number);
  }

  if (row.refusals.empty()) row.cheque = std::move(cheque);
  return row;
}

// A mapping problem fails the whole list before any row is read; problems of single rows only
// refuse that row.
Result<std::vector<PaymentRow>> checkPaymentRows(const CsvTable& table,
                                                 const ColumnMapping& mapping,
                                                 const PaymentRules& rules) {
  const size_t headerColumns = table.header.fields.size();
  if (std::optional<std::string> problem = columnMappingProblem(mapping, headerColumns)) {
    return Error{std::move(*problem)};
  }
  std::vector<PaymentRow> rows;
  rows.reserve(table.rows.size());
  // The first line each leaf is named on: a leaf is printed once.
  std::map<std::string, size_t, std::less<>> leafLines;
  for (const CsvRow& csvRow : table.rows) {
    PaymentRow row = checkPaymentRow(csvRow, headerColumns, mapping, rules);
    // A row that fails the field count yields no number, so it is neither refused as a duplicate
    // nor able to block a later row.
    const std::optional<std::string_view> number =
        hasFieldCount(csvRow, headerColumns) ? cellOf(csvRow, mapping, BatchField::ChequeNumber)
                                             : std::nullopt;
    if (number && !number->empty()) {
      const auto [first, added] = leafLines.try_emplace(leafKey(*number), row.line);
      if (!added) {
        RowChecker(row).refuse("the cheque number " + std::string(*number) + " is also on line " +
                               std::to_string(first->second) + ".");
        row.cheque.reset();
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// A pass of its own against the stored books and records. Only rows still holding a cheque with a
// number are checked, and a number already used refuses its row and drops its cheque.
void refuseUsedLeaves(std::span<PaymentRow> rows, std::span<const ChequeBook> books,
                      std::span<const ChequeRecord> records) {
  for (PaymentRow& row : rows) {
    if (!row.cheque || !row.cheque->chequeNumber) continue;
    const std::string& number = *row.cheque->chequeNumber;
    if (const ChequeRecord* usedBy = leafUsedBy(books, records, row.cheque->bankId, number)) {
      RowChecker(row).refuse(leafUsedNotice(number, *usedBy));
      row.cheque.reset();
    }
  }
}

size_t PaymentImport::acceptedCount() const {
  return static_cast<size_t>(std::count_if(rows.begin(), rows.end(),
                                           [](const PaymentRow& row) { return row.accepted(); }));
}

// Only an unreadable file or a mapping problem fails the import; refused rows come back in `rows`.
// A given mapping wins over one guessed from the header. Used leaves are not checked here.
Result<PaymentImport> importPayments(std::string_view bytes, const PaymentRules& rules,
                                     const std::optional<ColumnMapping>& mapping) {
  Result<CsvTable> table = readCsvTable(bytes);
  if (!table) return Error{table.error()};
  PaymentImport imported;
  imported.table = std::move(table).value();
  imported.mapping = mapping ? *mapping : guessColumnMapping(imported.table.header.fields);
  Result<std::vector<PaymentRow>> rows = checkPaymentRows(imported.table, imported.mapping, rules);
  if (!rows) return Error{rows.error()};
  imported.rows = std::move(rows).value();
  return imported;
}

// `leftOut` holds rows' file line numbers, not positions in `rows`. Refused rows are counted
// whether left out or not, and an accepted row without an amount adds zero.
PaymentListTotal paymentListTotal(std::span<const PaymentRow> rows,
                                  const std::set<std::size_t>& leftOut) {
  PaymentListTotal result;
  double sum = 0;
  std::size_t refused = 0;
  for (const PaymentRow& row : rows) {
    if (!row.accepted()) {
      ++refused;
    } else if (!leftOut.contains(row.line)) {
      ++result.included;
      sum += row.cheque->amount.value_or(0);
    }
  }
  result.total = formatAmount(sum);
  // The included count through chequesText, then the formatted total; the refused count is added
  // only when it is above zero.
  result.summary = chequesText(result.included) + " · Rs. " + result.total;
  if (refused > 0) result.summary += " · " + std::to_string(refused) + " refused";
  return result;
}

}  // namespace ledrimo
