#include <string>
#include <utility>

#include "batch_command.hpp"
#include "ledrimo/batch/payment_rows.hpp"
#include "ledrimo/clock.hpp"

// The payment list read by the same import as the window's, columns guessed
// from its header (the window's remembered choice is the window's own).
namespace ledrimo::cli {

Result<BatchRows> readBatchRows(std::string_view csvText, const ChequeTemplate& chequeTemplate,
                                const CalibrationSettings& calibration) {
  PaymentRules rules;
  rules.templateId = templateText(chequeTemplate, "id");
  rules.scale = numberingScaleOf(calibration);
  rules.today = localDateText(systemClock()());
  Result<PaymentImport> imported = importPayments(csvText, rules);
  if (!imported) return Error{imported.error()};
  BatchRows read;
  for (PaymentRow& row : imported.value().rows) {
    if (row.cheque) {
      read.rows.push_back({row.line, std::move(*row.cheque)});
      continue;
    }
    for (std::string& reason : row.refusals) read.refused.push_back({row.line, std::move(reason)});
  }
  return read;
}

}  // namespace ledrimo::cli
