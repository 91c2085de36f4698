/*
 * Holds the cheque app's whole state: templates, the active template id, calibration, the cheque
 * in the form, saved payees, the register of cheque records, which views are open, and the toasts
 * and confirmations waiting on the user. load reads each stored key; register rows may arrive
 * later through addRecordRows and setAsideRecordRows, and finishRecordRows then completes the
 * register and runs the operations that waitForRecords queued. Every change goes through a setter
 * that writes the whole text of its key, or the changed rows, to the store. track, onWriteSettled
 * and settle match each write to its answer, keep the failed keys, and release saved-toasts only
 * once their writes succeed. snapshot turns everything into one JSON object.
 */
#include "ledrimo/state/app_state.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/text_limits.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "record_row_of.hpp"

namespace ledrimo {
namespace {

// Milliseconds since the clock's epoch; onCreateTemplate passes this to createTemplate.
int64_t millisecondsOf(std::chrono::system_clock::time_point instant) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What the form shows of a cheque; the words count only while typed by hand,
// since automatic words follow the amount.
bool sameFormContent(const ChequeData& a, const ChequeData& b, bool manualWords) {
  // chequeNumber is compared through value_or(""), so a missing number and an empty one count as
  // the same form content.
  return a.chequeType == b.chequeType && a.date == b.date &&
         a.chequeNumber.value_or("") == b.chequeNumber.value_or("") && a.payee == b.payee &&
         a.amount == b.amount && (!manualWords || a.amountInWords == b.amountInWords);
}

}  // namespace

// Each read problem is only logged, and loading goes on with whatever value the Loaded result
// carries, so a bad key never stops the app from starting.
AppState AppState::load(KeyValueStore& store, Clock clock, ConsoleLog log) {
  AppState state(store, std::move(clock), std::move(log));
  // Logs only when a problem is present and a log is set, so a problem-free result passes through
  // silently.
  const auto report = [&state](std::string_view key, const std::optional<std::string>& problem) {
    if (problem && state.log_) state.log_("Reading " + std::string(key) + " failed: " + *problem);
  };

  // Member by member, in this order; each key is read on its own.
  Loaded<TemplateList> templates = loadTemplates(store);
  report(kTemplatesKey, templates.problem);
  state.templates_ = std::move(templates.value);
  state.activeTemplateId_ = loadActiveTemplateId(store);

  Loaded<CalibrationSettings> calibration = loadCalibration(store);
  report(kCalibrationKey, calibration.problem);
  state.calibration_ = std::move(calibration.value);

  // The new form cheque depends on the active template, so templates and the active id must
  // already be loaded here.
  state.currentCheque_ = newCheque(templateText(state.activeTemplate(), "id"), state.clock_);
  // The fresh form becomes the baseline for hasUnsavedChanges, so the app starts with nothing
  // unsaved.
  state.markFormUnchanged();
  Loaded<PayeeList> payees = readSavedPayees(store);
  report(kPayeesKey, payees.problem);
  state.savedPayees_ = std::move(payees.value);
  // A name longer than any that can be typed would slow every keystroke of
  // the payee field; it stays in the store but is not offered.
  const auto overLong =
      std::remove_if(state.savedPayees_.begin(), state.savedPayees_.end(),
                     [](const std::string& name) { return exceedsCharacters(name); });
  // remove_if moves the kept names to the front and returns the start of the tail to drop; with 10
  // names of which 2 are too long, overLong is at index 8 and the log says "2 name(s)".
  if (overLong != state.savedPayees_.end() && state.log_) {
    state.log_("Reading " + std::string(kPayeesKey) + ": set aside " +
               std::to_string(state.savedPayees_.end() - overLong) + " name(s) longer than " +
               std::to_string(kMaxChequeTextCharacters) + " characters");
  }
  // Only the in-memory list shrinks; nothing is written here, so the store keeps the long names.
  state.savedPayees_.erase(overLong, state.savedPayees_.end());
  state.loadChequeBooks();

  // The register: its rows now, or in pages after the first draw.
  const std::optional<std::string> rows = store.loadRecordRows();
  // Records count as incomplete until finishRecordRows runs; when the store gives no rows text
  // here, it is not called below, and register operations keep queuing through waitForRecords.
  state.recordsComplete_ = false;
  if (rows) state.addRecordRows(*rows);
  // A register still under the old key is one the store could not move
  // (the move failed, or the text is not a list). A readable list is kept in
  // memory and written into rows whole; anything else stays under its key,
  // untouched.
  if (const std::optional<std::string> legacy = store.get(kRecordsKey)) {
    // Reading the legacy key again through loadRecords gives either a record list or a problem;
    // only a readable list is taken over.
    Loaded<RecordList> unmoved = loadRecords(store);
    if (unmoved.problem) {
      report(kRecordsKey, *unmoved.problem + "; the text stays stored under its key");
    } else {
      // The problem is empty on this branch, so this call logs nothing.
      report(kRecordsKey, unmoved.problem);
      state.unmovedRecords_ = std::move(unmoved.value);
      // The next rows write becomes a whole-register write, which also drops the legacy key, so
      // the moved list ends up in rows.
      state.rewriteAllRecords_ = true;
    }
  }
  // Called only after the unmoved records are set, so they are appended behind the stored rows.
  if (rows) state.finishRecordRows();
  return state;
}

// Parses one page of register rows and appends the readable records to records_; a page that
// cannot be parsed as a whole adds nothing and logs only an excerpt.
void AppState::addRecordRows(std::string_view rowsText) {
  const std::optional<std::vector<RecordRowText>> rows = parseRecordRowsText(rowsText);
  if (!rows) {
    if (log_) log_("Reading the register's rows failed: " + textExcerpt(rowsText));
    return;
  }
  records_.reserve(records_.size() + rows->size());
  for (const RecordRowText& row : *rows) {
    // The position is noted before parsing, so an unreadable row still widens the known range and
    // new records are still placed before it.
    notePosition(row.position);
    std::optional<ChequeRecord> record = ChequeRecord::parse(row.text);
    if (!record) {
      // The row stays stored as it is; only this window goes without it.
      if (log_) {
        log_("Reading " + std::string(kRecordsKey) + " failed: the record at position " +
             std::to_string(row.position) +
             (nestsDeeperThan(row.text) ? " nests too deeply" : " is not valid JSON") +
             " and stays stored as it is: " + textExcerpt(row.text));
      }
      // A bad row is skipped, not removed: no write happens, so the store keeps it.
      continue;
    }
    // The row's position is copied onto the record, which is how later changes address this row in
    // the store.
    record->position = row.position;
    records_.push_back(std::move(*record));
  }
}

// Takes positions of rows that could not be read, notes each in the known range and logs them as
// one list, such as "3, 7"; empty input does nothing.
void AppState::setAsideRecordRows(std::span<const int64_t> positions) {
  if (positions.empty()) return;
  std::string list;
  for (const int64_t position : positions) {
    notePosition(position);
    if (!list.empty()) list += ", ";
    list += std::to_string(position);
  }
  if (log_) {
    log_("Reading " + std::string(kRecordsKey) + " failed: the records at positions " + list +
         " are not readable and stay stored as they are");
  }
}

// Keeps the lowest and highest position ever seen, readable or not; seeing 5, then 2, then 9 gives
// {2, 9}.
void AppState::notePosition(int64_t position) {
  if (!positions_) {
    positions_ = {position, position};
  } else {
    positions_->first = std::min(positions_->first, position);
    positions_->second = std::max(positions_->second, position);
  }
}

// A new record at or after the lowest known position moves to just before it; with a range of {2,
// 9} and a new record at 10, it becomes 1. A replaced record keeps its position, so its row is
// overwritten in place.
void AppState::placeNewRecord(Recording& recording) {
  ChequeRecord& record = recording.records[recording.index];
  // Before every row, also those this window could not read.
  if (!recording.replaced && positions_ && record.position >= positions_->first) {
    record.position = positions_->first - 1;
  }
  notePosition(record.position);
}

void AppState::finishRecordRows() {
  // A second call does nothing, so late pages cannot reorder or re-append.
  if (recordsComplete_) return;
  // Pages come in order; a store that mixed them up still gets its order.
  const auto byPosition = [](const ChequeRecord& a, const ChequeRecord& b) {
    return a.position < b.position;
  };
  if (!std::is_sorted(records_.begin(), records_.end(), byPosition)) {
    // stable_sort keeps records with equal positions in the order they arrived.
    std::stable_sort(records_.begin(), records_.end(), byPosition);
  }
  if (!unmovedRecords_.empty()) {
    // Unmoved records are shifted past the highest known position: with a maximum of 9 and unmoved
    // positions 0 and 1 they become 10 and 11; with no known positions they keep theirs.
    const int64_t after = positions_ ? positions_->second + 1 : 0;
    for (ChequeRecord& record : unmovedRecords_) {
      record.position += after;
      notePosition(record.position);
      records_.push_back(std::move(record));
    }
    unmovedRecords_.clear();
  }
  recordsComplete_ = true;
  // The version bump invalidates the cached counts and batch list, which compare against
  // recordsVersion_.
  ++recordsVersion_;
  registerIndex_.reset();
  counts_.reset();
  offerNextLeaf();
  // A pending whole-register rewrite is only written once the app has started; before that,
  // writeBackAfterStart does it.
  if (rewriteAllRecords_ && started_) {
    rewriteAllRecords_ = false;
    writeRecordRows(wholeRegister());
  }
  // The queue is moved out before the operations run; since recordsComplete_ is now true, each of
  // them runs at once instead of queuing again.
  std::vector<std::function<void()>> waiting = std::move(waitingForRecords_);
  waitingForRecords_.clear();
  for (const std::function<void()>& operation : waiting) operation();
}

// Returns true when the operation was queued, and the caller must then return; the queued closure
// calls the same handler again once the register is complete.
bool AppState::waitForRecords(std::function<void()> operation) {
  if (recordsComplete_) return false;
  waitingForRecords_.push_back(std::move(operation));
  return true;
}

// A change that replaces every stored row with the current records and drops the legacy key; used
// for the legacy move and for retrying a failed register write.
RecordRowChange AppState::wholeRegister() const {
  RecordRowChange change;
  change.replaceAll = true;
  change.dropLegacyKey = true;
  change.put.reserve(records_.size());
  for (const ChequeRecord& record : records_) change.put.push_back(detail::recordRowOf(record));
  return change;
}

// Marks the app as started and writes the loaded templates, active id and calibration back through
// write, so their outcomes are tracked like any other write.
void AppState::writeBackAfterStart() {
  started_ = true;
  // While the register is still loading, the rewrite is left to finishRecordRows, which sees
  // started_ set from now on.
  if (rewriteAllRecords_ && recordsComplete_) {
    rewriteAllRecords_ = false;
    writeRecordRows(wholeRegister());
  }
  write(kTemplatesKey, templatesText(templates_));
  write(kActiveTemplateKey, activeTemplateId_);
  write(kCalibrationKey, calibrationText(calibration_));
}

bool AppState::isOpen(AppView view) const {
  switch (view) {
    case AppView::TemplateEditor: return templateEditorOpen_;
    case AppView::PrintDialog: return printDialogOpen_;
    case AppView::Register: return registerOpen_;
    case AppView::Calendar: return calendarOpen_;
  }
  // Reached only by a value outside the four listed views.
  return false;
}

ChequeTemplate AppState::activeTemplate() const {
  return resolveActiveTemplate(templates_, activeTemplateId_);
}

const RegisterIndex& AppState::registerIndex() const {
  // Built lazily from records_ and cached; setRecords and finishRecordRows reset it, and this
  // rebuilds it on the next call, so a returned reference lasts only until the register changes.
  if (!registerIndex_) registerIndex_ = std::make_shared<const RegisterIndex>(records_);
  return *registerIndex_;
}

std::string AppState::today() const { return todayText(clock_); }

RecordCounts AppState::recordCounts(const std::string& today) const {
  // The cache holds for one records version and one date; a new day or any register change
  // recounts.
  if (!counts_ || counts_->recordsVersion != recordsVersion_ || counts_->today != today) {
    RecordCounts counts;
    const std::optional<RecordRowCounts> stored =
        recordsComplete_ ? std::nullopt : store_->storedRecordCounts(today);
    if (stored) {
      counts = RecordCounts{stored->due,   stored->postdated, stored->printed, stored->saved,
                            stored->total, stored->stale,     stored->spoiled};
    } else {
      counts = countRecords(records_, today);
    }
    counts_ = CachedCounts{recordsVersion_, today, counts};
  }
  return counts_->counts;
}

size_t AppState::dueCount() const { return recordCounts(today()).due; }

bool AppState::canPrint() const {
  // Printing needs a non-empty payee and an amount; the date and words are not checked.
  return !currentCheque_.payee.empty() && currentCheque_.amount.has_value();
}

// Deleting is allowed only with at least two templates, so one always remains.
bool AppState::canDeleteTemplate() const { return templates_.size() > 1; }

PreviewFlags AppState::preview() const { return previewFlags(calibration_); }

bool AppState::hasUnsavedChanges() const {
  // Compares against the baseline set by markFormUnchanged, so edits that are undone count as no
  // change.
  return !sameFormContent(currentCheque_, formAsLastKept_, isManualWords_);
}

// --- views -------------------------------------------------------------------

void AppState::onOpenSettings() { templateEditorOpen_ = true; }
void AppState::onPrintClick() { printDialogOpen_ = true; }
void AppState::onOpenRecords() { registerOpen_ = true; }
void AppState::onOpenCalendar() { calendarOpen_ = true; }

// Moves from the register to the calendar, closing one and opening the other.
void AppState::onSwitchToCalendar() {
  registerOpen_ = false;
  calendarOpen_ = true;
}

void AppState::onOpenRegister() {
  calendarOpen_ = false;
  registerOpen_ = true;
}

void AppState::onClose(AppView view) {
  switch (view) {
    case AppView::TemplateEditor: templateEditorOpen_ = false; break;
    case AppView::PrintDialog: printDialogOpen_ = false; break;
    case AppView::Register: registerOpen_ = false; break;
    case AppView::Calendar: calendarOpen_ = false; break;
  }
}

// --- the cheque --------------------------------------------------------------

void AppState::onChange(ChequeData cheque) {
  // A refused change leaves the form exactly as it was and only shows the reason.
  if (std::optional<std::string> refused = chequeTextRefusal(currentCheque_, cheque)) {
    showToast(std::move(*refused));
    return;
  }
  const bool amountChanged = cheque.amount != currentCheque_.amount;
  currentCheque_ = std::move(cheque);
  // Words follow only an amount that changed and only while they are automatic; typed words are
  // never overwritten here.
  if (!amountChanged || isManualWords_) return;
  if (currentCheque_.amount) {
    wordsFollowAmount();
  } else {
    // Removing the amount clears automatic words, such as going from 100 to no amount.
    currentCheque_.amountInWords.clear();
  }
}

void AppState::setIsManualWords(bool manual) {
  // Only a switch from manual to automatic regenerates the words; switching to manual keeps
  // whatever words are there.
  const bool backToAutomatic = isManualWords_ && !manual;
  isManualWords_ = manual;
  if (backToAutomatic) wordsFollowAmount();
}

void AppState::wordsFollowAmount() {
  // No words are made without an amount; the calibration's numbering scale picks how they are
  // written.
  if (isManualWords_ || !currentCheque_.amount) return;
  currentCheque_.amountInWords =
      amountToWords(currentCheque_.amount, numberingScaleOf(calibration_));
}

void AppState::onToggleSkipYear(bool skip) {
  setCalibration(calibrationWithSkipYear(calibration_, skip));
}

void AppState::onSaveCheque() {
  // While the register loads, the save is queued and retried with the form as it is then.
  if (waitForRecords([this] { onSaveCheque(); })) return;
  if (!isRecordable(currentCheque_)) {
    showToast("Please enter payee and amount to save cheque");
    return;
  }
  if (std::optional<std::string> used = usedLeafNotice()) {
    showToast(std::move(*used));
    return;
  }
  // The first write serial of this action; showSavedToast waits for every write from here on, the
  // record row and the payee list included.
  const uint64_t firstWrite = nextWrite_;
  // records_ is moved into recordCheque and is empty until setRecords puts the returned list back,
  // so nothing may read it in between.
  std::optional<Recording> recording = recordCheque(
      std::move(records_), currentCheque_, activeTemplate(), RecordStatus::Saved, clock_());
  placeNewRecord(*recording);
  // The form takes the record's id, so saving again writes to the same record instead of adding
  // one.
  currentCheque_.id = recording->id;
  markFormUnchanged();
  // Read before the recording's records are moved away, for the toast's wording.
  const bool replaced = recording->replaced;
  RecordRowChange change;
  change.put.push_back(detail::recordRowOf(recording->records[recording->index]));
  setRecords(std::move(recording->records), std::move(change));
  rememberCurrentPayee();
  showSavedToast("Cheque for " + inQuotes(currentCheque_.payee) +
                     (replaced ? " updated in Register!" : " saved to Register!"),
                 firstWrite);
}

void AppState::onPrinted() {
  if (waitForRecords([this] { onPrinted(); })) return;
  const uint64_t firstWrite = nextWrite_;
  // The payee is remembered even when the cheque cannot be recorded.
  rememberCurrentPayee();
  if (!isRecordable(currentCheque_)) return;
  std::optional<Recording> recording = recordCheque(
      std::move(records_), currentCheque_, activeTemplate(), RecordStatus::Printed, clock_());
  placeNewRecord(*recording);
  currentCheque_.id = recording->id;
  markFormUnchanged();
  RecordRowChange change;
  change.put.push_back(detail::recordRowOf(recording->records[recording->index]));
  setRecords(std::move(recording->records), std::move(change));
  afterLeafUsed(/*printedFromForm=*/true);
  showSavedToast("Cheque recorded as Printed in Register", firstWrite);
}

void AppState::onResetForm() {
  // A fresh cheque on the active template with an empty number, marked unchanged so no replacement
  // question follows.
  currentCheque_ = newCheque(templateText(activeTemplate(), "id"), clock_);
  currentCheque_.chequeNumber = "";
  markFormUnchanged();
  offerNextLeaf();
  showToast("Form cleared for new cheque");
}

void AppState::onDeleteSavedPayee(std::string_view name) {
  // A list comes back only when something changed; otherwise nothing is written.
  if (std::optional<PayeeList> updated = deleteSavedPayee(savedPayees_, name)) {
    setSavedPayees(std::move(*updated));
  }
}

void AppState::rememberCurrentPayee() {
  if (std::optional<PayeeList> updated = rememberPayee(savedPayees_, currentCheque_.payee)) {
    setSavedPayees(std::move(*updated));
  }
}

// --- templates ---------------------------------------------------------------

void AppState::onSelectTemplate(std::string_view id) {
  setActiveTemplateId(std::string(id));
  // The form's cheque moves to the selected template too.
  currentCheque_.bankId = std::string(id);
  offerNextLeaf();
}

void AppState::onSaveTemplate(const ChequeTemplate& updated) {
  if (std::optional<TemplateList> templates = replaceTemplate(templates_, updated)) {
    setTemplates(std::move(*templates));
  }
}

void AppState::onCreateTemplate(std::string_view name, std::string_view bankName,
                                std::string_view bgImage) {
  // Serial before the template and active-id writes, so the toast waits for both.
  const uint64_t firstWrite = nextWrite_;
  ChequeTemplate created = createTemplate(name, bankName, bgImage, millisecondsOf(clock_()));
  const std::string id = templateText(created, "id");
  // The list is copied, extended and stored through setTemplates, which writes the whole list.
  TemplateList templates = templates_;
  templates.push_back(std::move(created));
  setTemplates(std::move(templates));
  setActiveTemplateId(id);
  showSavedToast("Created template " + inQuotes(name), firstWrite);
}

void AppState::onDeleteTemplate(std::string_view id) {
  // Deletion takes two steps: this only sets the refusal message or the template to confirm; an
  // unknown id does nothing.
  if (!canDeleteTemplate()) {
    cannotDeleteMessage_ =
        "Cannot delete the only remaining template. Please create another template first.";
    return;
  }
  if (std::optional<ChequeTemplate> found = findTemplate(templates_, id)) {
    templatePendingDelete_ = std::move(*found);
  }
}

void AppState::confirmDeleteTemplate() {
  // Without a pending template, confirming does nothing.
  if (!templatePendingDelete_) return;
  TemplateDeletion deletion =
      deleteTemplate(templates_, templateText(*templatePendingDelete_, "id"));
  templatePendingDelete_.reset();
  // Both keys are written at once, the id even when it did not change.
  setTemplates(std::move(deletion.templates));
  activeTemplateId_ = std::move(deletion.activeTemplateId);
  write(kActiveTemplateKey, activeTemplateId_);
}

void AppState::cancelDeleteTemplate() { templatePendingDelete_.reset(); }

void AppState::dismissCannotDelete() { cannotDeleteMessage_.reset(); }

void AppState::onResetTemplate() {
  // The template is reset first and the calibration adjusted second, each with its own write.
  onSaveTemplate(resetTemplate(activeTemplate()));
  setCalibration(calibrationAfterTemplateReset(calibration_));
}

void AppState::onChangeCalibration(CalibrationSettings calibration) {
  // Words are regenerated only when the numbering scale changes, since other calibration settings
  // do not affect them.
  const bool scaleChanged = numberingScaleOf(calibration) != numberingScaleOf(calibration_);
  setCalibration(std::move(calibration));
  if (scaleChanged) wordsFollowAmount();
}

// --- the register ------------------------------------------------------------

void AppState::onSelectRecord(std::string_view id) {
  // The id is copied into the closure, since the view may not outlive a queued call.
  if (waitForRecords([this, id = std::string(id)] { onSelectRecord(id); })) return;
  if (!findRecord(records_, id)) return;
  // With unsaved form changes, the load waits as a pending question until confirmFormReplacement.
  if (askBeforeReplacingForm({FormReplacement::Kind::LoadRecord, std::string(id)})) return;
  loadRecord(id);
}

void AppState::loadRecord(std::string_view id) {
  // Looked up again, since a confirmed replacement can arrive after the register changed.
  const ChequeRecord* record = findRecord(records_, id);
  if (!record) return;
  // Activating the record's template writes only when it differs from the active one.
  setActiveTemplateId(std::string(record->bankId()));
  ChequeData loaded = chequeFromRecord(*record);
  const bool amountChanged = loaded.amount != currentCheque_.amount;
  currentCheque_ = std::move(loaded);
  // Words follow the record's amount only when it differs from the form's and words are automatic.
  if (amountChanged) wordsFollowAmount();
  markFormUnchanged();
  showToast("Loaded cheque for " + inQuotes(currentCheque_.payee) + " into editor");
}

void AppState::onDeleteRecord(std::string_view id) {
  if (waitForRecords([this, id = std::string(id)] { onDeleteRecord(id); })) return;
  const uint64_t firstWrite = nextWrite_;
  RecordRowChange change;
  for (const ChequeRecord& record : records_) {
    // Every record carrying the id has its position removed, so duplicate ids all go.
    if (record.hasId(id)) change.removed.push_back(record.position);
  }
  setRecords(withoutRecord(std::move(records_), id), std::move(change));
  // A form still pointing at the deleted record loses its id, so its next save adds a new record.
  if (currentCheque_.id == id) currentCheque_.id.reset();
  showSavedToast("Cheque removed from register", firstWrite);
}

void AppState::onUpdateRecordStatus(std::string_view id, RecordStatus status) {
  if (waitForRecords([this, id = std::string(id), status] { onUpdateRecordStatus(id, status); }))
    return;
  const uint64_t firstWrite = nextWrite_;
  RecordList records = withRecordStatus(std::move(records_), id, status);
  // Only the row of the changed record is written.
  setRecordsChangingOne(std::move(records), id);
  afterLeafUsed(/*printedFromForm=*/false);
  showSavedToast("Status updated to " + std::string(recordStatusText(status)), firstWrite);
}

void AppState::onSpoilRecord(std::string_view id, std::string_view reason) {
  if (waitForRecords([this, id = std::string(id), reason = std::string(reason)] {
        onSpoilRecord(id, reason);
      }))
    return;
  const uint64_t firstWrite = nextWrite_;
  RecordList records = withRecordSpoiled(std::move(records_), id, reason);
  setRecordsChangingOne(std::move(records), id);
  afterLeafUsed(/*printedFromForm=*/false);
  showSavedToast("Status updated to spoiled", firstWrite);
}

void AppState::onDirectPrint(std::string_view id) {
  if (waitForRecords([this, id = std::string(id)] { onDirectPrint(id); })) return;
  // Unknown ids do nothing, before any question is asked.
  if (!findRecord(records_, id)) return;
  if (askBeforeReplacingForm({FormReplacement::Kind::PrintRecord, std::string(id)})) return;
  loadRecord(id);
  printDialogOpen_ = true;
}

// A new cheque, not the loaded one re-dated: re-dating a loaded record would
// make the next save overwrite it.
void AppState::onCreateForDate(std::string_view date) {
  if (askBeforeReplacingForm({FormReplacement::Kind::NewChequeForDate, std::string(date)})) return;
  startChequeForDate(date);
}

// Starts a blank cheque on the active template with the given date and closes the calendar.
void AppState::startChequeForDate(std::string_view date) {
  currentCheque_ = newCheque(templateText(activeTemplate(), "id"), clock_);
  currentCheque_.chequeNumber = "";
  currentCheque_.date = std::string(date);
  markFormUnchanged();
  offerNextLeaf();
  calendarOpen_ = false;
  showToast("Cheque date set to " + std::string(date));
}

bool AppState::askBeforeReplacingForm(FormReplacement replacement) {
  // Returns true when a question is now pending; a newer request replaces one already waiting.
  if (!hasUnsavedChanges()) return false;
  pendingFormReplacement_ = std::move(replacement);
  return true;
}

void AppState::confirmFormReplacement() {
  if (!pendingFormReplacement_) return;
  // Taken out and cleared first, so the question is gone whatever the action does.
  const FormReplacement replacement = std::move(*pendingFormReplacement_);
  pendingFormReplacement_.reset();
  switch (replacement.kind) {
    case FormReplacement::Kind::LoadRecord: loadRecord(replacement.target); break;
    case FormReplacement::Kind::PrintRecord:
      // The record may have been removed while the question was open; then nothing loads and no
      // dialog opens.
      if (!findRecord(records_, replacement.target)) break;
      loadRecord(replacement.target);
      printDialogOpen_ = true;
      break;
    case FormReplacement::Kind::NewChequeForDate: startChequeForDate(replacement.target); break;
  }
}

void AppState::cancelFormReplacement() { pendingFormReplacement_.reset(); }

// --- toast -------------------------------------------------------------------

void AppState::showToast(std::string text) { toastMessage_ = std::move(text); }

void AppState::dismissToast() { toastMessage_.reset(); }

// --- persistence -------------------------------------------------------------

void AppState::setTemplates(TemplateList templates) {
  // Each setter stores the value and then writes the whole text of its key.
  templates_ = std::move(templates);
  write(kTemplatesKey, templatesText(templates_));
}

void AppState::setActiveTemplateId(std::string id) {
  // No write when the id is unchanged.
  if (id == activeTemplateId_) return;
  activeTemplateId_ = std::move(id);
  write(kActiveTemplateKey, activeTemplateId_);
}

void AppState::setCalibration(CalibrationSettings calibration) {
  calibration_ = std::move(calibration);
  write(kCalibrationKey, calibrationText(calibration_));
}

// Writes only the rows of the records with the given id; the list itself replaces records_ whole.
void AppState::setRecordsChangingOne(RecordList records, std::string_view id) {
  RecordRowChange change;
  for (const ChequeRecord& record : records) {
    if (record.hasId(id)) change.put.push_back(detail::recordRowOf(record));
  }
  setRecords(std::move(records), std::move(change));
}

void AppState::setRecords(RecordList records, RecordRowChange change) {
  records_ = std::move(records);
  // The version bump invalidates the cached counts and batch list.
  ++recordsVersion_;
  // The old index is freed once the write is on its way: at 100,000 records
  // that takes milliseconds the disk need not wait for.
  const std::shared_ptr<const RegisterIndex> oldIndex = std::move(registerIndex_);
  registerIndex_.reset();
  // A pending whole-register rewrite takes the place of this change, since the whole register
  // includes it.
  if (rewriteAllRecords_) {
    rewriteAllRecords_ = false;
    change = wholeRegister();
  }
  writeRecordRows(change);
}

void AppState::setSavedPayees(PayeeList payees) {
  savedPayees_ = std::move(payees);
  write(kPayeesKey, savedPayeesText(savedPayees_));
}

void AppState::write(std::string_view key, std::string_view text) {
  // Every write gets a serial through track, whatever its key.
  track(key, store_->set(key, text));
}

// The register's rows are answered under the register's key.
void AppState::writeRecordRows(const RecordRowChange& change) {
  // nextWrite_ is the serial track is about to give this write, so settle can tell whole-register
  // writes apart.
  if (change.replaceAll) wholeRegisterWrites_.insert(nextWrite_);
  track(kRecordsKey, store_->writeRecordRows(change));
}

// Gives the write the next serial. A write the store accepted but confirms later is queued under
// its key in order, such as serial 7 behind 5; otherwise it settles now, with the store's error or
// none.
void AppState::track(std::string_view key, Status saved) {
  const uint64_t serial = nextWrite_++;
  if (saved.ok() && store_->confirmsLater()) {
    auto found = unconfirmed_.find(key);
    if (found == unconfirmed_.end())
      found = unconfirmed_.emplace(std::string(key), std::deque<uint64_t>{}).first;
    found->second.push_back(serial);
    return;
  }
  settle(serial, key, saved.ok() ? std::string_view() : std::string_view(saved.error()));
}

// Answers are matched to the oldest queued write of their key, in order; an answer with nothing
// queued is ignored.
void AppState::onWriteSettled(std::string_view key, std::string_view error) {
  const auto found = unconfirmed_.find(key);
  if (found == unconfirmed_.end() || found->second.empty()) return;
  const uint64_t serial = found->second.front();
  found->second.pop_front();
  settle(serial, key, error);
}

// Records how one write ended. Only the latest write of a key decides whether
// the key is saved; an older answer arriving first changes nothing about it.
void AppState::settle(uint64_t serial, std::string_view key, std::string_view error) {
  const auto pending = unconfirmed_.find(key);
  // The write is the latest of its key when nothing else is queued under it after this one.
  const bool latest = pending == unconfirmed_.end() || pending->second.empty();
  if (!error.empty()) {
    if (log_) log_("Saving " + std::string(key) + " failed: " + std::string(error));
    lastFailedWrite_ = serial;
    lastFailure_ = std::string(error);
  }
  // The key's empty queue is removed, so a later write starts a fresh one.
  if (latest && pending != unconfirmed_.end()) unconfirmed_.erase(pending);
  // A key's text replaces the one before, so its latest write decides. A
  // change of the register holds only its own rows: one that failed stays
  // failed until the whole register is written.
  const bool wholeRegister = wholeRegisterWrites_.erase(serial) > 0;
  // For templates written as 3 and then 5: if 3 fails while 5 is still queued, the key is not
  // marked failed; 5 then decides. A register failure is always kept, and only a successful
  // whole-register write clears it.
  if (!error.empty() && (latest || key == kRecordsKey)) {
    failedWrites_.insert_or_assign(std::string(key), std::string(error));
  } else if (error.empty() && (key == kRecordsKey ? wholeRegister : latest)) {
    failedWrites_.erase(std::string(key));
  }
  // A failed write drops the waiting toast; the last of its writes to succeed shows it.
  if (!waitingToast_) return;
  std::vector<uint64_t>& writes = waitingToast_->writes;
  const auto mine = std::find(writes.begin(), writes.end(), serial);
  if (mine == writes.end()) return;
  if (!error.empty()) {
    waitingToast_.reset();  // the unsaved notice speaks instead
    return;
  }
  writes.erase(mine);
  if (writes.empty()) {
    showToast(std::move(waitingToast_->text));
    waitingToast_.reset();
  }
}

// A toast saying that something was saved, shown once every write made since
// `firstWrite` is on disk, never when one of them failed.
void AppState::showSavedToast(std::string text, uint64_t firstWrite) {
  // A write of this action has already failed, so no saved toast is shown.
  if (lastFailedWrite_ >= firstWrite) return;
  std::vector<uint64_t> writes;
  // Collects this action's writes still waiting for an answer: with firstWrite 10 and queued
  // serials 9, 10 and 11, the toast waits for 10 and 11.
  for (const auto& [key, serials] : unconfirmed_) {
    for (const uint64_t serial : serials) {
      if (serial >= firstWrite) writes.push_back(serial);
    }
  }
  if (writes.empty()) {
    showToast(std::move(text));
    return;
  }
  // One notice at a time: a newer one replaces a toast still waiting.
  waitingToast_ = WaitingToast{std::move(text), std::move(writes)};
}

void AppState::onRetrySave() {
  if (failedWrites_.empty()) return;
  const uint64_t firstWrite = nextWrite_;
  std::vector<std::string> keys;
  // The keys are copied first, since the writes below can settle at once and erase entries from
  // failedWrites_.
  for (const auto& entry : failedWrites_) keys.push_back(entry.first);
  for (const std::string& key : keys) {
    // A failed change of the register may have lost any of its rows: the
    // whole register is written again, in one change.
    if (key == kRecordsKey) {
      writeRecordRows(wholeRegister());
    } else {
      // The text is rebuilt from memory, so the retry stores the current value, not the one that
      // failed.
      write(key, storedText(key));
    }
  }
  showSavedToast("All changes saved", firstWrite);
}

std::string AppState::storedText(std::string_view key) const {
  if (key == kTemplatesKey) return templatesText(templates_);
  if (key == kActiveTemplateKey) return activeTemplateId_;
  if (key == kCalibrationKey) return calibrationText(calibration_);
  if (key == kChequeBooksKey) return chequeBooksText(books_);
  // Any key not named above falls back to the payee list.
  return savedPayeesText(savedPayees_);
}

std::optional<std::string> AppState::unsavedNotice() const {
  if (failedWrites_.empty()) return std::nullopt;
  // lastFailure_ holds the most recent error; "Disk full." becomes "Changes not saved: Disk full.
  // They are kept…".
  std::string_view reason = lastFailure_;
  if (!reason.empty() && reason.back() == '.') reason.remove_suffix(1);  // the sentence ends once
  return "Changes not saved: " + std::string(reason) +
         ". They are kept in this window until saving succeeds.";
}

// --- snapshot ----------------------------------------------------------------

namespace {

Json optionalText(const std::optional<std::string>& text) {
  // An absent text becomes JSON null.
  return text ? Json(*text) : Json(nullptr);
}

// {kind, payee (of the record to load), date (of the record or the new cheque)}.
Json formReplacementJson(const std::optional<FormReplacement>& pending, const RecordList& records) {
  if (!pending) return nullptr;
  switch (pending->kind) {
    case FormReplacement::Kind::NewChequeForDate:
      return Json{{"kind", "newCheque"}, {"payee", ""}, {"date", pending->target}};
    case FormReplacement::Kind::LoadRecord:
    case FormReplacement::Kind::PrintRecord: {
      // A record gone since the question was asked gives an empty payee and date.
      const ChequeRecord* record = findRecord(records, pending->target);
      return Json{{"kind", pending->kind == FormReplacement::Kind::LoadRecord ? "loadRecord"
                                                                              : "printRecord"},
                  {"payee", record ? record->payee() : ""},
                  {"date", record ? record->date() : ""}};
    }
  }
  return nullptr;
}

Json previewJson(const PreviewFlags& p) {
  return Json{{"fontSizeScale", p.fontSizeScale},
              {"addStarProtection", p.addStarProtection},
              {"skipPreprintedYear", p.skipPreprintedYear}};
}

}  // namespace

Json AppState::snapshot() const {
  // Today is taken once, so the counts and the "today" field agree.
  const std::string todayDate = today();
  const RecordCounts counts = recordCounts(todayDate);
  Json templates = Json::array();
  for (const ChequeTemplate& t : templates_) templates.push_back(t);
  Json payees = Json::array();
  for (const std::string& name : savedPayees_) payees.push_back(name);

  Json snapshot = Json::object();
  snapshot["templates"] = std::move(templates);
  snapshot["activeTemplateId"] = activeTemplateId_;
  snapshot["activeTemplate"] = activeTemplate();
  snapshot["calibration"] = calibration_;
  snapshot["currentCheque"] = chequeDataToJson(currentCheque_);
  snapshot["savedPayees"] = std::move(payees);
  snapshot["isManualWords"] = isManualWords_;
  snapshot["templateEditorOpen"] = templateEditorOpen_;
  snapshot["printDialogOpen"] = printDialogOpen_;
  snapshot["registerOpen"] = registerOpen_;
  snapshot["calendarOpen"] = calendarOpen_;
  snapshot["toastMessage"] = optionalText(toastMessage_);
  snapshot["templatePendingDelete"] =
      templatePendingDelete_ ? *templatePendingDelete_ : Json(nullptr);
  snapshot["cannotDeleteMessage"] = optionalText(cannotDeleteMessage_);
  snapshot["hasUnsavedChanges"] = hasUnsavedChanges();
  snapshot["formReplacement"] = formReplacementJson(pendingFormReplacement_, records_);
  snapshot["unsavedNotice"] = optionalText(unsavedNotice());
  snapshot["today"] = todayDate;
  snapshot["staleCount"] = counts.stale;
  snapshot["staleNotice"] = optionalText(staleNotice());
  snapshot["dueCount"] = counts.due;
  snapshot["totalSavedCount"] = counts.total;
  snapshot["canPrint"] = canPrint();
  snapshot["canSave"] = isRecordable(currentCheque_);
  snapshot["canDeleteTemplate"] = canDeleteTemplate();
  snapshot["recordsLoading"] = recordsLoading();
  snapshot["preview"] = previewJson(preview());
  snapshot["chequeBooks"] = chequeBooksJson();
  snapshot["usedLeafNotice"] = optionalText(usedLeafNotice());
  snapshot["batchRun"] = batchRunJson();
  snapshot["batches"] = batchesJson();
  return snapshot;
}

}  // namespace ledrimo
