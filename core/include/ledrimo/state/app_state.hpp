#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledrimo/batch/batch_run.hpp"
#include "ledrimo/batch/payment_rows.hpp"
#include "ledrimo/books/cheque_book.hpp"
#include "ledrimo/books/leaf_audit.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/cheque/saved_payees.hpp"
#include "ledrimo/clock.hpp"
#include "ledrimo/json.hpp"
#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/register/register_query.hpp"
#include "ledrimo/store/key_value_store.hpp"
#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/cheque_template.hpp"

namespace ledrimo {

// Where problems that only the console hears of go (unreadable stored text,
// failed writes).
using ConsoleLog = std::function<void(std::string_view message)>;

// The views that open over the main window.
enum class AppView { TemplateEditor, PrintDialog, Register, Calendar };

// A change that would replace the cheque in the form while it holds unsaved
// changes; it waits for the user's word.
struct FormReplacement {
  enum class Kind { LoadRecord, PrintRecord, NewChequeForDate };
  Kind kind = Kind::LoadRecord;
  std::string target;  // the record's id, or the new cheque's date
};

// A payment list under review: the import (no rows while the mapping cannot
// be used), why the mapping cannot be used, and why the kept mapping could
// not be read (it stays stored until a mapping is kept).
struct PaymentListReview {
  PaymentImport import;
  std::optional<std::string> mappingProblem;
  std::optional<std::string> keptMappingProblem;
};

// All working data of the program and the operations the views call. Each
// operation replaces what it changes and writes every changed persisted
// member to its key at once; a failed write is logged and the state in
// memory keeps the change.
class AppState {
 public:
  // Builds the state from the store, member by member; one unreadable key
  // never disturbs the others. Nothing is written yet.
  static AppState load(KeyValueStore& store, Clock clock = systemClock(), ConsoleLog log = {});

  // Writes templates, active id and calibration once, after the first
  // redraw, so corrections made while loading are stored at once. (The
  // register is stored a record a row and needs no correcting.)
  void writeBackAfterStart();

  // The register's rows, when the store reads them after the first draw:
  // pages in order ("[[position, record], …]"), then the end. Until then the
  // badge counts come from the store, and the operations on the register
  // (saving, printing, loading, deleting, changing a status) wait and run,
  // in order, once the rows are in.
  void addRecordRows(std::string_view rowsText);
  // Rows the store could not hand over (their text is not JSON): they stay
  // stored, and new records are placed before them all the same.
  void setAsideRecordRows(std::span<const int64_t> positions);
  void finishRecordRows();
  bool recordsLoading() const { return !recordsComplete_; }

  // Members.
  const TemplateList& templates() const { return templates_; }
  const std::string& activeTemplateId() const { return activeTemplateId_; }
  const CalibrationSettings& calibration() const { return calibration_; }
  const ChequeData& currentCheque() const { return currentCheque_; }
  const PayeeList& savedPayees() const { return savedPayees_; }
  const RecordList& records() const { return records_; }
  bool isManualWords() const { return isManualWords_; }
  bool isOpen(AppView view) const;
  const std::optional<std::string>& toastMessage() const { return toastMessage_; }
  const std::optional<ChequeTemplate>& templatePendingDelete() const {
    return templatePendingDelete_;
  }
  const std::optional<std::string>& cannotDeleteMessage() const { return cannotDeleteMessage_; }
  const std::optional<FormReplacement>& pendingFormReplacement() const {
    return pendingFormReplacement_;
  }

  // The register's query index over the current records, built at the first
  // query after each change and kept until the next one.
  const RegisterIndex& registerIndex() const;
  // Goes up at every change of the records, so a view knows when to ask again.
  uint64_t recordsVersion() const { return recordsVersion_; }

  // Derived values, worked out anew at each call.
  ChequeTemplate activeTemplate() const;
  std::string today() const;
  size_t dueCount() const;
  // The due alert's line on printed cheques gone stale; nothing when none are.
  std::optional<std::string> staleNotice() const;
  // A reprinted leaf's links as its row shows them ("Replaces 000101",
  // "Replaced by 000102"); nothing for a record without links.
  std::optional<std::string> recordLinks(const ChequeRecord& record) const;
  size_t totalSavedCount() const { return records_.size(); }
  bool canPrint() const;
  // The last template stays: deleting it is refused.
  bool canDeleteTemplate() const;
  PreviewFlags preview() const;
  // Whether the form differs from the cheque last loaded, saved, printed or
  // started there (crossing, date, number, payee, amount, and the words while
  // typed by hand). Changing the template is not a change of the form.
  bool hasUnsavedChanges() const;

  // Opening and closing views.
  void onOpenSettings();
  void onPrintClick();
  void onOpenRecords();
  void onOpenCalendar();      // from the toolbar
  void onSwitchToCalendar();  // from the records browser
  void onOpenRegister();      // from the calendar
  void onClose(AppView view);

  // The cheque. While the words are automatic (not typed by hand) they follow
  // the amount: a change of the amount (by the form, by loading a record), of
  // the numbering style or back to automatic writes the amount's words, and an
  // amount emptied by the form empties them.
  void onChange(ChequeData cheque);
  void setIsManualWords(bool manual);
  void onToggleSkipYear(bool skip);
  void onSaveCheque();
  void onResetForm();
  void onDeleteSavedPayee(std::string_view name);
  void onPrinted();

  // Templates.
  void onSelectTemplate(std::string_view id);
  void onSaveTemplate(const ChequeTemplate& updated);
  void onCreateTemplate(std::string_view name, std::string_view bankName, std::string_view bgImage);
  void onDeleteTemplate(std::string_view id);
  void confirmDeleteTemplate();
  void cancelDeleteTemplate();
  void dismissCannotDelete();
  void onResetTemplate();
  void onChangeCalibration(CalibrationSettings calibration);

  // The register.
  void onSelectRecord(std::string_view id);
  void onDeleteRecord(std::string_view id);
  void onUpdateRecordStatus(std::string_view id, RecordStatus status);
  // Marks a jammed or misprinted leaf spoiled, keeping the reason on its record.
  void onSpoilRecord(std::string_view id, std::string_view reason);
  // "Print again on the next leaf": a new record with the spoiled one's
  // cheque on the next leaf (the template's open book, else the spoiled
  // number plus one), the two linked both ways, opened for printing. Only a
  // spoiled record not yet replaced.
  void onPrintOnNextLeaf(std::string_view id);
  void onDirectPrint(std::string_view id);
  // Starts a new cheque (no id) on the active template, dated `date`.
  void onCreateForDate(std::string_view date);
  // Loading a record (also to print it) or starting a new cheque over unsaved
  // changes only asks: the form changes once the user confirms.
  void confirmFormReplacement();
  void cancelFormReplacement();

  // The toast: the window's timer calls dismissToast 3200 ms after the text last changed.
  void showToast(std::string text);
  void dismissToast();

  // Saving. The desktop host's store accepts a write and confirms it later;
  // its answer comes back here, oldest write of the key first, with empty
  // error text when the text is on disk. A toast that says something was
  // saved waits for the writes of its operation and is dropped when one fails.
  void onWriteSettled(std::string_view key, std::string_view error);
  // Writes every key whose last write failed again, with its value in memory now.
  void onRetrySave();
  // True while some change is kept in memory only, because its write failed.
  bool hasUnsavedWrites() const { return !failedWrites_.empty(); }
  // The lasting notice shown while changes are unsaved, naming the reason.
  std::optional<std::string> unsavedNotice() const;

  // Everything the views draw from, except the register's list itself: the
  // members, the derived values and the preview placement, as one object.
  Json snapshot() const;

  // Cheque books (app_state_books.cpp). The entry form offers the next leaf
  // of the active template's open book whenever a new cheque starts.
  const BookList& chequeBooks() const { return books_; }
  // Adds a book for the active template (the entry's templateId is ignored);
  // the reason when it is refused.
  Status onAddChequeBook(NewBook entry);
  void onSetChequeBookClosed(std::string_view id, bool closed);
  // The notice refusing the form's cheque number, when another record of
  // the active template's books used that leaf already.
  std::optional<std::string> usedLeafNotice() const;
  // Every leaf of the book with what became of it; none for an unknown id.
  std::vector<AuditedLeaf> leafAudit(std::string_view bookId) const;

  // Batches (app_state_batch.cpp). Saving stores every included row as a
  // saved record of the active template, all in one write; the batch's id,
  // or why it was refused. Removing takes exactly those records out again,
  // in one write, while none of them used its leaf.
  Result<std::string> onSaveBatch(std::span<const BatchRow> rows);
  Status onRemoveBatch(std::string_view batchId);
  // The print run: it starts at the batch's first row still waiting, each
  // print is recorded at once, and a spoiled leaf is recorded as such while
  // its row takes the next leaf.
  const std::optional<BatchRun>& batchRun() const { return batchRun_; }
  void onStartBatchRun(std::string_view batchId);
  void onBatchLeafPrinted();
  // The rows of a file printed from a plain browser, in its page order: each
  // is recorded as printed while it is the run's next row on the same leaf;
  // the first that is not stops the run there, naming the row.
  void onBatchLeavesPrinted(std::span<const BatchLeaf> leaves);
  // The run's rows from its next one on, on the leaves they will get.
  BatchLeavesAhead batchLeavesAhead() const;
  void onBatchLeafFailed(std::string_view errorText);
  void onBatchSpoilAndRetry(std::string_view reason);
  void onStopBatchRun();
  void onCloseBatchRun();
  // A payment list read for review, nothing stored: the chosen mapping, or
  // without one the kept mapping fitted to the file's header (else the
  // guess); `edits` replace the cells of the rows starting on their lines.
  // Rows are checked against the active template's books and the register.
  // Refused when the file cannot be read.
  Result<PaymentListReview> reviewPaymentList(std::string_view bytes,
                                              const std::optional<ColumnMapping>& mapping,
                                              std::span<const CsvRow> edits) const;
  // Keeps the mapping the user confirmed for the next import.
  Status onKeepImportMapping(const ColumnMapping& mapping, std::span<const std::string> header);

 private:
  AppState(KeyValueStore& store, Clock clock, ConsoleLog log)
      : store_(&store), clock_(std::move(clock)), log_(std::move(log)) {}

  void setTemplates(TemplateList templates);
  void setActiveTemplateId(std::string id);
  void setCalibration(CalibrationSettings calibration);
  // Takes the changed list and writes the rows the operation changed.
  void setRecords(RecordList records, RecordRowChange change);
  // Takes the changed list and writes the row of the record with this id.
  void setRecordsChangingOne(RecordList records, std::string_view id);
  RecordRowChange wholeRegister() const;
  void notePosition(int64_t position);
  void placeNewRecord(Recording& recording);
  // True when the operation must wait for the register's rows (it is kept).
  bool waitForRecords(std::function<void()> operation);
  void setSavedPayees(PayeeList payees);
  void write(std::string_view key, std::string_view text);
  void writeRecordRows(const RecordRowChange& change);
  void track(std::string_view key, Status saved);
  void settle(uint64_t serial, std::string_view key, std::string_view error);
  void showSavedToast(std::string text, uint64_t firstWrite);
  std::string storedText(std::string_view key) const;
  void rememberCurrentPayee();
  void wordsFollowAmount();
  bool askBeforeReplacingForm(FormReplacement replacement);
  void loadRecord(std::string_view id);
  void startChequeForDate(std::string_view date);
  void markFormUnchanged() { formAsLastKept_ = currentCheque_; }
  void loadChequeBooks();
  void setChequeBooks(BookList books);
  // Fills a new cheque's empty (or earlier offered) number with the next leaf.
  void offerNextLeaf();
  // The leaf a batch run on the active template waits to print, if any.
  std::optional<std::string> leafHeldForBatch() const;
  // After a leaf was used up: finished books close, and a cheque printed on a
  // book's leaf makes way for a new one on the next leaf.
  void afterLeafUsed(bool printedFromForm);
  void closeFinishedChequeBooks();
  Json chequeBooksJson() const;
  // Moves the run to the first row still waiting, with its leaf.
  void moveBatchRunOn();
  ChequeTemplate runTemplate() const;  // while a run is open
  Json batchRunJson() const;
  Json batchesJson() const;

  KeyValueStore* store_;
  Clock clock_;
  ConsoleLog log_;

  TemplateList templates_;
  std::string activeTemplateId_;
  CalibrationSettings calibration_;
  ChequeData currentCheque_;
  PayeeList savedPayees_;
  RecordList records_;
  uint64_t recordsVersion_ = 0;
  bool recordsComplete_ = true;
  // A register the store could not move into rows: it joins the end of the
  // list once the rows are in, and the whole list is written in one change.
  RecordList unmovedRecords_;
  bool rewriteAllRecords_ = false;
  // The lowest and highest positions of the stored rows, readable or not.
  std::optional<std::pair<int64_t, int64_t>> positions_;
  bool started_ = false;  // writeBackAfterStart has run
  std::vector<std::function<void()>> waitingForRecords_;
  mutable std::shared_ptr<const RegisterIndex> registerIndex_;  // none until asked for
  // The counts change only with the records or the day; every redraw asks.
  struct CachedCounts {
    uint64_t recordsVersion;
    std::string today;
    RecordCounts counts;
  };
  mutable std::optional<CachedCounts> counts_;
  RecordCounts recordCounts(const std::string& today) const;
  bool isManualWords_ = false;
  bool templateEditorOpen_ = false;
  bool printDialogOpen_ = false;
  bool registerOpen_ = false;
  bool calendarOpen_ = false;
  std::optional<std::string> toastMessage_;
  std::optional<ChequeTemplate> templatePendingDelete_;
  std::optional<std::string> cannotDeleteMessage_;
  ChequeData formAsLastKept_;  // the form as last loaded, saved, printed or started
  std::optional<FormReplacement> pendingFormReplacement_;
  BookList books_;
  // The stored list could not be read: nothing is written over it.
  bool booksUnreadable_ = false;
  std::string offeredLeaf_;  // the number the form was last given by itself
  uint64_t booksVersion_ = 0;
  // Counting a book's leaves reads the whole register; every redraw asks.
  struct CachedBooks {
    uint64_t recordsVersion;
    uint64_t booksVersion;
    std::string templateId;
    Json books;
  };
  mutable std::optional<CachedBooks> booksJson_;
  std::optional<BatchRun> batchRun_;
  // The batches waiting to print, read from the whole register; every redraw asks.
  mutable std::optional<std::pair<uint64_t, Json>> batchesJson_;  // records version, list

  // Writes are numbered in the order made. Those the store has not confirmed
  // yet, per key, oldest first; keys whose latest settled write failed, with
  // the reason; and a toast waiting for its writes.
  struct WaitingToast {
    std::string text;
    std::vector<uint64_t> writes;
  };
  uint64_t nextWrite_ = 1;
  uint64_t lastFailedWrite_ = 0;
  std::map<std::string, std::deque<uint64_t>, std::less<>> unconfirmed_;
  std::map<std::string, std::string, std::less<>> failedWrites_;
  std::set<uint64_t> wholeRegisterWrites_;  // writes of the whole register, not yet answered
  std::string lastFailure_;
  std::optional<WaitingToast> waitingToast_;
};

}  // namespace ledrimo
