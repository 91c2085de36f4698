#include "bridge/bridge_guard.hpp"

#include <new>

#include "ledrimo/store/stored_json.hpp"

namespace ledrimo::host {

Result<nlohmann::json> parseBridgeMessage(std::string_view text) {
  if (text.empty()) return nlohmann::json();
  if (nestsDeeperThan(text)) return Error{"the message nests too deeply"};
  nlohmann::json message = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return Error{"the message is not JSON"};
  return message;
}

std::string failureText(const std::exception_ptr& failure) noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Ledrimo ran out of memory";
  } catch (const std::exception& error) {
    try {
      return error.what();
    } catch (...) {
    }
  } catch (...) {
  }
  return "an unexpected failure in Ledrimo";
}

}  // namespace ledrimo::host
