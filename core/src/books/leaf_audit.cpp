/*
 * Builds a per-leaf audit of a cheque book and writes it out as CSV. auditLeaves makes one row for
 * each leaf in the book and fills a row from the first record that uses that leaf. It then walks
 * back from the end and marks every unused leaf that comes before a used one as missing.
 * leafAuditCsv takes those rows and turns them into text, one line per leaf under a fixed header.
 */
#include "ledrimo/books/leaf_audit.hpp"

#include "../register/detail/csv_fields.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kHeader = "Leaf No,Outcome,Record ID,Payee,Date";

// None and Saved give Unused, so records with those uses are never shown as having used a leaf.
LeafOutcome outcomeOf(LeafUse use) {
  switch (use) {
    case LeafUse::Printed: return LeafOutcome::Printed;
    case LeafUse::Cleared: return LeafOutcome::Cleared;
    case LeafUse::Spoiled: return LeafOutcome::Spoiled;
    case LeafUse::Cancelled: return LeafOutcome::Cancelled;
    case LeafUse::None:
    case LeafUse::Saved: break;
  }
  return LeafOutcome::Unused;
}

}  // namespace

std::string_view leafOutcomeText(LeafOutcome outcome) {
  switch (outcome) {
    case LeafOutcome::Printed: return "printed";
    case LeafOutcome::Cleared: return "cleared";
    case LeafOutcome::Spoiled: return "spoiled";
    case LeafOutcome::Cancelled: return "cancelled";
    case LeafOutcome::Unused: return "unused";
    case LeafOutcome::Missing: return "missing";
  }
  return "unused";
}

std::vector<AuditedLeaf> auditLeaves(const ChequeBook& book,
                                     std::span<const ChequeRecord> records) {
  // Each row is numbered with the book's own text for that leaf and starts with AuditedLeaf's
  // default outcome, which the checks below treat as Unused.
  std::vector<AuditedLeaf> leaves(static_cast<size_t>(book.leafCount()));
  for (size_t i = 0; i < leaves.size(); ++i) leaves[i].number = book.leafText(i);
  for (const ChequeRecord& record : records) {
    const LeafUse use = leafUse(record);
    if (!usesLeaf(use)) continue;
    const std::optional<uint64_t> index = leafIndexOf(book, record);
    // A record whose leaf cannot be placed in this book is left out of the audit.
    if (!index) continue;
    AuditedLeaf& leaf = leaves[static_cast<size_t>(*index)];
    // The first record that claims a leaf keeps it and later claims are dropped, so the order of
    // the records decides which one is shown.
    if (leaf.outcome != LeafOutcome::Unused) continue;
    leaf.outcome = outcomeOf(use);
    leaf.recordId = std::string(record.id());
    leaf.payee = std::string(record.payee());
    leaf.date = std::string(record.date());
  }
  // Unused leaves before the last used one were skipped.
  bool laterUsed = false;
  // Walking from the end, outcomes [Printed, Unused, Cleared, Unused] become [Printed, Missing,
  // Cleared, Unused]: only the trailing unused leaves stay unused.
  for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) {
    if (leaf->outcome != LeafOutcome::Unused) {
      laterUsed = true;
    } else if (laterUsed) {
      leaf->outcome = LeafOutcome::Missing;
    }
  }
  return leaves;
}

std::string leafAuditCsv(std::span<const AuditedLeaf> leaves) {
  std::string text(kHeader);
  for (const AuditedLeaf& leaf : leaves) {
    text += '\n';
    text += leaf.number;
    text += ',';
    text += leafOutcomeText(leaf.outcome);
    text += ',';
    detail::appendCsvField(text, leaf.recordId);
    text += ',';
    // Payees are always quoted, as in the register's export.
    if (!leaf.payee.empty()) detail::appendQuotedCsv(text, leaf.payee);
    text += ',';
    detail::appendCsvField(text, leaf.date);
  }
  return text;
}

}  // namespace ledrimo
