#include "ledrimo/state/app_state.hpp"

#include <nlohmann/json.hpp>

#include "ledrimo/cheque/amount_words.hpp"

namespace ledrimo {
namespace {

int64_t millisecondsOf(std::chrono::system_clock::time_point instant) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

AppState AppState::load(KeyValueStore& store, Clock clock, ConsoleLog log) {
  AppState state(store, std::move(clock), std::move(log));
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

  state.currentCheque_ =
      newCheque(templateText(state.activeTemplate(), "id"), state.clock_);
  Loaded<PayeeList> payees = readSavedPayees(store);
  report(kPayeesKey, payees.problem);
  state.savedPayees_ = std::move(payees.value);

  Loaded<RecordList> records = loadRecords(store);
  report(kRecordsKey, records.problem);
  state.records_ = std::move(records.value);
  return state;
}

void AppState::writeBackAfterStart() {
  write(kRecordsKey, recordsText(records_));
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
  return false;
}

ChequeTemplate AppState::activeTemplate() const {
  return resolveActiveTemplate(templates_, activeTemplateId_);
}

const RegisterIndex& AppState::registerIndex() const {
  if (!registerIndex_) registerIndex_ = std::make_shared<const RegisterIndex>(records_);
  return *registerIndex_;
}

std::string AppState::today() const { return todayText(clock_); }

size_t AppState::dueCount() const { return countRecords(records_, today()).due; }

bool AppState::canPrint() const {
  return !currentCheque_.payee.empty() && currentCheque_.amount.has_value();
}

PreviewPlacement AppState::preview() const {
  return previewPlacement(calibration_, activeTemplate());
}

// --- views -------------------------------------------------------------------

void AppState::onOpenSettings() { templateEditorOpen_ = true; }
void AppState::onPrintClick() { printDialogOpen_ = true; }
void AppState::onOpenRecords() { registerOpen_ = true; }
void AppState::onOpenCalendar() { calendarOpen_ = true; }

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
  const bool amountChanged = cheque.amount != currentCheque_.amount;
  currentCheque_ = std::move(cheque);
  if (!amountChanged || isManualWords_) return;
  if (currentCheque_.amount) {
    wordsFollowAmount();
  } else {
    currentCheque_.amountInWords.clear();
  }
}

void AppState::setIsManualWords(bool manual) {
  const bool backToAutomatic = isManualWords_ && !manual;
  isManualWords_ = manual;
  if (backToAutomatic) wordsFollowAmount();
}

void AppState::wordsFollowAmount() {
  if (isManualWords_ || !currentCheque_.amount) return;
  currentCheque_.amountInWords = amountToWords(currentCheque_.amount, numberingScaleOf(calibration_));
}

void AppState::onToggleSkipYear(bool skip) {
  setCalibration(calibrationWithSkipYear(calibration_, skip));
}

void AppState::onSaveCheque() {
  if (!isRecordable(currentCheque_)) {
    showToast("Please enter payee and amount to save cheque");
    return;
  }
  std::optional<Recording> recording = recordCheque(std::move(records_), currentCheque_,
                                                    activeTemplate(), RecordStatus::Saved, clock_());
  currentCheque_.id = recording->id;
  const bool replaced = recording->replaced;
  setRecords(std::move(recording->records));
  showToast("Cheque for " + inQuotes(currentCheque_.payee) +
            (replaced ? " updated in Register!" : " saved to Register!"));
  rememberCurrentPayee();
}

void AppState::onPrinted() {
  rememberCurrentPayee();
  if (!isRecordable(currentCheque_)) return;
  std::optional<Recording> recording = recordCheque(
      std::move(records_), currentCheque_, activeTemplate(), RecordStatus::Printed, clock_());
  currentCheque_.id = recording->id;
  setRecords(std::move(recording->records));
  showToast("Cheque recorded as Printed in Register");
}

void AppState::onResetForm() {
  currentCheque_ = newCheque(templateText(activeTemplate(), "id"), clock_);
  currentCheque_.chequeNumber = "";
  showToast("Form cleared for new cheque");
}

void AppState::onDeleteSavedPayee(std::string_view name) {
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
  currentCheque_.bankId = std::string(id);
}

void AppState::onSaveTemplate(const ChequeTemplate& updated) {
  if (std::optional<TemplateList> templates = replaceTemplate(templates_, updated)) {
    setTemplates(std::move(*templates));
  }
}

void AppState::onCreateTemplate(std::string_view name, std::string_view bankName,
                                std::string_view bgImage) {
  ChequeTemplate created = createTemplate(name, bankName, bgImage, millisecondsOf(clock_()));
  const std::string id = templateText(created, "id");
  TemplateList templates = templates_;
  templates.push_back(std::move(created));
  setTemplates(std::move(templates));
  setActiveTemplateId(id);
  showToast("Created template " + inQuotes(name));
}

void AppState::onDeleteTemplate(std::string_view id) {
  if (templates_.size() <= 1) {
    cannotDeleteMessage_ =
        "Cannot delete the only remaining template. Please create another template first.";
    return;
  }
  if (std::optional<ChequeTemplate> found = findTemplate(templates_, id)) {
    templatePendingDelete_ = std::move(*found);
  }
}

void AppState::confirmDeleteTemplate() {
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
  onSaveTemplate(resetTemplate(activeTemplate()));
  setCalibration(calibrationAfterTemplateReset(calibration_));
}

void AppState::onChangeCalibration(CalibrationSettings calibration) {
  const bool scaleChanged = numberingScaleOf(calibration) != numberingScaleOf(calibration_);
  setCalibration(std::move(calibration));
  if (scaleChanged) wordsFollowAmount();
}

// --- the register ------------------------------------------------------------

void AppState::onSelectRecord(std::string_view id) {
  std::optional<ChequeRecord> record = findRecord(records_, id);
  if (!record) return;
  setActiveTemplateId(recordText(*record, "bankId"));
  ChequeData loaded = chequeFromRecord(*record);
  const bool amountChanged = loaded.amount != currentCheque_.amount;
  currentCheque_ = std::move(loaded);
  if (amountChanged) wordsFollowAmount();
  showToast("Loaded cheque for " + inQuotes(currentCheque_.payee) + " into editor");
}

void AppState::onDeleteRecord(std::string_view id) {
  setRecords(withoutRecord(std::move(records_), id));
  if (currentCheque_.id == id) currentCheque_.id.reset();
  showToast("Cheque removed from register");
}

void AppState::onUpdateRecordStatus(std::string_view id, RecordStatus status) {
  setRecords(withRecordStatus(std::move(records_), id, status));
  showToast("Status updated to " + std::string(recordStatusText(status)));
}

void AppState::onDirectPrint(std::string_view id) {
  if (!findRecord(records_, id)) return;
  onSelectRecord(id);
  printDialogOpen_ = true;
}

void AppState::onCreateForDate(std::string_view date) {
  currentCheque_.date = std::string(date);
  calendarOpen_ = false;
  showToast("Cheque date set to " + std::string(date));
}

// --- toast -------------------------------------------------------------------

void AppState::showToast(std::string text) { toastMessage_ = std::move(text); }

void AppState::dismissToast() { toastMessage_.reset(); }

// --- persistence -------------------------------------------------------------

void AppState::setTemplates(TemplateList templates) {
  templates_ = std::move(templates);
  write(kTemplatesKey, templatesText(templates_));
}

void AppState::setActiveTemplateId(std::string id) {
  if (id == activeTemplateId_) return;
  activeTemplateId_ = std::move(id);
  write(kActiveTemplateKey, activeTemplateId_);
}

void AppState::setCalibration(CalibrationSettings calibration) {
  calibration_ = std::move(calibration);
  write(kCalibrationKey, calibrationText(calibration_));
}

void AppState::setRecords(RecordList records) {
  records_ = std::move(records);
  ++recordsVersion_;
  registerIndex_.reset();
  write(kRecordsKey, recordsText(records_));
}

void AppState::setSavedPayees(PayeeList payees) {
  savedPayees_ = std::move(payees);
  write(kPayeesKey, savedPayeesText(savedPayees_));
}

void AppState::write(std::string_view key, std::string_view text) {
  if (Status saved = store_->set(key, text); !saved.ok() && log_) {
    log_("Saving " + std::string(key) + " failed: " + saved.error());
  }
}

// --- snapshot ----------------------------------------------------------------

namespace {

Json optionalText(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

Json optionalNumber(const std::optional<double>& number) {
  return number ? Json(*number) : Json(nullptr);
}

Json previewJson(const PreviewPlacement& p) {
  return Json{{"fontSizeScale", p.fontSizeScale},
              {"addStarProtection", p.addStarProtection},
              {"skipPreprintedYear", p.skipPreprintedYear},
              {"dateBoxWidth", p.dateBoxWidth},
              {"dateStartX", optionalNumber(p.dateStartX)},
              {"dateStartY", optionalNumber(p.dateStartY)},
              {"amountX", optionalNumber(p.amountX)},
              {"amountY", optionalNumber(p.amountY)},
              {"crossingX", p.crossingX},
              {"crossingY", p.crossingY}};
}

}  // namespace

Json AppState::snapshot() const {
  const std::string todayDate = today();
  const RecordCounts counts = countRecords(records_, todayDate);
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
  snapshot["today"] = todayDate;
  snapshot["dueCount"] = counts.due;
  snapshot["totalSavedCount"] = counts.total;
  snapshot["canPrint"] = canPrint();
  snapshot["preview"] = previewJson(preview());
  return snapshot;
}

}  // namespace ledrimo
