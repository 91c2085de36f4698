#pragma once

#include <nlohmann/json.hpp>

#include "ledrimo/result.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// The page's own channel to the durable store, beside the four commands:
//   {"op":"getAll"}                      → {"key": "text", …}
//   {"op":"set","key":K,"value":V}       → true, once the text is on disk
//   {"op":"records","change":TEXT}       → true, once the register's rows
//                                          (TEXT: RecordRowChange as JSON) are on disk
//   {"op":"recordRows","after":P|null,"limit":N}
//                                        → {"rows": "[[position, record]…]" as text,
//                                           "last": P of the last row read or null,
//                                           "unreadable": [P…] rows whose text is not JSON}
//   {"op":"recordCounts","today":"YYYY-MM-DD"}
//                                        → {"due","postdated","printed","saved","total",
//                                           "stale","spoiled"}
// Anything else is answered with an error text.
Result<nlohmann::json> handleStoreMessage(SqliteStore& store, const nlohmann::json& message);

}  // namespace ledrimo::host
