/*
 * Turns a page message into JSON: empty text becomes null, over-deep nesting is refused before
 * parsing, and text that does not parse is an error, not an exception.
 */
#include "bridge/bridge_guard.hpp"

#include "ledrimo/store/stored_json.hpp"

namespace ledrimo::host {

Result<nlohmann::json> parseBridgeMessage(std::string_view text) {
  if (text.empty()) return nlohmann::json();
  if (nestsDeeperThan(text)) return Error{"the message nests too deeply"};
  nlohmann::json message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return Error{"the message is not JSON"};
  return message;
}

}  // namespace ledrimo::host
