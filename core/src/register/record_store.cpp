#include <nlohmann/json.hpp>

#include "ledrimo/register/cheque_record.hpp"

namespace ledrimo {

Loaded<RecordList> loadRecords(const KeyValueStore& store) {
  const std::optional<std::string> text = store.get(kRecordsKey);
  if (!text || text->empty()) return {};
  Json value = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return {{}, "the stored register is not valid JSON"};
  if (!value.is_array()) return {{}, "the stored register is not a list"};
  // Every element stays as it was read, malformed or not, so that writing the
  // list back never drops anything the user had.
  return {std::move(value.get_ref<Json::array_t&>()), std::nullopt};
}

std::string recordsText(std::span<const ChequeRecord> records) {
  // Element by element rather than through one array value, which would copy
  // the whole register first.
  std::string text = "[";
  for (const ChequeRecord& record : records) {
    if (text.size() > 1) text += ',';
    if (record.is_discarded()) {
      text += "null";
      continue;
    }
    // Text that is not valid UTF-8 is stored with replacement characters rather than refused.
    text += record.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  text += ']';
  return text;
}

}  // namespace ledrimo
