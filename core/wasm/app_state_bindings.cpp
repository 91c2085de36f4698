// The application state as one JS object: the views read its snapshot and
// call its operations. Values cross as JSON text or plain texts.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "js_store.hpp"
#include "ledrimo/batch/column_mapping.hpp"
#include "ledrimo/batch/payment_rows.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/printing/reprint.hpp"
#include "ledrimo/register/calendar.hpp"
#include "ledrimo/register/register_csv.hpp"
#include "ledrimo/register/register_query.hpp"
#include "ledrimo/state/app_state.hpp"

#include "guarded.hpp"
#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

// Maps the view names JavaScript sends to AppView; any other name gives nothing, and onClose then
// does nothing.
std::optional<AppView> viewNamed(const std::string& name) {
  if (name == "templateEditor") return AppView::TemplateEditor;
  if (name == "printDialog") return AppView::PrintDialog;
  if (name == "register") return AppView::Register;
  if (name == "calendar") return AppView::Calendar;
  return std::nullopt;
}

// {payee, amount, date, crossing, chequeNumber}: each a column or null.
Json columnsJson(const ColumnMapping& mapping) {
  Json json = Json::object();
  for (const BatchField field : kBatchFields) {
    const std::optional<std::size_t> column = mapping.column(field);
    // Every batch field gets a key, null when the mapping has no column for it, so the view always
    // sees the full set.
    json[std::string(batchFieldName(field))] = column ? Json(*column) : Json(nullptr);
  }
  return json;
}

// The mapping as the review dialog sends it; nothing when it sends none.
std::optional<ColumnMapping> mappingFromJson(const Json& json) {
  // A non-object (null, a failed parse or a list) means no mapping was sent. An object always
  // yields a mapping, even when none of its entries are usable.
  if (!json.is_object()) return std::nullopt;
  ColumnMapping mapping;
  for (const auto& [name, column] : json.items()) {
    const std::optional<BatchField> field = parseBatchField(name);
    // Unknown field names and columns that are not unsigned whole numbers (negative, fractional,
    // text) are skipped without error.
    if (field && column.is_number_unsigned()) mapping.setColumn(*field, column.get<std::size_t>());
  }
  return mapping;
}

// Non-string elements become empty texts rather than being dropped, so each text keeps its column
// position. Input that is not a list gives an empty vector.
std::vector<std::string> textsFromJson(const Json& json) {
  std::vector<std::string> texts;
  if (!json.is_array()) return texts;
  for (const Json& element : json)
    texts.push_back(element.is_string() ? element.get<std::string>() : "");
  return texts;
}

// Reads a member only from a non-null object; typeof null is "object" in JavaScript, hence the
// separate isNull test.
val memberOf(const val& options, const char* name) {
  return options.typeOf().as<std::string>() == "object" && !options.isNull() ? options[name]
                                                                             : val::undefined();
}

// When options.now is a function, the clock calls it on every reading and takes its result as
// milliseconds since the epoch; otherwise it is systemClock.
Clock clockFrom(const val& options) {
  const val now = memberOf(options, "now");
  if (now.typeOf().as<std::string>() != "function") return systemClock();
  return [now] {
    // The double is cut to whole milliseconds; a fraction of a millisecond is lost.
    const auto ms = static_cast<int64_t>(now().as<double>());
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
}

ConsoleLog logFrom(const val& options) {
  const val log = memberOf(options, "log");
  // With options.log a function, messages go to it; otherwise they go to console.error.
  if (log.typeOf().as<std::string>() == "function") {
    return [log](std::string_view message) { log(std::string(message)); };
  }
  return [](std::string_view message) {
    val::global("console").call<void>("error", std::string(message));
  };
}

// A count or offset from JavaScript as an index: NaN, infinities and
// negative numbers count as 0, fractions are cut.
size_t indexFrom(double value, size_t limit) {
  // !(value > 0) is true for NaN as well as for zero and negatives, because every comparison with
  // NaN is false.
  if (!(value > 0)) return 0;
  // Values at or past limit become limit before the cast, so a huge or infinite double never
  // overflows size_t: indexFrom(7.9, 5) is 5, indexFrom(3.9, 5) is 3.
  return value >= static_cast<double>(limit) ? limit : static_cast<size_t>(value);
}

// The register's record counts as one flat JSON object with seven members.
Json countsJson(const RecordCounts& counts) {
  Json json{{"total", counts.total},
            {"due", counts.due},
            {"postdated", counts.postdated},
            {"printed", counts.printed},
            {"saved", counts.saved}};
  json["stale"] = counts.stale;
  json["spoiled"] = counts.spoiled;
  return json;
}

Json badgeJson(std::string_view label, std::string_view colour) {
  return Json{{"label", label}, {"colour", colour}};
}

// One calendar cell with its day, flags, totals and the four marker flags nested under "markers".
Json cellJson(const CalendarCell& cell) {
  return Json{{"date", cell.day.date},
              {"day", cell.day.day},
              {"inShownMonth", cell.day.inShownMonth},
              {"isToday", cell.isToday},
              {"isSelected", cell.isSelected},
              {"count", cell.count},
              {"total", cell.total},
              {"totalText", cell.totalText},
              {"markers", Json{{"due", cell.markers.due},
                               {"printed", cell.markers.printed},
                               {"postdated", cell.markers.postdated},
                               {"stale", cell.markers.stale}}}};
}

Json figuresJson(const MonthFigures& figures) {
  return Json{{"monthTotal", figures.monthTotal},
              {"monthCount", figures.monthCount},
              {"printedTotal", figures.printedTotal},
              {"printedCount", figures.printedCount},
              {"due", figures.due},
              {"postdated", figures.postdated},
              {"stale", figures.stale},
              {"spoiled", figures.spoiled}};
}

// {"record": {…}, "<badge>": {label, colour}}, the record in its stored form.
void appendRow(std::string& out, const ChequeRecord& record, std::string_view badge,
               const Json& label) {
  // Built as text rather than Json because the record writes its own stored JSON text through
  // appendJsonText; only the badge goes through jsonText.
  out += "{\"record\":";
  record.appendJsonText(out);
  out += ",\"";
  out += badge;
  out += "\":";
  out += jsonText(label);
  // The closing brace is always the last character written, which registerRows relies on when it
  // removes it to add links.
  out += '}';
}

// Wraps one AppState for JavaScript. Most methods forward to state_ after turning JSON text or
// plain strings into the state's types, and return JSON text or a plain message. Texts that do not
// parse or do not fit are dropped or defaulted rather than thrown on. It also keeps the last
// register query and the positions it showed, so registerRows can page through them and re-run the
// query when the records change.
class AppStateJs {
 public:
  // store: {getItem, setItem} (see JsStore); options: {now?: () => ms, log?: (text) => void}.
  AppStateJs(val store, val options)
      : store_(std::move(store)),
        state_(AppState::load(store_, clockFrom(options), logFrom(options))) {}

  // The whole state snapshot as JSON text for the views to read.
  std::string snapshot() const { return jsonText(state_.snapshot()); }
  std::string records() const { return recordsText(state_.records()); }
  void writeBackAfterStart() { state_.writeBackAfterStart(); }
  void addRecordRows(std::string rows) { state_.addRecordRows(rows); }
  // positions: a JSON list of whole numbers.
  void setAsideRecordRows(std::string positions) {
    // Unparseable text or a non-list gives an empty list, which is still passed on; entries that
    // are not whole numbers (fractions, text) are dropped.
    std::vector<int64_t> whole;
    // With exceptions off, a parse failure returns a discarded value instead of throwing, and
    // is_array on it is false.
    const Json parsed = Json::parse(positions, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_array()) {
      for (const Json& position : parsed) {
        if (position.is_number_integer()) whole.push_back(position.get<int64_t>());
      }
    }
    state_.setAsideRecordRows(whole);
  }
  void finishRecordRows() { state_.finishRecordRows(); }

  void onOpenSettings() { state_.onOpenSettings(); }
  void onPrintClick() { state_.onPrintClick(); }
  void onOpenRecords() { state_.onOpenRecords(); }
  void onOpenCalendar() { state_.onOpenCalendar(); }
  void onSwitchToCalendar() { state_.onSwitchToCalendar(); }
  void onOpenRegister() { state_.onOpenRegister(); }
  void onClose(std::string view) {
    // Names viewNamed does not know are ignored.
    if (auto v = viewNamed(view)) state_.onClose(*v);
  }

  void onChange(std::string chequeJson) {
    // The cheque fields come from parsedJson's result through chequeDataFromJson.
    state_.onChange(chequeDataFromJson(parsedJson(chequeJson)));
  }
  void setIsManualWords(bool manual) { state_.setIsManualWords(manual); }
  void onToggleSkipYear(bool skip) { state_.onToggleSkipYear(skip); }
  void onSaveCheque() { state_.onSaveCheque(); }
  void onResetForm() { state_.onResetForm(); }
  void onDeleteSavedPayee(std::string name) { state_.onDeleteSavedPayee(name); }
  void onPrinted() { state_.onPrinted(); }
  // The question before printing the form's cheque again; empty when none.
  std::string reprintQuestion() const {
    // Asks using the current records and the form's cheque; empty when no question applies.
    return ledrimo::reprintQuestion(state_.records(), state_.currentCheque()).value_or("");
  }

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
    // Only a JSON object is passed on; any other calibration text leaves the calibration
    // unchanged.
    if (calibration.is_object()) state_.onChangeCalibration(std::move(calibration));
  }

  void onSelectRecord(std::string id) { state_.onSelectRecord(id); }
  void onDeleteRecord(std::string id) { state_.onDeleteRecord(id); }
  void onUpdateRecordStatus(std::string id, std::string status) {
    // A status text parseRecordStatus does not recognise changes nothing.
    if (auto s = parseRecordStatus(status)) state_.onUpdateRecordStatus(id, *s);
  }
  void onSpoilRecord(std::string id, std::string reason) { state_.onSpoilRecord(id, reason); }
  void onPrintOnNextLeaf(std::string id) { state_.onPrintOnNextLeaf(id); }
  void onDirectPrint(std::string id) { state_.onDirectPrint(id); }
  void onCreateForDate(std::string date) { state_.onCreateForDate(date); }
  void confirmFormReplacement() { state_.confirmFormReplacement(); }
  void cancelFormReplacement() { state_.cancelFormReplacement(); }

  void showToast(std::string text) { state_.showToast(std::move(text)); }
  void dismissToast() { state_.dismissToast(); }
  void onWriteSettled(std::string key, std::string error) { state_.onWriteSettled(key, error); }
  void onRetrySave() { state_.onRetrySave(); }

  // entry: {accountName, accountNumber, firstLeaf, lastLeaf, startedOn}; the
  // reason the book is refused, empty when it was added.
  std::string onAddChequeBook(std::string entryJson) {
    // Missing or non-string members become empty texts; the first member of the entry passed on is
    // always empty here.
    const Json entry = parsedJson(entryJson);
    const auto text = [&entry](const char* name) {
      return entry.is_object() && entry.contains(name) && entry[name].is_string()
                 ? entry[name].get<std::string>()
                 : std::string();
    };
    const Status added =
        state_.onAddChequeBook({"", text("accountName"), text("accountNumber"), text("firstLeaf"),
                                text("lastLeaf"), text("startedOn")});
    // Empty on success, else the refusal text.
    return added.ok() ? std::string() : added.error();
  }
  void onSetChequeBookClosed(std::string id, bool closed) {
    state_.onSetChequeBookClosed(id, closed);
  }

  // rows: [{...cheque, leftOut}], each a cheque as onChange takes it; JSON
  // {batchId} when saved, {error} when refused.
  std::string onSaveBatch(std::string rowsJson) {
    // Input that is not a list gives no rows, but the empty list is still passed to onSaveBatch.
    const Json list = parsedJson(rowsJson);
    std::vector<BatchRow> rows;
    if (list.is_array()) {
      for (const Json& element : list) {
        // For a non-object element the iterator is set to end(), so the row counts as not left
        // out.
        const auto leftOut = element.is_object() ? element.find("leftOut") : element.end();
        // Only a JSON true leaves a row out; "true" as text or 1 keeps it in.
        rows.push_back(BatchRow{chequeDataFromJson(element), leftOut != element.end() &&
                                                                 leftOut->is_boolean() &&
                                                                 leftOut->get<bool>()});
      }
    }
    const Result<std::string> saved = state_.onSaveBatch(rows);
    // Either {"batchId": …} or {"error": …}, never both.
    return jsonText(saved.ok() ? Json{{"batchId", saved.value()}} : Json{{"error", saved.error()}});
  }
  // The reason the batch stays, empty when removed.
  std::string onRemoveBatch(std::string batchId) {
    // Empty on success, else the reason the batch stays.
    const Status removed = state_.onRemoveBatch(batchId);
    return removed.ok() ? std::string() : removed.error();
  }
  void onStartBatchRun(std::string batchId) { state_.onStartBatchRun(batchId); }
  void onBatchLeafPrinted() { state_.onBatchLeafPrinted(); }
  // JSON {leaves: [{rowId, rowNumber, leafNumber, cheque}], stopMessage}:
  // the run's rows from its next one on, on the leaves they will get.
  std::string batchLeavesAhead() {
    // Each leaf carries its row id, a name built from its ordinal and payee, its leaf number or
    // null when it has none, and its cheque. "contents" is built by batchFileContents from the
    // same leaves.
    const BatchLeavesAhead ahead = state_.batchLeavesAhead();
    Json leaves = Json::array();
    for (const BatchLeaf& leaf : ahead.leaves) {
      leaves.push_back(Json{{"rowId", leaf.rowId},
                            {"rowName", batchRowName(leaf.ordinal, leaf.cheque.payee)},
                            {"leafNumber", leaf.leaf ? Json(*leaf.leaf) : Json(nullptr)},
                            {"cheque", chequeDataToJson(leaf.cheque)}});
    }
    return jsonText(
        Json{{"leaves", std::move(leaves)},
             {"contents", batchFileContents(ahead.leaves)},
             {"stopMessage", ahead.stopMessage ? Json(*ahead.stopMessage) : Json(nullptr)}});
  }
  // leavesJson: [{rowId, leafNumber}] of the pages printed, in page order.
  void onBatchLeavesPrinted(std::string leavesJson) {
    // Input that is not a list passes an empty list to onBatchLeavesPrinted.
    const Json list = parsedJson(leavesJson);
    std::vector<BatchLeaf> leaves;
    if (list.is_array()) {
      for (const Json& element : list) {
        if (!element.is_object() || !element.contains("rowId") || !element["rowId"].is_string()) {
          // break rather than continue: only the pages before the first malformed entry are
          // reported, so the list handed on never skips a page in the middle.
          break;
        }
        BatchLeaf leaf;
        leaf.rowId = element["rowId"].get<std::string>();
        const auto number = element.find("leafNumber");
        // A leaf number that is missing or not a string leaves leaf unset.
        if (number != element.end() && number->is_string()) leaf.leaf = number->get<std::string>();
        leaves.push_back(std::move(leaf));
      }
    }
    state_.onBatchLeavesPrinted(leaves);
  }
  void onBatchLeafFailed(std::string errorText) { state_.onBatchLeafFailed(errorText); }
  void onBatchSpoilAndRetry(std::string reason) { state_.onBatchSpoilAndRetry(reason); }
  void onStopBatchRun() { state_.onStopBatchRun(); }
  void onCloseBatchRun() { state_.onCloseBatchRun(); }
  // The payment list's bytes read for review. mappingJson: the chosen
  // mapping, or null for the kept one (else the guess); editsJson:
  // [{line, fields}]; leftOutJson: [line] of rows the user leaves out. JSON
  // {error} when the file cannot be read, else {header, mapping,
  // mappingProblem, keptMappingProblem, rows: [row], included, total,
  // summary}: what saving would store (paymentListTotal).
  std::string reviewPaymentList(std::string bytes, std::string mappingJson, std::string editsJson,
                                std::string leftOutJson) const {
    // Edits without an unsigned line number are skipped. A missing "fields" gives a null Json and
    // so an empty list of texts.
    std::vector<CsvRow> edits;
    const Json editList = parsedJson(editsJson);
    if (editList.is_array()) {
      for (const Json& edit : editList) {
        if (!edit.is_object() || !edit.contains("line") || !edit["line"].is_number_unsigned())
          continue;
        edits.push_back(
            CsvRow{edit["line"].get<std::size_t>(), textsFromJson(edit.value("fields", Json()))});
      }
    }
    const Result<PaymentListReview> review =
        state_.reviewPaymentList(bytes, mappingFromJson(parsedJson(mappingJson)), edits);
    // A file that cannot be read returns only {"error"}, before the left-out lines are even
    // parsed.
    if (!review.ok()) return jsonText(Json{{"error", review.error()}});
    const PaymentImport& imported = review.value().import;
    std::set<std::size_t> leftOut;
    const Json leftOutList = parsedJson(leftOutJson);
    if (leftOutList.is_array()) {
      for (const Json& line : leftOutList) {
        // Entries that are not unsigned whole numbers are ignored, and repeated lines count once
        // in the set.
        if (line.is_number_unsigned()) leftOut.insert(line.get<std::size_t>());
      }
    }
    Json rows = Json::array();
    for (const PaymentRow& row : imported.rows) rows.push_back(paymentRowToJson(row));
    // The total covers only the rows whose lines are not in leftOut.
    const PaymentListTotal total = paymentListTotal(imported.rows, leftOut);
    // A problem text, or null when there is none.
    const auto problem = [](const std::optional<std::string>& text) {
      return text ? Json(*text) : Json(nullptr);
    };
    return jsonText(Json{{"header", imported.table.header.fields},
                         {"mapping", columnsJson(imported.mapping)},
                         {"mappingProblem", problem(review.value().mappingProblem)},
                         {"keptMappingProblem", problem(review.value().keptMappingProblem)},
                         {"rows", std::move(rows)},
                         {"included", total.included},
                         {"total", total.total},
                         {"summary", total.summary}});
  }
  // Keeps the confirmed mapping for the next import; the reason it was not
  // kept, empty when it was.
  std::string onKeepImportMapping(std::string mappingJson, std::string headerJson) {
    const std::optional<ColumnMapping> mapping = mappingFromJson(parsedJson(mappingJson));
    // A mapping that is not a JSON object is refused here without calling the state.
    if (!mapping) return "No column mapping was given.";
    // Header cells that are not strings are passed as empty texts, keeping their column positions.
    const Status kept = state_.onKeepImportMapping(*mapping, textsFromJson(parsedJson(headerJson)));
    return kept.ok() ? std::string() : kept.error();
  }
  // [{number, outcome, recordId, payee, date}] for every leaf of the book.
  std::string leafAudit(std::string bookId) const {
    Json leaves = Json::array();
    // One entry per audited leaf in the order leafAudit returns them, with the outcome as text.
    for (const AuditedLeaf& leaf : state_.leafAudit(bookId)) {
      leaves.push_back(Json{{"number", leaf.number},
                            {"outcome", leafOutcomeText(leaf.outcome)},
                            {"recordId", leaf.recordId},
                            {"payee", leaf.payee},
                            {"date", leaf.date}});
    }
    return jsonText(leaves);
  }
  std::string leafAuditCsv(std::string bookId) const {
    // Recomputes the audit on each call rather than reusing an earlier leafAudit result.
    return ledrimo::leafAuditCsv(state_.leafAudit(bookId));
  }

  // --- the register's queries ------------------------------------------------

  double recordsVersion() const { return static_cast<double>(state_.recordsVersion()); }

  // {counts, shownCount, totalAmount}; the shown positions stay here for registerRows.
  std::string queryRegister(std::string filter, std::string search, std::string sort,
                            std::string today) {
    // Unknown filter or sort texts fall back to All and DateDesc.
    lastQuery_.filter = parseRecordFilter(filter).value_or(RecordFilter::All);
    lastQuery_.search = std::move(search);
    lastQuery_.sort = parseRecordSort(sort).value_or(RecordSort::DateDesc);
    // Stored with the query so that a re-run from registerRows uses the same today as the counts
    // returned here.
    lastToday_ = std::move(today);
    // Also replaces shown_ and shownVersion_, which registerRows pages through.
    RegisterSummary summary = runLastQuery();
    return jsonText(Json{{"counts", countsJson(summary.counts)},
                         {"shownCount", shown_.size()},
                         {"totalAmount", summary.totalAmount}});
  }

  // [{record, due: {label, colour}}] for shown positions [offset, offset + count).
  std::string registerRows(double offset, double count, std::string today) {
    // Records changed since the last query: its positions would name other records.
    if (shownVersion_ != state_.recordsVersion()) runLastQuery();
    // first is clamped to the shown count and count to what remains after first, so last never
    // passes shown_.size(). With 25 shown, offset 20 and count 10 give rows 20 to 24; an offset
    // past the end gives "[]".
    const size_t first = indexFrom(offset, shown_.size());
    const size_t last = first + indexFrom(count, shown_.size() - first);
    std::string rows = "[";
    for (size_t i = first; i < last; ++i) {
      // shown_ holds positions in state_.records(); they match the current records because of the
      // version check above.
      const ChequeRecord& record = state_.records()[shown_[i]];
      // The due badge uses the today passed to this call, not the one stored with the query.
      const RecordDue due = recordDueState(record, today);
      if (i > first) rows += ',';
      appendRow(rows, record, "due", badgeJson(due.label, due.colour));
      // With links, appendRow's closing brace is taken off, the links member added and the brace
      // put back, so {"record":…,"due":…} becomes {"record":…,"due":…,"links":…}.
      if (const std::optional<std::string> links = state_.recordLinks(record)) {
        rows.pop_back();  // the row's closing brace
        rows += ",\"links\":" + jsonText(Json(*links)) + '}';
      }
    }
    rows += ']';
    return rows;
  }

  // Stale cheques say so in their status, on the state's today.
  std::string registerCsv() const { return ledrimo::registerCsv(state_.records(), state_.today()); }

  // {cells: [...], figures: {...}}
  std::string calendarMonth(double year, double month0, std::string today, std::string selected,
                            std::string filter, std::string search) const {
    CalendarQuery query;
    // Out-of-range numbers from JavaScript must not overflow the conversions.
    query.year = std::isfinite(year) ? static_cast<int64_t>(std::clamp(year, -1e6, 1e6)) : 0;
    // NaN and infinities become 0, and e.g. a month0 of 1e9 is clamped to 1e6 before the int cast.
    query.month0 = std::isfinite(month0) ? static_cast<int>(std::clamp(month0, -1e6, 1e6)) : 0;
    query.today = std::move(today);
    query.selected = std::move(selected);
    // An unknown filter text falls back to All.
    query.filter = parseCalendarFilter(filter).value_or(CalendarFilter::All);
    query.search = std::move(search);
    const CalendarMonth month = ledrimo::calendarMonth(state_.registerIndex(), query);
    Json cells = Json::array();
    for (const CalendarCell& cell : month.cells) cells.push_back(cellJson(cell));
    return jsonText(Json{{"cells", std::move(cells)}, {"figures", figuresJson(month.figures)}});
  }

  // {records: [{record, pill: {label, colour}}], total}
  std::string recordsOnDate(std::string date, std::string today) const {
    // positions index into state_.records(); each row's pill uses the caller's today.
    const DayRecords day = ledrimo::recordsOnDate(state_.registerIndex(), date);
    std::string text = "{\"records\":[";
    for (size_t i = 0; i < day.positions.size(); ++i) {
      const ChequeRecord& record = state_.records()[day.positions[i]];
      const StatusPill pill = calendarPill(record, today);
      if (i > 0) text += ',';
      appendRow(text, record, "pill", badgeJson(pill.label, pill.colour));
    }
    text += "],\"total\":";
    // The day's total goes through jsonText as a JSON number.
    text += jsonText(Json(day.total));
    text += '}';
    return text;
  }

 private:
  // Runs lastQuery_ against the current register index and keeps its shown positions with the
  // records version they belong to. The returned summary's shown vector has been moved out, so
  // callers read shown_ instead.
  RegisterSummary runLastQuery() {
    RegisterSummary summary =
        ledrimo::queryRegister(state_.registerIndex(), lastQuery_, lastToday_);
    shown_ = std::move(summary.shown);
    shownVersion_ = state_.recordsVersion();
    return summary;
  }

  // Declared before state_ because members are built in declaration order and state_'s initialiser
  // passes store_ to AppState::load.
  JsStore store_;
  AppState state_;
  // The last register query and the positions it showed, for paging through them.
  RegisterQuery lastQuery_;
  std::string lastToday_;
  std::vector<size_t> shown_;
  // Starts at 0. A registerRows call before any queryRegister therefore re-runs the
  // default-constructed query, unless recordsVersion() is also 0; in that case it pages through
  // the still-empty shown_.
  uint64_t shownVersion_ = 0;
};

// A plain function, so construction goes through guarded like every method. The object belongs to
// the JavaScript handle and is freed by calling its delete().
AppStateJs* newAppStateJs(val store, val options) {
  return new AppStateJs(std::move(store), std::move(options));
}

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_app_state) {
  // Registers AppStateJs as the JavaScript class AppState. Each public method is exposed under its
  // own C++ name and wrapped in guarded, so a method added to the class needs a line here to be
  // reachable from JavaScript.
  emscripten::class_<AppStateJs>("AppState")
      .constructor(guarded<&newAppStateJs>)
      .function("snapshot", guarded<&AppStateJs::snapshot>)
      .function("records", guarded<&AppStateJs::records>)
      .function("writeBackAfterStart", guarded<&AppStateJs::writeBackAfterStart>)
      .function("addRecordRows", guarded<&AppStateJs::addRecordRows>)
      .function("finishRecordRows", guarded<&AppStateJs::finishRecordRows>)
      .function("setAsideRecordRows", guarded<&AppStateJs::setAsideRecordRows>)
      .function("onOpenSettings", guarded<&AppStateJs::onOpenSettings>)
      .function("onPrintClick", guarded<&AppStateJs::onPrintClick>)
      .function("onOpenRecords", guarded<&AppStateJs::onOpenRecords>)
      .function("onOpenCalendar", guarded<&AppStateJs::onOpenCalendar>)
      .function("onSwitchToCalendar", guarded<&AppStateJs::onSwitchToCalendar>)
      .function("onOpenRegister", guarded<&AppStateJs::onOpenRegister>)
      .function("onClose", guarded<&AppStateJs::onClose>)
      .function("onChange", guarded<&AppStateJs::onChange>)
      .function("setIsManualWords", guarded<&AppStateJs::setIsManualWords>)
      .function("onToggleSkipYear", guarded<&AppStateJs::onToggleSkipYear>)
      .function("onSaveCheque", guarded<&AppStateJs::onSaveCheque>)
      .function("onResetForm", guarded<&AppStateJs::onResetForm>)
      .function("onDeleteSavedPayee", guarded<&AppStateJs::onDeleteSavedPayee>)
      .function("onPrinted", guarded<&AppStateJs::onPrinted>)
      .function("reprintQuestion", guarded<&AppStateJs::reprintQuestion>)
      .function("onSelectTemplate", guarded<&AppStateJs::onSelectTemplate>)
      .function("onSaveTemplate", guarded<&AppStateJs::onSaveTemplate>)
      .function("onCreateTemplate", guarded<&AppStateJs::onCreateTemplate>)
      .function("onDeleteTemplate", guarded<&AppStateJs::onDeleteTemplate>)
      .function("confirmDeleteTemplate", guarded<&AppStateJs::confirmDeleteTemplate>)
      .function("cancelDeleteTemplate", guarded<&AppStateJs::cancelDeleteTemplate>)
      .function("dismissCannotDelete", guarded<&AppStateJs::dismissCannotDelete>)
      .function("onResetTemplate", guarded<&AppStateJs::onResetTemplate>)
      .function("onChangeCalibration", guarded<&AppStateJs::onChangeCalibration>)
      .function("onSelectRecord", guarded<&AppStateJs::onSelectRecord>)
      .function("onDeleteRecord", guarded<&AppStateJs::onDeleteRecord>)
      .function("onUpdateRecordStatus", guarded<&AppStateJs::onUpdateRecordStatus>)
      .function("onSpoilRecord", guarded<&AppStateJs::onSpoilRecord>)
      .function("onPrintOnNextLeaf", guarded<&AppStateJs::onPrintOnNextLeaf>)
      .function("onDirectPrint", guarded<&AppStateJs::onDirectPrint>)
      .function("onCreateForDate", guarded<&AppStateJs::onCreateForDate>)
      .function("confirmFormReplacement", guarded<&AppStateJs::confirmFormReplacement>)
      .function("cancelFormReplacement", guarded<&AppStateJs::cancelFormReplacement>)
      .function("showToast", guarded<&AppStateJs::showToast>)
      .function("dismissToast", guarded<&AppStateJs::dismissToast>)
      .function("onWriteSettled", guarded<&AppStateJs::onWriteSettled>)
      .function("onRetrySave", guarded<&AppStateJs::onRetrySave>)
      .function("onAddChequeBook", guarded<&AppStateJs::onAddChequeBook>)
      .function("onSetChequeBookClosed", guarded<&AppStateJs::onSetChequeBookClosed>)
      .function("leafAudit", guarded<&AppStateJs::leafAudit>)
      .function("onSaveBatch", guarded<&AppStateJs::onSaveBatch>)
      .function("onRemoveBatch", guarded<&AppStateJs::onRemoveBatch>)
      .function("onStartBatchRun", guarded<&AppStateJs::onStartBatchRun>)
      .function("onBatchLeafPrinted", guarded<&AppStateJs::onBatchLeafPrinted>)
      .function("batchLeavesAhead", guarded<&AppStateJs::batchLeavesAhead>)
      .function("onBatchLeavesPrinted", guarded<&AppStateJs::onBatchLeavesPrinted>)
      .function("onBatchLeafFailed", guarded<&AppStateJs::onBatchLeafFailed>)
      .function("onBatchSpoilAndRetry", guarded<&AppStateJs::onBatchSpoilAndRetry>)
      .function("onStopBatchRun", guarded<&AppStateJs::onStopBatchRun>)
      .function("onCloseBatchRun", guarded<&AppStateJs::onCloseBatchRun>)
      .function("reviewPaymentList", guarded<&AppStateJs::reviewPaymentList>)
      .function("onKeepImportMapping", guarded<&AppStateJs::onKeepImportMapping>)
      .function("leafAuditCsv", guarded<&AppStateJs::leafAuditCsv>)
      .function("recordsVersion", guarded<&AppStateJs::recordsVersion>)
      .function("queryRegister", guarded<&AppStateJs::queryRegister>)
      .function("registerRows", guarded<&AppStateJs::registerRows>)
      .function("registerCsv", guarded<&AppStateJs::registerCsv>)
      .function("calendarMonth", guarded<&AppStateJs::calendarMonth>)
      .function("recordsOnDate", guarded<&AppStateJs::recordsOnDate>);
}

}  // namespace ledrimo::wasm
