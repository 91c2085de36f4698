// The one JavaScript-facing API of the core. Values cross as plain JS values
// (numbers, texts, arrays) or JSON text; nothing here throws into JavaScript.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "ledrimo/cheque/amount_input.hpp"
#include "ledrimo/cheque/amount_words.hpp"
#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/cheque/saved_payees.hpp"
#include "js_store.hpp"
#include "guarded.hpp"
#include "json_text.hpp"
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

std::string amountToWordsJs(val amount, std::string scale) {
  return amountToWords(optionalNumber(amount), parseNumberingScale(scale));
}

val dateDigitBoxesJs(std::string date, bool skipYear) {
  return textArray(dateDigitBoxes(date, skipYear ? SkipYear::On : SkipYear::Off));
}

std::string applyStarProtectionJs(std::string text, bool on) {
  return applyStarProtection(text, on ? StarProtection::On : StarProtection::Off);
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

std::string todayTextJs() { return todayText(); }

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

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_core) {
  using emscripten::function;
  function("amountToWords", guarded<&amountToWordsJs>);
  function("dateDigitBoxes", guarded<&dateDigitBoxesJs>);
  function("applyStarProtection", guarded<&applyStarProtectionJs>);
  function("formatAmount", guarded<&formatAmountJs>);
  function("readAmountEntry", guarded<&readAmountEntryJs>);
  function("amountFieldText", guarded<&amountFieldTextJs>);
  function("todayText", guarded<&todayTextJs>);
  function("longDate", guarded<&longDateJs>);
  function("newCheque", guarded<&newChequeJs>);
  function("loadSavedPayees", guarded<&loadSavedPayeesJs>);
  function("rememberPayee", guarded<&rememberPayeeJs>);
  function("deleteSavedPayee", guarded<&deleteSavedPayeeJs>);
  function("storeSavedPayees", guarded<&storeSavedPayeesJs>);
}

}  // namespace ledrimo::wasm
