// The one JavaScript-facing API of the core. Values cross as plain JS values
// (numbers, texts, arrays) or JSON text; nothing here throws into JavaScript.

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "guarded.hpp"
#include "js_store.hpp"
#include "json_text.hpp"
#include "ledrimo/cheque/amount_input.hpp"
#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/cheque/date_entry.hpp"
#include "ledrimo/cheque/saved_payees.hpp"
#include "ledrimo/cheque/text_rules.hpp"
#include "ledrimo/register/calendar.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

// A JS number, or nothing for null, undefined and anything that is not a number.
std::optional<double> optionalNumber(const val& value) {
  if (!value.isNumber()) return std::nullopt;
  return value.as<double>();
}

val textArray(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& text : texts) array.call<void>("push", text);
  return array;
}

template <size_t N>
val textArray(const std::array<std::string, N>& texts) {
  return textArray(std::vector<std::string>(texts.begin(), texts.end()));
}

std::vector<std::string> textsOf(const val& array) {
  std::vector<std::string> texts;
  if (!array.isArray()) return texts;
  const auto length = array["length"].as<unsigned>();
  for (unsigned i = 0; i < length; ++i) {
    const val item = array[i];
    if (item.isString()) texts.push_back(item.as<std::string>());
  }
  return texts;
}

val optionalTextArray(const std::optional<std::vector<std::string>>& texts) {
  return texts ? textArray(*texts) : val::null();
}

// In these three an argument left out (undefined) takes the C++ default.
std::string amountToWordsJs(val amount, val scale) {
  if (scale.isUndefined()) return amountToWords(optionalNumber(amount));
  return amountToWords(optionalNumber(amount), parseNumberingScale(scale.as<std::string>()));
}

val dateDigitBoxesJs(std::string date, val skipYear) {
  if (skipYear.isUndefined()) return textArray(dateDigitBoxes(date));
  return textArray(dateDigitBoxes(date, skipYear.as<bool>() ? SkipYear::On : SkipYear::Off));
}

std::string applyStarProtectionJs(std::string text, val on) {
  if (on.isUndefined()) return applyStarProtection(text);
  return applyStarProtection(text, on.as<bool>() ? StarProtection::On : StarProtection::Off);
}

std::string formatAmountJs(val amount) { return formatAmount(optionalNumber(amount)); }

val optionalNumberValue(const std::optional<double>& number) {
  return number ? val(*number) : val::null();
}

// { verdict: "accepted" | "refused" | "tooLong", text, amount, message }
val readAmountEntryJs(std::string previousText, std::string typedText) {
  const AmountEntry entry = readAmountEntry(previousText, typedText);
  val result = val::object();
  switch (entry.verdict) {
    case AmountEntry::Verdict::Accepted: result.set("verdict", "accepted"); break;
    case AmountEntry::Verdict::Refused: result.set("verdict", "refused"); break;
    case AmountEntry::Verdict::TooLong: result.set("verdict", "tooLong"); break;
  }
  result.set("text", entry.text);
  result.set("amount", optionalNumberValue(entry.amount));
  result.set("message", entry.message);
  return result;
}

std::string amountFieldTextJs(std::string text, val amount) {
  return amountFieldText(text, optionalNumber(amount));
}

// { verdict: "accepted" | "incomplete" | "impossible" | "refused", text, date, message }
val readDateEntryJs(std::string typed) {
  const DateEntry entry = readDateEntry(typed);
  val result = val::object();
  switch (entry.verdict) {
    case DateEntry::Verdict::Accepted: result.set("verdict", "accepted"); break;
    case DateEntry::Verdict::Incomplete: result.set("verdict", "incomplete"); break;
    case DateEntry::Verdict::Impossible: result.set("verdict", "impossible"); break;
    case DateEntry::Verdict::Refused: result.set("verdict", "refused"); break;
  }
  result.set("text", entry.text);
  result.set("date", entry.date);
  result.set("message", entry.message);
  return result;
}

std::string dateFieldTextJs(std::string typed, std::string date) {
  return dateFieldText(typed, date);
}

// [{date, day, inShownMonth}] of the Monday-first grid of a month (month0: 0 January … 11
// December).
val monthGridJs(double year, double month0) {
  // Out-of-range numbers from JavaScript must not overflow the conversions.
  const auto y = std::isfinite(year) ? static_cast<int64_t>(std::clamp(year, -1e6, 1e6)) : 0;
  const auto m = std::isfinite(month0) ? static_cast<int>(std::clamp(month0, -1e6, 1e6)) : 0;
  val days = val::array();
  for (const GridDay& day : monthGrid(y, m)) {
    val item = val::object();
    item.set("date", day.date);
    item.set("day", day.day);
    item.set("inShownMonth", day.inShownMonth);
    days.call<void>("push", item);
  }
  return days;
}

// {year, month, title} of a month, rolled over into the neighbouring years.
val shownMonthJs(double year, double month0) {
  const auto y = std::isfinite(year) ? static_cast<int64_t>(std::clamp(year, -1e6, 1e6)) : 0;
  const auto m = std::isfinite(month0) ? static_cast<int>(std::clamp(month0, -1e6, 1e6)) : 0;
  const ShownMonth month = shownMonth(y, m);
  val out = val::object();
  out.set("year", static_cast<double>(month.year));
  out.set("month", month.month0);
  out.set("title", month.title);
  return out;
}

// The same for the month of a date, else of `otherwise`, else of today.
val monthOfDateJs(std::string date, std::string otherwise) {
  const ShownMonth month = monthOfDate(date, otherwise);
  return shownMonthJs(static_cast<double>(month.year), month.month0);
}

val weekdayNamesJs() {
  val names = val::array();
  for (const std::string_view name : weekdayNames()) names.call<void>("push", std::string(name));
  return names;
}

std::string skipYearLabelDigitsJs(std::string date) { return skipYearLabelDigits(date); }

std::string todayTextJs() { return todayText(); }

// The rows of a register stored under the old single key, as JSON
// [{position, id, status, date, text}…]; empty text when it is not a list.
std::string legacyRecordRowsJs(std::string legacyText) {
  const std::optional<std::vector<RecordRow>> rows = legacyRecordRows(legacyText);
  return rows ? recordRowsJson(*rows) : std::string();
}

std::string longDateJs(std::string date) { return longDate(date); }

std::string newChequeJs(std::string templateId) {
  return jsonText(chequeDataToJson(newCheque(templateId)));
}

val loadSavedPayeesJs(val store) { return textArray(loadSavedPayees(JsStore(std::move(store)))); }

val rememberPayeeJs(val payees, std::string payee) {
  return optionalTextArray(rememberPayee(textsOf(payees), payee));
}

val deleteSavedPayeeJs(val payees, std::string name) {
  return optionalTextArray(deleteSavedPayee(textsOf(payees), name));
}

std::string storeSavedPayeesJs(val store, val payees) {
  JsStore jsStore(std::move(store));
  const Status status = storeSavedPayees(jsStore, textsOf(payees));
  return status.ok() ? "" : status.error();
}

// Bytes of the module's heap held by live allocations, for the benchmarks.
double heapInUseJs() { return static_cast<double>(mallinfo().uordblks); }

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_core) {
  using emscripten::function;
  function("amountToWords", guarded<&amountToWordsJs>);
  function("dateDigitBoxes", guarded<&dateDigitBoxesJs>);
  function("applyStarProtection", guarded<&applyStarProtectionJs>);
  function("formatAmount", guarded<&formatAmountJs>);
  function("readAmountEntry", guarded<&readAmountEntryJs>);
  function("amountFieldText", guarded<&amountFieldTextJs>);
  function("readDateEntry", guarded<&readDateEntryJs>);
  function("dateFieldText", guarded<&dateFieldTextJs>);
  function("monthGrid", guarded<&monthGridJs>);
  function("todayText", guarded<&todayTextJs>);
  function("shownMonth", guarded<&shownMonthJs>);
  function("monthOfDate", guarded<&monthOfDateJs>);
  function("weekdayNames", guarded<&weekdayNamesJs>);
  function("skipYearLabelDigits", guarded<&skipYearLabelDigitsJs>);
  function("legacyRecordRows", guarded<&legacyRecordRowsJs>);
  function("longDate", guarded<&longDateJs>);
  function("newCheque", guarded<&newChequeJs>);
  function("loadSavedPayees", guarded<&loadSavedPayeesJs>);
  function("rememberPayee", guarded<&rememberPayeeJs>);
  function("deleteSavedPayee", guarded<&deleteSavedPayeeJs>);
  function("storeSavedPayees", guarded<&storeSavedPayeesJs>);
  function("heapInUse", guarded<&heapInUseJs>);
}

}  // namespace ledrimo::wasm
