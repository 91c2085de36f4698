// The print dialog's choices: how they start from the calibration, how they
// are written back and which printer list the dialog shows.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "ledrimo/printing/print_choices.hpp"

#include "guarded.hpp"
#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

val choicesObject(const PrintChoices& choices) {
  val out = val::object();
  out.set("printer", choices.printer);
  out.set("feedStyle", choices.feedStyle);
  out.set("trayAlignment", choices.trayAlignment);
  return out;
}

val initialPrintChoicesJs(std::string calibrationJson) {
  return choicesObject(initialPrintChoices(parsedJson(calibrationJson)));
}

std::string calibrationWithPrintChoicesJs(std::string calibrationJson, std::string printer,
                                          std::string feedStyle, std::string trayAlignment) {
  return jsonText(calibrationWithPrintChoices(
      parsedJson(calibrationJson),
      {std::move(printer), std::move(feedStyle), std::move(trayAlignment)}));
}

// `systemPrinters` is whatever the host answered: only a list counts; its
// entries that are not texts are left out.
val printerListAfterLoadingJs(val systemPrinters, std::string selected) {
  std::optional<std::vector<std::string>> names;
  if (systemPrinters.isArray()) {
    names.emplace();
    const auto length = systemPrinters["length"].as<unsigned>();
    for (unsigned i = 0; i < length; ++i) {
      const val name = systemPrinters[i];
      if (name.isString()) names->push_back(name.as<std::string>());
    }
  }
  const PrinterList list = printerListAfterLoading(names, selected);
  val printers = val::array();
  for (const std::string& printer : list.printers) printers.call<void>("push", printer);
  val out = val::object();
  out.set("printers", printers);
  out.set("selected", list.selected);
  out.set("fromSystem", list.fromSystem);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_printing) {
  using emscripten::function;
  function("initialPrintChoices", guarded<&initialPrintChoicesJs>);
  function("calibrationWithPrintChoices", guarded<&calibrationWithPrintChoicesJs>);
  function("printerListAfterLoading", guarded<&printerListAfterLoadingJs>);
}

}  // namespace ledrimo::wasm
