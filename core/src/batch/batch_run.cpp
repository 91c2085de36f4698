/*
 * Prepares batches of cheques and steps through printing them. batchSaveRefusal checks the
 * imported rows, batchRecords turns them into Saved register records tagged with a batch id and
 * row index, and later calls find those rows again by the tags. placeBatchRun moves a BatchRun to
 * the first row still waiting to be printed and picks its leaf through batchRowLeaf.
 * batchLeavesAhead repeats that on copies of the register and books to preview which leaf each
 * remaining row will get. The register and the books are passed in on each call, and these
 * functions keep no state of their own between calls.
 */
#include "ledrimo/batch/batch_run.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "ledrimo/text/unicode.hpp"

namespace ledrimo {
namespace {

// Milliseconds since the clock's epoch; this number seeds the batch and record ids below.
int64_t millisecondsOf(std::chrono::system_clock::time_point instant) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

}  // namespace

// The ordinal is 1-based: batchRowName(3, "Water Board") gives "Row 3 (to Water Board)", and an
// empty payee gives "Row 3".
std::string batchRowName(size_t ordinal, std::string_view payee) {
  std::string name = "Row " + std::to_string(ordinal);
  if (!payee.empty()) name += " (to " + std::string(payee) + ")";
  return name;
}

std::string chequesText(size_t count) {
  return std::to_string(count) + (count == 1 ? " cheque" : " cheques");
}

// Starts from "batch-<ms>" and steps the number up by one while any record already carries that
// batch id, so if batch-1000 is taken the result is batch-1001.
std::string freeBatchId(std::span<const ChequeRecord> records,
                        std::chrono::system_clock::time_point now) {
  std::set<std::string, std::less<>> taken;
  for (const ChequeRecord& record : records) {
    if (std::optional<std::string> id = batchIdOf(record)) taken.insert(std::move(*id));
  }
  int64_t ms = millisecondsOf(now);
  std::string id = "batch-" + std::to_string(ms);
  while (taken.contains(id)) id = "batch-" + std::to_string(++ms);
  return id;
}

// Returns the first problem in row order, or nullopt. Rows that are left out are ignored, but at
// least one row must be kept. Each kept row must be recordable, and a non-blank trimmed cheque
// number must be neither a leaf already used (leafUsedBy) nor repeated on another kept row. A
// blank number skips both of these checks.
std::optional<std::string> batchSaveRefusal(std::span<const BatchRow> rows,
                                            std::span<const ChequeBook> books,
                                            std::span<const ChequeRecord> records,
                                            std::string_view templateId) {
  if (std::none_of(rows.begin(), rows.end(), [](const BatchRow& row) { return !row.leftOut; })) {
    return "The batch has no rows to save.";
  }
  std::map<std::string, size_t, std::less<>> numbers;  // a number and the first row giving it
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].leftOut) continue;
    const ChequeData& cheque = rows[i].cheque;
    const std::string name = batchRowName(i + 1, cheque.payee);
    if (!isRecordable(cheque)) return "Row " + std::to_string(i + 1) + " has no payee or amount.";
    const std::string_view number =
        cheque.chequeNumber ? trimWhitespace(*cheque.chequeNumber) : std::string_view();
    if (number.empty()) continue;
    if (const ChequeRecord* usedBy = leafUsedBy(books, records, templateId, number)) {
      return name + ": " + leafUsedNotice(number, *usedBy);
    }
    // The emplace fails on a repeat, and first then holds the earlier row's 1-based ordinal; "101"
    // on rows 2 and 5 is reported on row 5 as also being on row 2. Numbers are compared after
    // trimming, so " 101" and "101" clash.
    const auto [first, added] = numbers.emplace(std::string(number), i + 1);
    if (!added) {
      return name + ": cheque number " + std::string(number) + " is also on row " +
             std::to_string(first->second) + ".";
    }
  }
  return std::nullopt;
}

// Only kept rows become records. Each is recorded on its own through recordCheque on an empty list
// with status Saved, then tagged with the batch id and its index i among all the rows, left-out
// rows included, so batch row numbers can have gaps.
RecordList batchRecords(std::span<const BatchRow> rows, std::string_view batchId,
                        const ChequeTemplate& activeTemplate, std::span<const ChequeRecord> records,
                        std::chrono::system_clock::time_point now) {
  std::unordered_set<std::string_view> taken;
  for (const ChequeRecord& record : records) {
    if (!record.id().empty()) taken.insert(record.id());
  }
  int64_t ms = millisecondsOf(now);
  RecordList saved;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].leftOut) continue;
    ChequeData cheque = rows[i].cheque;
    while (taken.contains("rec-" + std::to_string(ms))) ++ms;
    cheque.id = "rec-" + std::to_string(ms++);
    std::optional<Recording> recording =
        recordCheque(RecordList{}, cheque, activeTemplate, RecordStatus::Saved, now);
    if (!recording) continue;  // refused before saving; never reached
    saved.push_back(recording->records.front()
                        .withMember(ChequeRecord::kBatchId, std::string(batchId))
                        .withMember(ChequeRecord::kBatchRow, static_cast<int64_t>(i)));
  }
  return saved;
}

std::optional<std::string> batchIdOf(const ChequeRecord& record) {
  return record.memberText(ChequeRecord::kBatchId);
}

std::optional<int64_t> batchRowOf(const ChequeRecord& record) {
  const std::optional<Json> row = record.member(ChequeRecord::kBatchRow);
  if (!row || !row->is_number_integer()) return std::nullopt;
  return row->get<int64_t>();
}

// Returns the indexes of this batch's records that carry an integer row number, ordered by that
// number. The stable sort keeps register order for equal row numbers. Records whose batch id is
// not a string are skipped.
std::vector<size_t> batchRowIndexes(std::span<const ChequeRecord> records,
                                    std::string_view batchId) {
  std::vector<std::pair<int64_t, size_t>> rows;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::optional<Json> id = records[i].member(ChequeRecord::kBatchId);
    if (!id || !id->is_string() || id->get_ref<const std::string&>() != batchId) continue;
    if (const std::optional<int64_t> row = batchRowOf(records[i])) rows.emplace_back(*row, i);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> indexes;
  indexes.reserve(rows.size());
  for (const auto& entry : rows) indexes.push_back(entry.second);
  return indexes;
}

bool awaitsPrinting(const ChequeRecord& row) { return row.status() == RecordStatus::Saved; }

// Cleared and cancelled leaves count as printed when the batch's progress is reported.
bool wasPrinted(const ChequeRecord& row) {
  const LeafUse use = leafUse(row);
  return use == LeafUse::Printed || use == LeafUse::Cleared || use == LeafUse::Cancelled;
}

// Returns nullopt when the batch exists and none of its records uses a leaf according to usesLeaf.
// Otherwise the message counts the records that do; with 2 it reads "2 of its cheques were printed
// or spoiled already."
std::optional<std::string> batchRemovalRefusal(std::span<const ChequeRecord> records,
                                               std::string_view batchId) {
  bool found = false;
  size_t used = 0;
  for (const ChequeRecord& record : records) {
    const std::optional<std::string> id = batchIdOf(record);
    if (!id || *id != batchId) continue;
    found = true;
    if (usesLeaf(leafUse(record))) ++used;
  }
  if (!found) return "This batch is not in the register.";
  if (used == 0) return std::nullopt;
  return "The batch cannot be removed: " + std::to_string(used) + " of its cheques " +
         (used == 1 ? "was" : "were") + " printed or spoiled already.";
}

// Groups records by batch id in order of first appearance. A batch stops being removable once any
// of its records uses a leaf, even one without a row number. total, printed and waiting count only
// records that have a row number, and the template id and creation date come from the first such
// record. Batches with nothing waiting are dropped at the end.
std::vector<BatchSummary> unfinishedBatches(std::span<const ChequeRecord> records) {
  std::vector<BatchSummary> batches;
  std::map<std::string, size_t, std::less<>> byId;
  for (const ChequeRecord& record : records) {
    const std::optional<std::string> id = batchIdOf(record);
    if (!id) continue;
    auto found = byId.find(*id);
    if (found == byId.end()) {
      found = byId.emplace(*id, batches.size()).first;
      BatchSummary batch;
      batch.batchId = *id;
      batch.removable = true;
      batches.push_back(std::move(batch));
    }
    BatchSummary& batch = batches[found->second];
    if (usesLeaf(leafUse(record))) batch.removable = false;
    if (!batchRowOf(record)) continue;
    // total++ == 0 is true only for the first counted row of the batch.
    if (batch.total++ == 0) {
      batch.templateId = std::string(record.bankId());
      batch.createdAt = std::string(record.createdAt().value_or(""));
    }
    if (wasPrinted(record)) ++batch.printed;
    if (awaitsPrinting(record)) ++batch.waiting;
  }
  std::erase_if(batches, [](const BatchSummary& batch) { return batch.waiting == 0; });
  return batches;
}

// The row's own trimmed number is used when it is set and the row replaces no spoiled leaf; if
// that leaf is already used, an error is returned. Otherwise nextLeaf supplies one. When no leaf
// is found and no usable book of the template exists, an empty optional means the row prints
// without a number. If such a book exists but has no leaf left, an error is returned.
Result<std::optional<std::string>> batchRowLeaf(const ChequeRecord& row, size_t ordinal,
                                                std::span<const ChequeBook> books,
                                                std::span<const ChequeRecord> records,
                                                std::string_view templateId) {
  const std::string name = batchRowName(ordinal, row.payee());
  const std::optional<std::string_view> own = row.chequeNumber();
  const std::string_view number = trimWhitespace(own.value_or(""));
  // Once its own leaf was spoiled, the row goes on like one without a number.
  if (!number.empty() && !row.memberText(ChequeRecord::kReplaces)) {
    if (const ChequeRecord* usedBy = leafUsedBy(books, records, templateId, number, row.id())) {
      return Error{name + " cannot be printed: " + leafUsedNotice(number, *usedBy)};
    }
    // The check above used the trimmed number, but the stored text is what is returned as the
    // leaf.
    return std::optional<std::string>(std::string(*own));
  }
  if (std::optional<std::string> leaf = nextLeaf(books, records, templateId, row.id())) {
    return std::optional<std::string>(std::move(*leaf));
  }
  // Only usable books of this template decide whether the cheques are numbered from a book.
  const bool numbered = std::any_of(books.begin(), books.end(), [templateId](const ChequeBook& b) {
    return b.usable() && b.templateId == templateId;
  });
  if (!numbered) return std::optional<std::string>();
  return Error{name +
               " has no leaf: no open cheque book of this template has an unused leaf left. "
               "Add the next cheque book, then start the batch again."};
}

// insertLeafPrompt(2, 5) gives "Insert leaf 2 of 5".
std::string insertLeafPrompt(size_t ordinal, size_t total) {
  return "Insert leaf " + std::to_string(ordinal) + " of " + std::to_string(total);
}

// Rebuilds the run from the register on every call. It sets the totals, clears the per-row fields,
// then takes the first row in batch order that awaits printing. The ordinal counts already printed
// rows too, so with rows 1 and 2 printed the next row gets ordinal 3. A leaf error leaves the run
// Stopped with that message. Otherwise the run is Ready, with the cheque taken from the record and
// its number replaced by the chosen leaf.
void placeBatchRun(BatchRun& run, std::span<const ChequeRecord> records,
                   std::span<const ChequeBook> books) {
  const std::vector<size_t> rows = batchRowIndexes(records, run.batchId);
  run.total = rows.size();
  run.printedCount = static_cast<size_t>(std::count_if(
      rows.begin(), rows.end(), [records](size_t index) { return wasPrinted(records[index]); }));
  run.rowId.reset();
  run.row.reset();
  run.ordinal = 0;
  run.leaf.reset();
  run.cheque.reset();
  run.message.reset();
  const auto next = std::find_if(
      rows.begin(), rows.end(), [records](size_t index) { return awaitsPrinting(records[index]); });
  if (next == rows.end()) {
    run.step = BatchRunStep::Finished;
    // For 5 rows with 5 printed this reads "Batch finished: 5 of 5 cheques printed."
    run.message = rows.empty() ? "This batch is not in the register."
                               : "Batch finished: " + std::to_string(run.printedCount) + " of " +
                                     chequesText(run.total) + " printed.";
    return;
  }
  const ChequeRecord& row = records[*next];
  run.rowId = std::string(row.id());
  run.row = batchRowOf(row);
  run.ordinal = static_cast<size_t>(next - rows.begin()) + 1;
  Result<std::optional<std::string>> leaf =
      batchRowLeaf(row, run.ordinal, books, records, run.templateId);
  if (!leaf.ok()) {
    run.step = BatchRunStep::Stopped;
    run.message = leaf.error();
    return;
  }
  run.leaf = std::move(leaf).value();
  ChequeData cheque = chequeFromRecord(row);
  if (run.leaf) cheque.chequeNumber = *run.leaf;
  run.cheque = std::move(cheque);
  run.step = BatchRunStep::Ready;
}

// records and books arrive by value and serve as working copies, so the caller's register and
// books stay as they were.
BatchLeavesAhead batchLeavesAhead(const BatchRun& run, RecordList records, BookList books,
                                  const ChequeTemplate& onTemplate,
                                  std::chrono::system_clock::time_point now) {
  BatchLeavesAhead ahead;
  BatchRun next = run;
  placeBatchRun(next, records, books);
  // Each row is recorded on a copy of the register as a printed leaf would
  // be, so the next row's leaf is the one it will really get.
  while (next.step == BatchRunStep::Ready && isRecordable(*next.cheque)) {
    // The preview stops when the run finishes, when it stops on a leaf problem, or when a row
    // cannot be recorded.
    ahead.leaves.push_back(BatchLeaf{*next.rowId, next.ordinal, next.leaf, *next.cheque});
    std::optional<Recording> recorded =
        recordCheque(std::move(records), *next.cheque, onTemplate, RecordStatus::Printed, now);
    records = std::move(recorded->records);
    // Books whose leaves are now used up are closed on the copy, so the next row's leaf comes from
    // the following book; when closeFinishedBooks gives no list, the copy is kept as it is.
    if (std::optional<BookList> closed = closeFinishedBooks(books, records)) {
      books = std::move(*closed);
    }
    placeBatchRun(next, records, books);
  }
  // Only a Stopped run passes on its reason; a Finished run leaves stopMessage empty.
  if (next.step == BatchRunStep::Stopped) ahead.stopMessage = next.message;
  return ahead;
}

std::string_view batchRunStepText(BatchRunStep step) {
  switch (step) {
    case BatchRunStep::Ready: return "ready";
    case BatchRunStep::Failed: return "failed";
    case BatchRunStep::Stopped: return "stopped";
    case BatchRunStep::Finished: return "finished";
  }
  // Reached only for a value the switch does not list, which then reads as "ready".
  return "ready";
}

// Three leaves on rows 2 to 4 with leaves 101 to 103 give "3 cheques (rows 2 to 4 on leaves 101 to
// 103)". The leaves part appears only when both the first and last entries have a leaf, and an
// empty list gives "0 cheques".
std::string batchFileContents(std::span<const BatchLeaf> leaves) {
  if (leaves.empty()) return chequesText(0);
  const BatchLeaf& first = leaves.front();
  const BatchLeaf& last = leaves.back();
  const bool one = leaves.size() == 1;
  std::string text = chequesText(leaves.size()) + " (";
  text += one ? "row " + std::to_string(first.ordinal)
              : "rows " + std::to_string(first.ordinal) + " to " + std::to_string(last.ordinal);
  if (first.leaf && last.leaf) {
    text += one ? " on leaf " + *first.leaf : " on leaves " + *first.leaf + " to " + *last.leaf;
  }
  return text + ")";
}

}  // namespace ledrimo
