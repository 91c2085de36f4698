// Spoiled leaves and stale cheques: reprinting a spoiled leaf on the next
// one, and the due alert's word on cheques the bank will no longer pay.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/state/app_state.hpp"
#include "ledrimo/store/record_rows.hpp"
#include "record_row_of.hpp"

namespace ledrimo {
namespace {

// The leaf after `number`, as wide as it ("000101" gives "000102"); empty
// for a number that is not all digits, since no leaf follows it.
std::string numberAfter(std::string_view number) {
  // Empty, over-long or non-digit numbers give empty. After the digit check, from_chars reads the
  // whole text.
  if (number.empty() || number.size() > kMaxLeafDigits ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {};
  }
  uint64_t value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  std::string next = std::to_string(value + 1);
  // Keeps the original width: "0999" gives "1000" and "000101" gives "000102". "999" grows to
  // "1000" with no padding.
  if (next.size() < number.size()) next.insert(0, number.size() - next.size(), '0');
  return next;
}

}  // namespace

// Counts stale records as of today. None gives no notice; 1 gets the singular sentence, 2 gives "2
// printed cheques are stale…".
std::optional<std::string> AppState::staleNotice() const {
  const size_t stale = recordCounts(today()).stale;
  if (stale == 0) return std::nullopt;
  if (stale == 1) return "1 printed cheque is stale and will not be paid by the bank.";
  return std::to_string(stale) + " printed cheques are stale and will not be paid by the bank.";
}

// Both links are joined with a bullet, e.g. "Replaces 000101 • Replaced by 000103". A linked
// record that is missing or has no number reads "a cheque without number"; with no links there is
// no text.
std::optional<std::string> AppState::recordLinks(const ChequeRecord& record) const {
  const auto numberOf = [this](const std::string& id) {
    const ChequeRecord* other = findRecord(records_, id);
    const std::string_view number = other ? other->chequeNumber().value_or("") : "";
    return number.empty() ? std::string("a cheque without number") : std::string(number);
  };
  std::string links;
  if (const std::optional<std::string> replaces = record.memberText(ChequeRecord::kReplaces)) {
    links = "Replaces " + numberOf(*replaces);
  }
  if (const std::optional<std::string> by = record.memberText(ChequeRecord::kReplacedBy)) {
    links += (links.empty() ? "Replaced by " : " \u2022 Replaced by ") + numberOf(*by);
  }
  if (links.empty()) return std::nullopt;
  return links;
}

// Copies a spoiled, not yet replaced record onto a new Saved record, cross-links the two and opens
// the copy for printing. Until the register is loaded, waitForRecords queues a rerun and this call
// ends.
void AppState::onPrintOnNextLeaf(std::string_view id) {
  // The id is copied into a string because the view may not outlive the deferred call.
  if (waitForRecords([this, id = std::string(id)] { onPrintOnNextLeaf(id); })) return;
  const ChequeRecord* spoiled = findRecord(records_, id);
  if (!spoiled || spoiled->status() != RecordStatus::Spoiled ||
      spoiled->memberText(ChequeRecord::kReplacedBy)) {
    return;
  }
  ChequeData cheque = chequeFromRecord(*spoiled);
  // Without an id the copy is recorded as a new cheque, not as the spoiled one.
  cheque.id.reset();
  if (!isRecordable(cheque)) return;

  const std::string templateId(spoiled->bankId());
  std::optional<std::string> leaf = nextLeaf(books_, records_, templateId);
  // Takes the next book leaf of the spoiled record's template. With none, it takes the number
  // after the spoiled leaf, which is empty when that number is not all digits.
  cheque.chequeNumber = leaf ? std::move(*leaf) : numberAfter(spoiled->chequeNumber().value_or(""));
  // On the spoiled leaf's own template, whichever is active now.
  const ChequeTemplate leafTemplate =
      findTemplate(templates_, templateId).value_or(activeTemplate());

  const uint64_t firstWrite = nextWrite_;
  std::optional<Recording> recording =
      recordCheque(std::move(records_), cheque, leafTemplate, RecordStatus::Saved, clock_());
  placeNewRecord(*recording);
  RecordList records = std::move(recording->records);
  ChequeRecord& reprint = records[recording->index];
  reprint = reprint.withMemberText(ChequeRecord::kReplaces, id);
  // Both rows, the copy with "replaces" and the spoiled record with "replaced by", go into one
  // change, so setRecords stores the two links together.
  RecordRowChange change;
  change.put.push_back(detail::recordRowOf(reprint));
  for (ChequeRecord& record : records) {
    if (record.hasId(id)) {
      record = record.withMemberText(ChequeRecord::kReplacedBy, recording->id);
      change.put.push_back(detail::recordRowOf(record));
    }
  }
  setRecords(std::move(records), std::move(change));

  const FormReplacement print{FormReplacement::Kind::PrintRecord, recording->id};
  // When askBeforeReplacingForm returns true, the copy is already stored. The function ends
  // without loading the copy, opening the dialog or showing the toast.
  if (askBeforeReplacingForm(print)) return;
  loadRecord(print.target);
  printDialogOpen_ = true;
  const std::string number = cheque.chequeNumber.value_or("");
  showSavedToast(number.empty() ? "Cheque copied for printing on the next leaf"
                                : "Cheque copied to leaf " + number + " for printing",
                 firstWrite);
}

}  // namespace ledrimo
