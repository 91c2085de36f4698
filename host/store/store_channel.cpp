#include "store/store_channel.hpp"

namespace ledrimo::host {

Result<nlohmann::json> handleStoreMessage(SqliteStore& store, const nlohmann::json& message) {
  const auto text = [&](const char* key) -> const nlohmann::json* {
    const auto it = message.find(key);
    return it != message.end() && it->is_string() ? &*it : nullptr;
  };
  if (!message.is_object() || !text("op")) return Error{"store: a message needs an op"};
  const std::string op = message["op"].get<std::string>();
  if (op == "getAll") {
    auto entries = store.all();
    if (!entries) return Error{entries.error()};
    return nlohmann::json(entries.value());
  }
  if (op == "set") {
    const nlohmann::json* key = text("key");
    const nlohmann::json* value = text("value");
    if (!key || !value) return Error{"store: set needs a text key and a text value"};
    if (Status saved = store.set(key->get<std::string>(), value->get<std::string>()); !saved) {
      return Error{saved.error()};
    }
    return nlohmann::json(true);
  }
  return Error{"store: unknown op " + op};
}

}  // namespace ledrimo::host
