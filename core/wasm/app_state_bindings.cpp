// The application state as one JS object: the views read its snapshot and
// call its operations. Values cross as JSON text or plain texts.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "js_store.hpp"
#include "ledrimo/state/app_state.hpp"

#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

std::optional<AppView> viewNamed(const std::string& name) {
  if (name == "templateEditor") return AppView::TemplateEditor;
  if (name == "printDialog") return AppView::PrintDialog;
  if (name == "register") return AppView::Register;
  if (name == "calendar") return AppView::Calendar;
  return std::nullopt;
}

val memberOf(const val& options, const char* name) {
  return options.typeOf().as<std::string>() == "object" && !options.isNull() ? options[name]
                                                                            : val::undefined();
}

Clock clockFrom(const val& options) {
  const val now = memberOf(options, "now");
  if (now.typeOf().as<std::string>() != "function") return systemClock();
  return [now] {
    const auto ms = static_cast<int64_t>(now().as<double>());
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
}

ConsoleLog logFrom(const val& options) {
  const val log = memberOf(options, "log");
  if (log.typeOf().as<std::string>() == "function") {
    return [log](std::string_view message) { log(std::string(message)); };
  }
  return [](std::string_view message) {
    val::global("console").call<void>("error", std::string(message));
  };
}

class AppStateJs {
 public:
  // store: {getItem, setItem} (see JsStore); options: {now?: () => ms, log?: (text) => void}.
  AppStateJs(val store, val options)
      : store_(std::move(store)), state_(AppState::load(store_, clockFrom(options), logFrom(options))) {}

  std::string snapshot() const { return jsonText(state_.snapshot()); }
  std::string records() const {
    Json list = Json::array();
    for (const ChequeRecord& record : state_.records()) list.push_back(record);
    return jsonText(list);
  }
  void writeBackAfterStart() { state_.writeBackAfterStart(); }

  void onOpenSettings() { state_.onOpenSettings(); }
  void onPrintClick() { state_.onPrintClick(); }
  void onOpenRecords() { state_.onOpenRecords(); }
  void onOpenCalendar() { state_.onOpenCalendar(); }
  void onSwitchToCalendar() { state_.onSwitchToCalendar(); }
  void onOpenRegister() { state_.onOpenRegister(); }
  void onClose(std::string view) {
    if (auto v = viewNamed(view)) state_.onClose(*v);
  }

  void onChange(std::string chequeJson) { state_.onChange(chequeDataFromJson(parsedJson(chequeJson))); }
  void setIsManualWords(bool manual) { state_.setIsManualWords(manual); }
  void onToggleSkipYear(bool skip) { state_.onToggleSkipYear(skip); }
  void onSaveCheque() { state_.onSaveCheque(); }
  void onResetForm() { state_.onResetForm(); }
  void onDeleteSavedPayee(std::string name) { state_.onDeleteSavedPayee(name); }
  void onPrinted() { state_.onPrinted(); }

  void onSelectTemplate(std::string id) { state_.onSelectTemplate(id); }
  void onSaveTemplate(std::string templateJson) { state_.onSaveTemplate(parsedJson(templateJson)); }
  void onCreateTemplate(std::string name, std::string bankName, std::string bgImage) {
    state_.onCreateTemplate(name, bankName, bgImage);
  }
  void onDeleteTemplate(std::string id) { state_.onDeleteTemplate(id); }
  void confirmDeleteTemplate() { state_.confirmDeleteTemplate(); }
  void cancelDeleteTemplate() { state_.cancelDeleteTemplate(); }
  void dismissCannotDelete() { state_.dismissCannotDelete(); }
  void onResetTemplate() { state_.onResetTemplate(); }
  void onChangeCalibration(std::string calibrationJson) {
    Json calibration = parsedJson(calibrationJson);
    if (calibration.is_object()) state_.onChangeCalibration(std::move(calibration));
  }

  void onSelectRecord(std::string id) { state_.onSelectRecord(id); }
  void onDeleteRecord(std::string id) { state_.onDeleteRecord(id); }
  void onUpdateRecordStatus(std::string id, std::string status) {
    if (auto s = parseRecordStatus(status)) state_.onUpdateRecordStatus(id, *s);
  }
  void onDirectPrint(std::string id) { state_.onDirectPrint(id); }
  void onCreateForDate(std::string date) { state_.onCreateForDate(date); }

  void showToast(std::string text) { state_.showToast(std::move(text)); }
  void dismissToast() { state_.dismissToast(); }

 private:
  JsStore store_;
  AppState state_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_app_state) {
  emscripten::class_<AppStateJs>("AppState")
      .constructor<val, val>()
      .function("snapshot", &AppStateJs::snapshot)
      .function("records", &AppStateJs::records)
      .function("writeBackAfterStart", &AppStateJs::writeBackAfterStart)
      .function("onOpenSettings", &AppStateJs::onOpenSettings)
      .function("onPrintClick", &AppStateJs::onPrintClick)
      .function("onOpenRecords", &AppStateJs::onOpenRecords)
      .function("onOpenCalendar", &AppStateJs::onOpenCalendar)
      .function("onSwitchToCalendar", &AppStateJs::onSwitchToCalendar)
      .function("onOpenRegister", &AppStateJs::onOpenRegister)
      .function("onClose", &AppStateJs::onClose)
      .function("onChange", &AppStateJs::onChange)
      .function("setIsManualWords", &AppStateJs::setIsManualWords)
      .function("onToggleSkipYear", &AppStateJs::onToggleSkipYear)
      .function("onSaveCheque", &AppStateJs::onSaveCheque)
      .function("onResetForm", &AppStateJs::onResetForm)
      .function("onDeleteSavedPayee", &AppStateJs::onDeleteSavedPayee)
      .function("onPrinted", &AppStateJs::onPrinted)
      .function("onSelectTemplate", &AppStateJs::onSelectTemplate)
      .function("onSaveTemplate", &AppStateJs::onSaveTemplate)
      .function("onCreateTemplate", &AppStateJs::onCreateTemplate)
      .function("onDeleteTemplate", &AppStateJs::onDeleteTemplate)
      .function("confirmDeleteTemplate", &AppStateJs::confirmDeleteTemplate)
      .function("cancelDeleteTemplate", &AppStateJs::cancelDeleteTemplate)
      .function("dismissCannotDelete", &AppStateJs::dismissCannotDelete)
      .function("onResetTemplate", &AppStateJs::onResetTemplate)
      .function("onChangeCalibration", &AppStateJs::onChangeCalibration)
      .function("onSelectRecord", &AppStateJs::onSelectRecord)
      .function("onDeleteRecord", &AppStateJs::onDeleteRecord)
      .function("onUpdateRecordStatus", &AppStateJs::onUpdateRecordStatus)
      .function("onDirectPrint", &AppStateJs::onDirectPrint)
      .function("onCreateForDate", &AppStateJs::onCreateForDate)
      .function("showToast", &AppStateJs::showToast)
      .function("dismissToast", &AppStateJs::dismissToast);
}

}  // namespace ledrimo::wasm
