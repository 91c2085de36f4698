#pragma once

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// The page's own channel to the durable store, beside the four commands:
//   {"op":"getAll"}                      → {"key": "text", …}
//   {"op":"set","key":K,"value":V}       → true, once the text is on disk
// Anything else is answered with an error text.
Result<nlohmann::json> handleStoreMessage(SqliteStore& store, const nlohmann::json& message);

}  // namespace ledrimo::host
