// Print files for the interface: the cheque PDF, the test sheets and the
// page geometry. Results cross as plain JS objects; failures as their text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ledrimo/cheque/cheque_data.hpp"
#include "ledrimo/layout/cheque_layout.hpp"
#include "ledrimo/layout/cheque_pdf.hpp"
#include "ledrimo/layout/preview_form.hpp"
#include "ledrimo/layout/printable_text.hpp"
#include "ledrimo/pdf/print_fonts.hpp"

#include "guarded.hpp"
#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

// An empty text means "not given": the calibration's choice applies.
std::optional<std::string_view> given(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
}

// A template or calibration as the last call handed it in, parsed once. The
// print dialog and the preview hand the same ones in call after call, and
// parsing them again was a third of a cheque PDF's time, so the wrapper sends
// a value's text only when it differs from the one it sent last; an empty
// text stands for that last one. A call that fails sends both again next time
// (the wrapper forgets what it sent), so a value that failed to parse is
// never taken for the one held here.
class HeldJson {
 public:
  const Json& take(const std::string& text) {
    if (!text.empty()) value_ = parsedJson(text);
    return value_;
  }

 private:
  Json value_;
};

HeldJson heldTemplate;
HeldJson heldCalibration;

val textList(const std::vector<std::string>& texts) {
  val list = val::array();
  for (const std::string& text : texts) list.call<void>("push", text);
  return list;
}

// {ok: true, bytes: Uint8Array, widthMm, heightMm, unprintableCharacters,
// unprintableTexts: [{field, characters}], unprintableNotice: text or null}
// or {ok: false, error}.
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
  out.set("unprintableCharacters", textList(document.unprintableCharacters));
  val texts = val::array();
  for (const UnprintableText& text : document.unprintableTexts) {
    val entry = val::object();
    entry.set("field", std::string(printedFieldName(text.field)));
    entry.set("characters", textList(text.characters));
    texts.call<void>("push", entry);
  }
  out.set("unprintableTexts", texts);
  const std::optional<std::string> notice = unprintableNotice(document.unprintableTexts);
  out.set("unprintableNotice", notice ? val(*notice) : val::null());
  return out;
}

// [{text, printable}] of a field's text as the print draws it; an unknown
// field is one printable run (nothing to mark).
val printableRunsJs(std::string field, std::string text) {
  val runs = val::array();
  const std::optional<PrintedField> known = parsePrintedField(field);
  const std::vector<pdf::TextRun> found =
      known ? printableRuns(*known, text) : std::vector<pdf::TextRun>{{text, true}};
  for (const pdf::TextRun& run : found) {
    if (run.text.empty()) continue;
    val entry = val::object();
    entry.set("text", run.text);
    entry.set("printable", run.printable);
    runs.call<void>("push", entry);
  }
  return runs;
}

// The members of a cheque that its print and layout read, handed in one by
// one: the cheque changes with every keystroke, and writing and parsing it as
// JSON was most of what was left of a call's overhead. They are read as
// chequeDataFromJson does: a chequeType left out or null is the default type,
// one that is no text or a type this program does not know crosses the
// cheque; a missing text is "", and an amount that is no finite number is none.
ChequeData printedCheque(const val& chequeType, std::string date, std::string payee, double amount,
                         std::string amountInWords) {
  ChequeData cheque;
  if (!chequeType.isUndefined() && !chequeType.isNull()) {
    cheque.chequeType =
        chequeType.isString()
            ? parseChequeType(chequeType.as<std::string>()).value_or(ChequeType::Crossed)
            : ChequeType::Crossed;
  }
  cheque.date = std::move(date);
  cheque.payee = std::move(payee);
  if (std::isfinite(amount)) cheque.amount = amount;
  cheque.amountInWords = std::move(amountInWords);
  return cheque;
}

val renderChequePdfJs(val chequeType, std::string date, std::string payee, double amount,
                      std::string amountInWords, std::string templateJson,
                      std::string calibrationJson, std::string feedStyle,
                      std::string trayAlignment) {
  const Json& chequeTemplate = heldTemplate.take(templateJson);
  const Json& calibration = heldCalibration.take(calibrationJson);
  return documentResult(renderChequePdf(printedCheque(chequeType, std::move(date), std::move(payee),
                                                      amount, std::move(amountInWords)),
                                        chequeTemplate, calibration, given(feedStyle),
                                        given(trayAlignment)));
}

// chequesJson: a list of cheques as the register's JSON has them. The result
// is documentResult's with pageNotices: per page, the notice of the texts it
// cannot print, or null.
val renderChequesPdfJs(std::string chequesJson, std::string templateJson,
                       std::string calibrationJson, std::string feedStyle,
                       std::string trayAlignment) {
  const Json& chequeTemplate = heldTemplate.take(templateJson);
  const Json& calibration = heldCalibration.take(calibrationJson);
  std::vector<ChequeData> cheques;
  const Json list = parsedJson(chequesJson);
  if (list.is_array()) {
    cheques.reserve(list.size());
    for (const Json& element : list) cheques.push_back(chequeDataFromJson(element));
  }
  Result<ChequesDocument> rendered = renderChequesPdf(cheques, chequeTemplate, calibration,
                                                      given(feedStyle), given(trayAlignment));
  if (!rendered.ok()) return documentResult(Error{rendered.error()});
  ChequesDocument document = std::move(rendered).value();
  val pageNotices = val::array();
  for (const std::vector<UnprintableText>& texts : document.unprintableTextsByPage) {
    const std::optional<std::string> notice = unprintableNotice(texts);
    pageNotices.call<void>("push", notice ? val(*notice) : val::null());
  }
  val out = documentResult(std::move(document.document));
  out.set("pageNotices", pageNotices);
  return out;
}

// rulerTest left out (undefined) is renderTestSheetPdf's default, the ruler test.
val renderTestSheetPdfJs(std::string templateJson, std::string calibrationJson,
                         std::string feedStyle, val rulerTest, std::string trayAlignment) {
  const Json& chequeTemplate = heldTemplate.take(templateJson);
  const Json& calibration = heldCalibration.take(calibrationJson);
  return documentResult(renderTestSheetPdf(chequeTemplate, calibration, given(feedStyle),
                                           rulerTest.isUndefined() || rulerTest.as<bool>(),
                                           given(trayAlignment)));
}

// An argument left out (undefined) takes pageGeometry's own default.
val pageGeometryJs(val feedStyle, val widthMm, val heightMm) {
  const PageGeometry standard = pageGeometry();
  const PageGeometry geometry =
      pageGeometry(feedStyle.isUndefined() ? "horizontal" : feedStyle.as<std::string>(),
                   widthMm.isUndefined() ? standard.widthMm : widthMm.as<double>(),
                   heightMm.isUndefined() ? standard.heightMm : heightMm.as<double>());
  val out = val::object();
  out.set("widthMm", geometry.widthMm);
  out.set("heightMm", geometry.heightMm);
  return out;
}

// The cheque as the PDF lays it out, with what the previews draw around it,
// as JSON text; shifted by the print offsets only when applyShift is true.
std::string chequeLayoutJs(val chequeType, std::string date, std::string payee, double amount,
                           std::string amountInWords, std::string templateJson,
                           std::string calibrationJson, bool applyShift) {
  const Json& chequeTemplate = heldTemplate.take(templateJson);
  const Json& calibration = heldCalibration.take(calibrationJson);
  return jsonText(previewLayoutJson(chequeLayout(
      printedCheque(chequeType, std::move(date), std::move(payee), amount,
                    std::move(amountInWords)),
      chequeTemplate, calibration, applyShift ? PrintShift::Applied : PrintShift::Omitted)));
}

// The print fonts that texts need and the core has not been given yet, as a
// JSON list of file names. Each item is a printed field's text,
// {"field": "payee" | "amountInWords" | "templateName", "text": …}, printed
// in that field's font; a bare string is printed in Helvetica.
std::string printFontsNeededJs(std::string textsJson) {
  std::vector<pdf::PrintedText> texts;
  const Json parsed = parsedJson(textsJson);
  if (parsed.is_array()) {
    for (const Json& item : parsed) {
      if (item.is_string()) {
        texts.push_back({item.get<std::string>(), pdf::Font::Helvetica});
      } else if (item.is_object() && item.contains("text") && item["text"].is_string()) {
        const std::optional<PrintedField> field =
            item.contains("field") && item["field"].is_string()
                ? parsePrintedField(item["field"].get<std::string>())
                : std::nullopt;
        texts.push_back({item["text"].get<std::string>(),
                         field ? printedFieldFont(*field) : pdf::Font::Helvetica});
      }
    }
  }
  return jsonText(Json(pdf::fontFilesNeeded(texts)));
}

// Hands a print font's bytes (a Uint8Array) to the core: "" or the error.
std::string addPrintFontJs(std::string fileName, val bytes) {
  const std::vector<uint8_t> data = emscripten::convertJSArrayToNumberVector<uint8_t>(bytes);
  const Status added = pdf::provideFontFile(fileName, data);
  return added.ok() ? std::string() : added.error();
}

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_pdf) {
  emscripten::function("printFontsNeeded", guarded<&printFontsNeededJs>);
  emscripten::function("addPrintFont", guarded<&addPrintFontJs>);
  emscripten::function("renderChequePdf", guarded<&renderChequePdfJs>);
  emscripten::function("renderChequesPdf", guarded<&renderChequesPdfJs>);
  emscripten::function("renderTestSheetPdf", guarded<&renderTestSheetPdfJs>);
  emscripten::function("pageGeometry", guarded<&pageGeometryJs>);
  emscripten::function("printableRuns", guarded<&printableRunsJs>);
  emscripten::function("chequeLayout", guarded<&chequeLayoutJs>);
}

}  // namespace ledrimo::wasm
