#include <nlohmann/json.hpp>

#include "ledrimo/register/cheque_record.hpp"
#include "ledrimo/store/stored_json.hpp"

namespace ledrimo {
namespace {

// Why a stored register that is not a readable list was not used.
std::string unusableRegister(const std::string& text) {
  const std::string_view what = "the stored register";
  return parseStoredJson(text).problem(what).value_or(std::string(what) + " is not a list");
}

}  // namespace

Loaded<RecordList> loadRecords(const KeyValueStore& store) {
  const std::optional<std::string> text = store.get(kRecordsKey);
  if (!text || text->empty()) return {};
  // Element by element, so that one record nested too deeply to be handled
  // is set aside while the others load.
  const std::optional<std::vector<ListElement>> elements = jsonListElements(*text);
  if (!elements) return {{}, unusableRegister(*text)};
  RecordList records;
  records.reserve(elements->size());
  std::optional<std::string> problem;
  for (size_t i = 0; i < elements->size(); ++i) {
    const ListElement& element = (*elements)[i];
    // Within the list, an element has one level less to nest.
    if (element.nesting >= kMaxStoredNesting) {
      problem = problem ? *problem + "; " : std::string();
      *problem += "stored record " + std::to_string(i + 1) +
                  " nests too deeply and was set aside: " + textExcerpt(element.text);
      continue;
    }
    // Every element stays as it was read, malformed or not, so that writing
    // the list back never drops anything the user had.
    std::optional<ChequeRecord> record = ChequeRecord::parse(element.text);
    if (!record) return {{}, "the stored register is not valid JSON"};
    record->position = static_cast<int64_t>(i);
    records.push_back(std::move(*record));
  }
  return {std::move(records), std::move(problem)};
}

std::string recordsText(std::span<const ChequeRecord> records) {
  std::string text = "[";
  text.reserve(records.size() * 360);
  for (const ChequeRecord& record : records) {
    if (text.size() > 1) text += ',';
    record.appendJsonText(text);
  }
  text += ']';
  return text;
}

}  // namespace ledrimo
