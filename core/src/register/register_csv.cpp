#include "ledrimo/register/register_csv.hpp"

#include "detail/csv_fields.hpp"
#include "detail/exact_cents.hpp"
#include "ledrimo/cheque/cent_amount.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kHeader =
    "ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At";

// A cheque without a number shows "-".
void appendChequeNumber(std::string& line, std::string_view number) {
  if (number.empty()) {
    line += '-';
  } else {
    detail::appendCsvField(line, number);
  }
}

// Two decimals through the same cent rounding as the printed figures, so the
// export states the amount the cheque shows. A record without a number (never
// written by the program) leaves the field empty.
void appendAmount(std::string& line, const ChequeRecord& record) {
  const std::optional<double> amount = record.amount();
  if (!amount) return;
  if (const std::optional<int64_t> cents = detail::exactCents(*amount)) {
    detail::appendCentsText(line, *cents, /*trimZeros=*/false);
    return;
  }
  const std::optional<CentAmount> rounded = roundToCents(*amount);
  if (!rounded) return;
  if (rounded->negative) line += '-';
  line += rounded->rupees;
  line += '.';
  line += static_cast<char>('0' + rounded->cents / 10);
  line += static_cast<char>('0' + rounded->cents % 10);
}

// today: nothing to write the stored status as it is.
void appendRecord(std::string& text, const ChequeRecord& record,
                  std::optional<std::string_view> today) {
  text += record.id();
  text += ',';
  appendChequeNumber(text, record.chequeNumber().value_or(""));
  text += ',';
  text += record.date();
  text += ',';
  detail::appendQuotedCsv(text, record.bankName());
  text += ',';
  detail::appendQuotedCsv(text, record.payee());
  text += ',';
  appendAmount(text, record);
  text += ',';
  text += today && isStale(record, *today) ? std::string_view("stale") : record.statusText();
  text += ',';
  text += record.chequeTypeText();
  text += ',';
  text += record.createdAt().value_or("");
}

std::string csvText(std::span<const ChequeRecord> records, std::optional<std::string_view> today) {
  std::string text(kHeader);
  text.reserve(kHeader.size() + records.size() * 160);
  for (const ChequeRecord& record : records) {
    text += '\n';
    appendRecord(text, record, today);
  }
  return text;
}

}  // namespace

std::string registerCsv(std::span<const ChequeRecord> records) {
  return csvText(records, std::nullopt);
}

std::string registerCsv(std::span<const ChequeRecord> records, std::string_view today) {
  return csvText(records, today);
}

}  // namespace ledrimo
