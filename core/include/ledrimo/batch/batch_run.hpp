#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/result.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

// One row of a batch under review: a checked cheque, and whether the user
// left it out. Its id and template are not read: saving gives each row a new
// record on the active template.
struct BatchRow {
  ChequeData cheque;
  bool leftOut = false;
};

// "batch-{ms}", moved on to the next free millisecond when a record of the
// register belongs to a batch of that id already.
std::string freeBatchId(std::span<const ChequeRecord> records,
                        std::chrono::system_clock::time_point now);

// Why the batch cannot be saved, naming the first row at fault (rows counted
// from 1 as the review lists them, left-out ones included); nothing when it
// can. A batch without an included row, a row without payee or amount, a
// cheque number that another record of the template's books printed (as
// the form refuses it), and a number given twice in the batch are refused.
std::optional<std::string> batchSaveRefusal(std::span<const BatchRow> rows,
                                            std::span<const ChequeBook> books,
                                            std::span<const ChequeRecord> records,
                                            std::string_view templateId);

// The saved records of the included rows, in row order: status saved, new
// ids free in the register ("rec-{ms}", then the following milliseconds),
// createdAt now, the template's id and name, and the members batchId and
// batchRow (the row's index in `rows`). Positions are left at 0.
RecordList batchRecords(std::span<const BatchRow> rows, std::string_view batchId,
                        const ChequeTemplate& activeTemplate, std::span<const ChequeRecord> records,
                        std::chrono::system_clock::time_point now);

// The batch a record belongs to, and its row there; nothing for a record
// that is not a batch's row (the spoiled leaves of a batch carry its id but
// no row).
std::optional<std::string> batchIdOf(const ChequeRecord& record);
std::optional<int64_t> batchRowOf(const ChequeRecord& record);

// The indexes in `records` of the batch's rows, in row order.
std::vector<size_t> batchRowIndexes(std::span<const ChequeRecord> records,
                                    std::string_view batchId);

// Whether a row still waits for its leaf: it is saved. A row printed, or
// cancelled or spoiled by the user, is never offered again.
bool awaitsPrinting(const ChequeRecord& row);
// Whether the row's cheque went through the printer.
bool wasPrinted(const ChequeRecord& row);

// Why the batch cannot be removed: no record belongs to it, or one of them
// used its leaf (printed, cleared, spoiled). Nothing when it can.
std::optional<std::string> batchRemovalRefusal(std::span<const ChequeRecord> records,
                                               std::string_view batchId);

// A saved batch as the register holds it, for offering to print it or
// remove it.
struct BatchSummary {
  std::string batchId;
  std::string templateId;
  std::string createdAt;
  size_t total = 0;        // rows
  size_t printed = 0;      // rows printed
  size_t waiting = 0;      // rows still saved
  bool removable = false;  // no record of it used its leaf
};
// The batches with a row still waiting, newest first.
std::vector<BatchSummary> unfinishedBatches(std::span<const ChequeRecord> records);

// The leaf a row prints on, worked out when the row is next: its own number
// when it has one (refused when another record used that leaf) and no leaf
// of the row was spoiled yet, else the next unused leaf of the template's
// open book. A template without any
// cheque book numbers nothing (the row prints without a number, as the form
// does); one whose books have no unused leaf left refuses. The refusals name
// the row: its place `ordinal` among the batch's rows and its payee.
Result<std::optional<std::string>> batchRowLeaf(const ChequeRecord& row, size_t ordinal,
                                                std::span<const ChequeBook> books,
                                                std::span<const ChequeRecord> records,
                                                std::string_view templateId);

// How messages name a batch's row: "Row 7 (to Perera & Sons)", "Row 7"
// without a payee.
std::string batchRowName(size_t ordinal, std::string_view payee);

// "1 cheque", "30 cheques".
std::string chequesText(size_t count);

// "Insert leaf 7 of 30".
std::string insertLeafPrompt(size_t ordinal, size_t total);

// Where a batch's print run stands.
enum class BatchRunStep {
  Ready,     // waiting for the leaf to be inserted and printed
  Failed,    // the last print of this row failed; the row is still next
  Stopped,   // stopped by the user or by a row that cannot be printed
  Finished,  // no row waits any more
};
std::string_view batchRunStepText(BatchRunStep step);  // "ready", "failed", …

// A print run over a saved batch. Only `batchId`, `templateId` and the step
// are its own: the rest is worked out from the register whenever the run
// moves, so a run started again after a stop or a crash continues at the
// first row that still waits.
struct BatchRun {
  std::string batchId;
  std::string templateId;  // the batch's template; its books number the leaves
  BatchRunStep step = BatchRunStep::Ready;
  size_t total = 0;
  size_t printedCount = 0;
  // The row next in line (Ready, Failed, and a stop at a row): its record id,
  // its row index, its place among the rows (from 1), the leaf it prints on
  // (none without numbering) and the cheque as it prints.
  std::optional<std::string> rowId;
  std::optional<int64_t> row;
  size_t ordinal = 0;
  std::optional<std::string> leaf;
  std::optional<ChequeData> cheque;
  // The error of a failed print, or why the run stopped or finished.
  std::optional<std::string> message;
};

// Moves the run to its batch's first row still waiting, as the register and
// the books stand: Ready at that row and its leaf, Stopped at a row that has
// no leaf, Finished when no row waits. Counts are worked out again; the
// message is cleared unless the step gives one.
void placeBatchRun(BatchRun& run, std::span<const ChequeRecord> records,
                   std::span<const ChequeBook> books);

// A page of the file a plain browser prints a run from: the row, its place
// among the batch's rows (from 1), the leaf it prints on and the cheque.
struct BatchLeaf {
  std::string rowId;
  size_t ordinal = 0;
  std::optional<std::string> leaf;
  ChequeData cheque;
};

// Every row still waiting from the run's next one on, each on the leaf it
// gets when the rows before it are recorded as printed (books that fill up
// close and the next open one goes on), up to a row that has no leaf; that
// row's refusal comes with them.
struct BatchLeavesAhead {
  std::vector<BatchLeaf> leaves;
  std::optional<std::string> stopMessage;
};
BatchLeavesAhead batchLeavesAhead(const BatchRun& run, RecordList records, BookList books,
                                  const ChequeTemplate& onTemplate,
                                  std::chrono::system_clock::time_point now);

// What one file of these leaves holds, for the user to check against the
// printer: "30 cheques (rows 1 to 30 on leaves 000101 to 000130)", "1 cheque
// (row 4 on leaf 000104)"; only the rows when the leaves have no numbers.
std::string batchFileContents(std::span<const BatchLeaf> leaves);

}  // namespace ledrimo
