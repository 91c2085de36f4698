// The application state's batches: saving a reviewed batch into the
// register, removing it again, and printing it leaf by leaf.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "ledrimo/batch/batch_run.hpp"
#include "ledrimo/batch/column_mapping.hpp"
#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/state/app_state.hpp"
#include "record_row_of.hpp"

namespace ledrimo {
namespace {

constexpr std::string_view kRegisterLoading =
    "The register is still loading. Try again in a moment.";
constexpr std::string_view kPrintFailed = "Printing failed. Please check printer connection.";

Json optionalJson(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// True only for a run at a row, with a cheque, that is Ready or Failed; every leaf action checks
// this, so a stopped or finished run ignores them.
bool runWaitsForLeaf(const std::optional<BatchRun>& run) {
  return run && run->rowId && run->cheque &&
         (run->step == BatchRunStep::Ready || run->step == BatchRunStep::Failed);
}

}  // namespace

Result<std::string> AppState::onSaveBatch(std::span<const BatchRow> rows) {
  // Returns an error instead of queuing, since the caller needs the batch id back.
  if (!recordsComplete_) return Error{std::string(kRegisterLoading)};
  const ChequeTemplate onTemplate = activeTemplate();
  const std::string templateId = templateText(onTemplate, "id");
  std::vector<BatchRow> filled(rows.begin(), rows.end());
  for (BatchRow& row : filled) {
    // Rows not left out that have an amount but no words get words on the current numbering scale,
    // before the refusal check sees them.
    if (!row.leftOut && row.cheque.amountInWords.empty() && row.cheque.amount) {
      row.cheque.amountInWords = amountToWords(row.cheque.amount, numberingScaleOf(calibration_));
    }
  }
  if (std::optional<std::string> refused = batchSaveRefusal(filled, books_, records_, templateId)) {
    return Error{std::move(*refused)};
  }

  const uint64_t firstWrite = nextWrite_;
  const auto now = clock_();
  std::string batchId = freeBatchId(records_, now);
  RecordList added = batchRecords(filled, batchId, onTemplate, records_, now);
  // Before every stored row, also those this window could not read, in row order.
  int64_t before = records_.empty() ? 1 : records_.front().position;
  if (positions_) before = std::min(before, positions_->first);
  RecordRowChange change;
  change.put.reserve(added.size());
  const auto count = static_cast<int64_t>(added.size());
  for (int64_t i = 0; i < count; ++i) {
    ChequeRecord& record = added[static_cast<size_t>(i)];
    record.position = before - count + i;
    notePosition(record.position);
    change.put.push_back(detail::recordRowOf(record));
  }
  const size_t saved = added.size();
  // The batch comes first in the list and the existing records follow, matching the new positions.
  RecordList records = std::move(added);
  records.reserve(saved + records_.size());
  std::move(records_.begin(), records_.end(), std::back_inserter(records));
  setRecords(std::move(records), std::move(change));

  // Payees are gathered in a copy and written once, only when at least one was added.
  PayeeList payees = savedPayees_;
  bool payeesChanged = false;
  for (const BatchRow& row : filled) {
    if (row.leftOut) continue;
    if (std::optional<PayeeList> updated = rememberPayee(payees, row.cheque.payee)) {
      payees = std::move(*updated);
      payeesChanged = true;
    }
  }
  if (payeesChanged) setSavedPayees(std::move(payees));
  offerNextLeaf();
  showSavedToast("Batch of " + chequesText(saved) + " saved to Register", firstWrite);
  return batchId;
}

// Removes every record of the batch, clears the form's id if it pointed at one, and ends a run on
// that batch; refused while loading or when batchRemovalRefusal objects.
Status AppState::onRemoveBatch(std::string_view batchId) {
  if (!recordsComplete_) return Error{std::string(kRegisterLoading)};
  if (std::optional<std::string> refused = batchRemovalRefusal(records_, batchId)) {
    return Error{std::move(*refused)};
  }
  const uint64_t firstWrite = nextWrite_;
  RecordRowChange change;
  RecordList kept;
  kept.reserve(records_.size());
  for (ChequeRecord& record : records_) {
    const std::optional<std::string> id = batchIdOf(record);
    if (!id || *id != batchId) {
      kept.push_back(std::move(record));
      continue;
    }
    change.removed.push_back(record.position);
    // The form's next save then adds a new record instead of writing to a removed one.
    if (currentCheque_.id && record.hasId(*currentCheque_.id)) currentCheque_.id.reset();
  }
  const size_t removed = change.removed.size();
  setRecords(std::move(kept), std::move(change));
  if (batchRun_ && batchRun_->batchId == batchId) batchRun_.reset();
  offerNextLeaf();
  showSavedToast("Batch of " + chequesText(removed) + " removed from register", firstWrite);
  return Ok{};
}

void AppState::onStartBatchRun(std::string_view batchId) {
  if (waitForRecords([this, id = std::string(batchId)] { onStartBatchRun(id); })) return;
  const std::vector<size_t> rows = batchRowIndexes(records_, batchId);
  if (rows.empty()) {
    showToast("This batch is not in the register.");
    return;
  }
  BatchRun run;
  run.batchId = std::string(batchId);
  // The template is taken from the batch's first row.
  run.templateId = std::string(records_[rows.front()].bankId());
  // The leaves come from the batch's template, so it is the one the printer gets.
  if (findTemplate(templates_, run.templateId) &&
      templateText(activeTemplate(), "id") != run.templateId) {
    // Switched only when that template still exists and is not already active.
    onSelectTemplate(run.templateId);
  }
  batchRun_ = std::move(run);
  moveBatchRunOn();
}

// The template the run's leaves are recorded on: the batch's own, or the
// active one when the batch's template was deleted meanwhile.
ChequeTemplate AppState::runTemplate() const {
  return findTemplate(templates_, batchRun_->templateId).value_or(activeTemplate());
}

// The form's offered leaf moves on with the run, so that it never offers the
// leaf the run waits to print.
void AppState::moveBatchRunOn() {
  if (batchRun_) placeBatchRun(*batchRun_, records_, books_);
  offerNextLeaf();
}

void AppState::onBatchLeafPrinted() {
  // Queued while loading, like every leaf action that reads the register.
  if (waitForRecords([this] { onBatchLeafPrinted(); })) return;
  if (!runWaitsForLeaf(batchRun_)) return;
  BatchRun& run = *batchRun_;
  const ChequeRecord* row = findRecord(records_, *run.rowId);
  // A row is recorded as printed once: one printed meanwhile is passed by.
  if (!row || !awaitsPrinting(*row) || !isRecordable(*run.cheque)) {
    moveBatchRunOn();
    return;
  }
  const ChequeTemplate onTemplate = runTemplate();
  std::optional<Recording> recording =
      recordCheque(std::move(records_), *run.cheque, onTemplate, RecordStatus::Printed, clock_());
  RecordRowChange change;
  change.put.push_back(detail::recordRowOf(recording->records[recording->index]));
  setRecords(std::move(recording->records), std::move(change));
  closeFinishedChequeBooks();
  moveBatchRunOn();
}

void AppState::onBatchLeavesPrinted(std::span<const BatchLeaf> leaves) {
  // The leaves are copied into the closure, since the span may not outlive a queued call.
  if (waitForRecords([this, kept = std::vector<BatchLeaf>(leaves.begin(), leaves.end())] {
        onBatchLeavesPrinted(kept);
      })) {
    return;
  }
  for (const BatchLeaf& leaf : leaves) {
    if (!runWaitsForLeaf(batchRun_)) return;
    BatchRun& run = *batchRun_;
    // Each leaf must match the run's current row and leaf; a match records it and moves the run
    // on, so the next leaf is checked against the next row.
    if (run.rowId != leaf.rowId || run.leaf != leaf.leaf) {
      // The register changed since the file was made: this page may be on
      // another leaf than the one the row would be recorded on.
      run.step = BatchRunStep::Stopped;
      run.message = "Row " + std::to_string(run.ordinal) +
                    " was not recorded: the batch changed after its file was made. Print it "
                    "again from here.";
      return;
    }
    onBatchLeafPrinted();
  }
}

BatchLeavesAhead AppState::batchLeavesAhead() const {
  // Nothing is ahead unless the run waits for a leaf.
  if (!runWaitsForLeaf(batchRun_)) return {};
  const ChequeTemplate onTemplate = runTemplate();
  return ledrimo::batchLeavesAhead(*batchRun_, records_, books_, onTemplate, clock_());
}

void AppState::onBatchLeafFailed(std::string_view errorText) {
  if (!runWaitsForLeaf(batchRun_)) return;
  batchRun_->step = BatchRunStep::Failed;
  // An empty error text falls back to the printer message.
  batchRun_->message = errorText.empty() ? std::string(kPrintFailed) : std::string(errorText);
}

void AppState::onBatchSpoilAndRetry(std::string_view reason) {
  if (waitForRecords([this, reason = std::string(reason)] { onBatchSpoilAndRetry(reason); }))
    return;
  if (!runWaitsForLeaf(batchRun_)) return;
  BatchRun& run = *batchRun_;
  const ChequeRecord* row = findRecord(records_, *run.rowId);
  // A copy of the run's cheque without an id, passed to recordCheque as the spoiled leaf.
  ChequeData leafCheque = *run.cheque;
  leafCheque.id.reset();
  if (!row || !awaitsPrinting(*row) || !isRecordable(leafCheque)) {
    moveBatchRunOn();
    return;
  }
  const std::string rowId = *run.rowId;
  // A leaf spoiled before on this row: the chain runs through the new one.
  const std::optional<std::string> earlier = row->memberText(ChequeRecord::kReplaces);
  const ChequeTemplate onTemplate = runTemplate();

  const uint64_t firstWrite = nextWrite_;
  std::optional<Recording> recording =
      recordCheque(std::move(records_), leafCheque, onTemplate, RecordStatus::Spoiled, clock_());
  placeNewRecord(*recording);
  RecordList records = std::move(recording->records);
  ChequeRecord& spoiled = records[recording->index];
  // The spoiled record keeps its reason, the row it gave way to and the batch id.
  spoiled = spoiled.withMemberText(ChequeRecord::kSpoiledReason, reason)
                .withMemberText(ChequeRecord::kReplacedBy, rowId)
                .withMember(ChequeRecord::kBatchId, run.batchId);
  if (earlier) spoiled = spoiled.withMemberText(ChequeRecord::kReplaces, *earlier);
  RecordRowChange change;
  change.put.push_back(detail::recordRowOf(spoiled));
  // The chain becomes earlier → new spoiled leaf → row: the row now replaces the new record, and
  // the earlier leaf is replaced by it; each touched record's row is written.
  for (ChequeRecord& record : records) {
    if (record.hasId(rowId)) {
      record = record.withMemberText(ChequeRecord::kReplaces, recording->id);
    } else if (earlier && record.hasId(*earlier)) {
      record = record.withMemberText(ChequeRecord::kReplacedBy, recording->id);
    } else {
      continue;
    }
    change.put.push_back(detail::recordRowOf(record));
  }
  setRecords(std::move(records), std::move(change));
  closeFinishedChequeBooks();
  moveBatchRunOn();
  const std::string number = leafCheque.chequeNumber.value_or("");
  // The note is set only when moving on left the run Ready for its next leaf.
  if (batchRun_->step == BatchRunStep::Ready) {
    batchRun_->message = number.empty() ? "The leaf was recorded as spoiled."
                                        : "Leaf " + number + " was recorded as spoiled.";
  }
  showSavedToast(
      number.empty() ? "Spoiled leaf recorded" : "Leaf " + number + " recorded as spoiled",
      firstWrite);
}

void AppState::onStopBatchRun() {
  if (!runWaitsForLeaf(batchRun_)) return;
  BatchRun& run = *batchRun_;
  run.step = BatchRunStep::Stopped;
  // The form is offered its next leaf again once the run no longer waits.
  offerNextLeaf();
  run.message = "Batch stopped: " + std::to_string(run.printedCount) + " of " +
                chequesText(run.total) + " printed. Starting it again continues with row " +
                std::to_string(run.ordinal) + ".";
}

void AppState::onCloseBatchRun() {
  batchRun_.reset();
  offerNextLeaf();
}

Result<PaymentListReview> AppState::reviewPaymentList(std::string_view bytes,
                                                      const std::optional<ColumnMapping>& mapping,
                                                      std::span<const CsvRow> edits) const {
  Result<CsvTable> table = readCsvTable(bytes);
  if (!table) return Error{table.error()};
  PaymentListReview review;
  PaymentImport& imported = review.import;
  imported.table = std::move(table).value();
  // Each edit replaces the fields of every row with the same line number.
  for (const CsvRow& edit : edits) {
    for (CsvRow& row : imported.table.rows) {
      if (row.line == edit.line) row.fields = edit.fields;
    }
  }
  // Without a mapping from the caller, the remembered one is matched to the header; a problem
  // reading it is logged and reported in the review, and the review goes on.
  if (mapping) {
    imported.mapping = *mapping;
  } else {
    Loaded<std::optional<RememberedMapping>> kept = loadImportMapping(*store_);
    if (kept.problem) {
      if (log_) log_("Reading " + std::string(kImportMappingKey) + " failed: " + *kept.problem);
      review.keptMappingProblem = std::move(kept.problem);
    }
    imported.mapping = mappingForHeader(kept.value, imported.table.header.fields);
  }
  const PaymentRules rules{templateText(activeTemplate(), "id"), numberingScaleOf(calibration_),
                           today()};
  Result<std::vector<PaymentRow>> rows = checkPaymentRows(imported.table, imported.mapping, rules);
  // Rows that fail the mapping give a review carrying the problem, not an error.
  if (!rows) {
    review.mappingProblem = rows.error();
    return review;
  }
  imported.rows = std::move(rows).value();
  refuseUsedLeaves(imported.rows, books_, records_);
  return review;
}

Status AppState::onKeepImportMapping(const ColumnMapping& mapping,
                                     std::span<const std::string> header) {
  // The mapping is checked against the header's width before it is stored; a failed store is
  // logged and returned.
  if (std::optional<std::string> problem = columnMappingProblem(mapping, header.size())) {
    return Error{std::move(*problem)};
  }
  Status stored = storeImportMapping(*store_, mapping, header);
  if (!stored.ok() && log_)
    log_("Writing " + std::string(kImportMappingKey) + " failed: " + stored.error());
  return stored;
}

// {batchId, templateId, step, total, printedCount, rowId, rowIndex,
// rowNumber, leafNumber, prompt, cheque, message}; null without a run.
Json AppState::batchRunJson() const {
  if (!batchRun_) return nullptr;
  const BatchRun& run = *batchRun_;
  const bool atRow = run.rowId.has_value();
  return Json{
      {"batchId", run.batchId},
      {"templateId", run.templateId},
      {"step", batchRunStepText(run.step)},
      {"total", run.total},
      {"printedCount", run.printedCount},
      {"rowId", optionalJson(run.rowId)},
      {"rowIndex", run.row ? Json(*run.row) : Json(nullptr)},
      {"rowNumber", atRow ? Json(run.ordinal) : Json(nullptr)},
      {"leafNumber", optionalJson(run.leaf)},
      {"prompt",
       runWaitsForLeaf(batchRun_) ? Json(insertLeafPrompt(run.ordinal, run.total)) : Json(nullptr)},
      {"cheque", run.cheque ? chequeDataToJson(*run.cheque) : Json(nullptr)},
      {"message", optionalJson(run.message)},
  };
}

// [{batchId, templateId, createdAt, total, printedCount, waiting, removable}]
// of the batches with a row still waiting, newest first.
Json AppState::batchesJson() const {
  // Cached per records version, so the list is rebuilt only after the register changes.
  if (batchesJson_ && batchesJson_->first == recordsVersion_) return batchesJson_->second;
  Json list = Json::array();
  for (const BatchSummary& batch : unfinishedBatches(records_)) {
    list.push_back(Json{{"batchId", batch.batchId},
                        {"templateId", batch.templateId},
                        {"createdAt", batch.createdAt},
                        {"total", batch.total},
                        {"printedCount", batch.printed},
                        {"waiting", batch.waiting},
                        {"removable", batch.removable}});
  }
  batchesJson_ = std::make_pair(recordsVersion_, list);
  return list;
}

}  // namespace ledrimo
