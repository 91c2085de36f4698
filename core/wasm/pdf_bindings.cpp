// Print files for the interface: the cheque PDF, the test sheets and the
// page geometry. Results cross as plain JS objects; failures as their text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ledrimo/layout/cheque_pdf.hpp"

#include "guarded.hpp"
#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

// An empty text means "not given": the calibration's choice applies.
std::optional<std::string_view> given(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

// {ok: true, bytes: Uint8Array, widthMm, heightMm, unprintableCharacters} or {ok: false, error}.
val documentResult(const Result<PrintDocument>& result) {
  val out = val::object();
  if (!result.ok()) {
    out.set("ok", false);
    out.set("error", result.error());
    return out;
  }
  const PrintDocument& document = result.value();
  const val view = val(emscripten::typed_memory_view(document.bytes.size(), document.bytes.data()));
  out.set("ok", true);
  out.set("bytes", view.call<val>("slice"));  // a copy owned by JavaScript
  out.set("widthMm", document.widthMm);
  out.set("heightMm", document.heightMm);
  val unprintable = val::array();
  for (const std::string& character : document.unprintableCharacters) {
    unprintable.call<void>("push", character);
  }
  out.set("unprintableCharacters", unprintable);
  return out;
}

val renderChequePdfJs(std::string chequeJson, std::string templateJson,
                      std::string calibrationJson, std::string feedStyle,
                      std::string trayAlignment) {
  return documentResult(renderChequePdf(chequeDataFromJson(parsedJson(chequeJson)),
                                        parsedJson(templateJson), parsedJson(calibrationJson),
                                        given(feedStyle), given(trayAlignment)));
}

val renderTestSheetPdfJs(std::string templateJson, std::string calibrationJson,
                         std::string feedStyle, bool rulerTest, std::string trayAlignment) {
  return documentResult(renderTestSheetPdf(parsedJson(templateJson), parsedJson(calibrationJson),
                                           given(feedStyle), rulerTest, given(trayAlignment)));
}

val pageGeometryJs(std::string feedStyle, double widthMm, double heightMm) {
  const PageGeometry geometry = pageGeometry(feedStyle, widthMm, heightMm);
  val out = val::object();
  out.set("widthMm", geometry.widthMm);
  out.set("heightMm", geometry.heightMm);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_pdf) {
  emscripten::function("renderChequePdf", guarded<&renderChequePdfJs>);
  emscripten::function("renderTestSheetPdf", guarded<&renderTestSheetPdfJs>);
  emscripten::function("pageGeometry", guarded<&pageGeometryJs>);
}

}  // namespace ledrimo::wasm
