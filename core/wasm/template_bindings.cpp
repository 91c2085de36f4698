// The template editor's rules: the built-in bank list, what a typed field
// position stores, how a background or an entry changes the working copy,
// what the new-template form creates, and the calibration written by "Save".
// Templates and calibrations cross as JSON text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "ledrimo/templates/calibration.hpp"
#include "ledrimo/templates/template_edits.hpp"

#include "guarded.hpp"
#include "json_text.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

val bankTemplatesJs() {
  // Builds one plain object per built-in bank entry, in the order bankTemplateEntries yields them.
  // Each member is turned into a std::string before it is set, so JavaScript receives text copies
  // rather than views into the core's tables.
  val rows = val::array();
  for (const BankTemplateEntry& entry : bankTemplateEntries()) {
    val row = val::object();
    row.set("id", std::string(entry.id));
    row.set("bankName", std::string(entry.bankName));
    row.set("templateName", std::string(entry.templateName));
    row.set("fileName", std::string(entry.fileName));
    row.set("bgImageUrl", std::string(entry.bgImageUrl));
    rows.call<void>("push", row);
  }
  return rows;
}

std::string calibrationAfterTemplateSaveJs(std::string calibrationJson, std::string templateJson) {
  // Both texts go through parsedJson: text that does not parse arrives as a null Json, and one
  // nested too deeply throws, which the guard turns into a JavaScript Error carrying that text.
  return jsonText(
      calibrationAfterTemplateSave(parsedJson(calibrationJson), parsedJson(templateJson)));
}

std::string templateWithFieldEntryJs(std::string templateJson, std::string field, std::string key,
                                     std::string typed) {
  // The field, key and typed text are passed on untouched; the edited template comes back as
  // compact JSON text, with bytes that are not UTF-8 replaced.
  return jsonText(templateWithFieldEntry(parsedJson(templateJson), field, key, typed));
}

std::string templateWithBackgroundJs(std::string templateJson, std::string bgImage) {
  // Same route as the other template edits: parse the template, apply the core's rule, write
  // compact JSON text back.
  return jsonText(templateWithBackground(parsedJson(templateJson), bgImage));
}

// { name, bankName, bgImage }
val newTemplateRequestJs(std::string typedName, std::string bankId) {
  const NewTemplateRequest request = newTemplateRequest(typedName, bankId);
  val out = val::object();
  out.set("name", request.name);
  out.set("bankName", request.bankName);
  out.set("bgImage", request.bgImage);
  return out;
}

// Shared by the width and height ranges and, through sliderJs, by every slider, so all of them
// carry min, max and step under the same names.
val rangeJs(const EditorRange& range) {
  val out = val::object();
  out.set("min", range.min);
  out.set("max", range.max);
  out.set("step", range.step);
  return out;
}

// { value, min, max, step }
val sliderJs(const EditorSlider& slider) {
  // Starts from the range's object and adds value to it, so a slider is a range plus its current
  // value.
  val out = rangeJs(slider.range);
  out.set("value", slider.value);
  return out;
}

// See RawTemplateEditorControls.
val templateEditorControlsJs(std::string templateJson, std::string calibrationJson) {
  const TemplateEditorControls controls =
      templateEditorControls(parsedJson(templateJson), parsedJson(calibrationJson));
  val sections = val::array();
  for (const EditorFieldSection& section : controls.fieldSections) {
    val entries = val::array();
    for (const EditorEntry& entry : section.entries) {
      val out = val::object();
      out.set("key", std::string(entry.key));
      // A missing shown value is set as null rather than left out, so every entry object has the
      // same four members.
      out.set("shown", entry.shown ? val(*entry.shown) : val::null());
      out.set("step", entry.step);
      entries.call<void>("push", out);
    }
    val out = val::object();
    out.set("field", std::string(section.field));
    out.set("entries", entries);
    sections.call<void>("push", out);
  }
  val out = val::object();
  out.set("width", rangeJs(controls.width));
  out.set("height", rangeJs(controls.height));
  out.set("standardWidthMm", controls.standardWidthMm);
  out.set("standardHeightMm", controls.standardHeightMm);
  out.set("dateBoxPitch", sliderJs(controls.dateBoxPitch));
  out.set("dateX", sliderJs(controls.dateX));
  out.set("dateY", sliderJs(controls.dateY));
  out.set("fieldSections", sections);
  out.set("horizontalShift", sliderJs(controls.horizontalShift));
  out.set("verticalShift", sliderJs(controls.verticalShift));
  out.set("addStarProtection", controls.addStarProtection);
  return out;
}

}  // namespace

// Each export is wrapped by guarded, so any exception from the template rules reaches the page as
// an Error with the exception's text.
EMSCRIPTEN_BINDINGS(ledrimo_templates) {
  using emscripten::function;
  function("bankTemplates", guarded<&bankTemplatesJs>);
  function("calibrationAfterTemplateSave", guarded<&calibrationAfterTemplateSaveJs>);
  function("templateWithFieldEntry", guarded<&templateWithFieldEntryJs>);
  function("templateWithBackground", guarded<&templateWithBackgroundJs>);
  function("newTemplateRequest", guarded<&newTemplateRequestJs>);
  function("templateEditorControls", guarded<&templateEditorControlsJs>);
}

}  // namespace ledrimo::wasm
