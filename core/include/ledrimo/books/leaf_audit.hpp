#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {

// What became of one leaf. A leaf is missing when no record used it but a
// later leaf of the book was used: it was skipped and must be found.
enum class LeafOutcome { Printed, Cleared, Spoiled, Cancelled, Unused, Missing };
std::string_view leafOutcomeText(LeafOutcome outcome);  // "printed", "missing", …

struct AuditedLeaf {
  std::string number;  // as printed on the leaf, "000101"
  LeafOutcome outcome = LeafOutcome::Unused;
  // The record that used the leaf (the first in the list, the newest, when
  // several did); empty for an unused or missing leaf.
  std::string recordId;
  std::string payee;
  std::string date;
};

// Every leaf of the book from first to last, in order. An unusable book has
// none.
std::vector<AuditedLeaf> auditLeaves(const ChequeBook& book, std::span<const ChequeRecord> records);

// The audit as CSV: the header "Leaf No,Outcome,Record ID,Payee,Date", then
// one line per leaf. A payee is always quoted (inner quotes doubled), as in
// the register's export; an id or date only when it holds a comma, a quote or
// a line break. Lines end with a line feed except the last.
std::string leafAuditCsv(std::span<const AuditedLeaf> leaves);

}  // namespace ledrimo
