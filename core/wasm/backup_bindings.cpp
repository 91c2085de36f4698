// The backup file for the browser build: the page hands over what its stores
// hold and gets the file's text, or hands over a file and gets what it holds.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "guarded.hpp"
#include "json_text.hpp"
#include "ledrimo/backup/backup_file.hpp"
#include "ledrimo/store/record_rows.hpp"

namespace ledrimo::wasm {
namespace {

using emscripten::val;

val failure(const std::string& error) {
  val result = val::object();
  result.set("ok", false);
  result.set("error", error);
  return result;
}

// entriesJson: {"key": "text", …}; rowsJson: [{"position": P, "text": T}, …]
// in register order, as the page's stores hold them.
val backupFileTextJs(std::string entriesJson, std::string rowsJson, std::string madeAt) {
  const Json entries = parsedJson(entriesJson);
  const Json rows = parsedJson(rowsJson);
  if (!entries.is_object() || !rows.is_array())
    return failure("Cannot back up: the stores' data could not be read.");
  BackupContent content;
  for (const auto& [key, value] : entries.items()) {
    if (!value.is_string())
      return failure("Cannot back up: the value of " + key + " is not a text.");
    content.entries.emplace(key, value.get<std::string>());
  }
  for (const Json& row : rows) {
    const auto position = row.is_object() ? row.find("position") : row.end();
    const auto text = row.is_object() ? row.find("text") : row.end();
    if (position == row.end() || !position->is_number_integer() || text == row.end() ||
        !text->is_string()) {
      return failure("Cannot back up: a register row lacks its position or its text.");
    }
    content.rows.push_back(recordRowFor(position->get<int64_t>(), text->get<std::string>()));
  }
  Result<std::string> file = backupFileText(content, madeAt);
  if (!file) return failure(file.error());
  val result = val::object();
  result.set("ok", true);
  result.set("text", file.value());
  return result;
}

val readBackupFileJs(std::string fileText) {
  Result<Backup> backup = readBackupFile(fileText);
  if (!backup) return failure(backup.error());
  Json entries = Json::object();
  for (const auto& [key, value] : backup.value().content.entries) entries[key] = value;
  val result = val::object();
  result.set("ok", true);
  result.set("madeAt", backup.value().madeAt);
  result.set("summary", backupSummaryText(summarizeBackup(backup.value())));
  result.set("entriesJson", jsonText(entries));
  result.set("rowsJson", recordRowsJson(backup.value().content.rows));
  return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(ledrimo_backup) {
  using emscripten::function;
  function("backupFileText", guarded<&backupFileTextJs>);
  function("readBackupFile", guarded<&readBackupFileJs>);
}

}  // namespace ledrimo::wasm
