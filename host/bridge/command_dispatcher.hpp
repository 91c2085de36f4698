#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"
#include "print/print_services.hpp"

namespace ledrimo::host {

// The reply to one command: a JSON success value or an error text for the user.
using CommandReply = std::function<void(Result<nlohmann::json>)>;

// Routes a command from the page to its native operation. Names match
// exactly; each argument is converted from JSON before the operation runs,
// and a bad or missing argument is answered with an error text instead.
class CommandDispatcher {
 public:
  explicit CommandDispatcher(PrintServices& services) : services_(services) {}

  // Runs `command` with `args` (a JSON object; null counts as no arguments)
  // and answers through `reply`, now or later from the main loop.
  void dispatch(std::string_view command, const nlohmann::json& args, CommandReply reply);

 private:
  PrintServices& services_;
};

}  // namespace ledrimo::host
