/*
 * Answers the page's JSON messages by dispatching on the "op" text to one SqliteStore call each,
 * turning the store's result into a JSON value and its failures into an Error. Each op checks its
 * own fields before it touches the store. Only recordRows needs a helper. It reads one bounded
 * page of rows after a given position and reports the last position read, so the caller can pass
 * it back as "after" to get the next page. It also lists the rows whose text is not JSON apart
 * from the rest.
 */
#include "store/store_channel.hpp"

#include <algorithm>

#include "ledrimo/store/stored_json.hpp"

namespace ledrimo::host {
namespace {

// At most this many rows a page: each page is parsed between two frames.
constexpr size_t kMaxRowsAPage = 20000;

Result<nlohmann::json> recordRowsAnswer(SqliteStore& store, const nlohmann::json& message) {
  const auto after = message.find("after");
  const auto limit = message.find("limit");
  // "after" may be missing, null or an integer. "limit" must be a positive integer, so 0, -3 or
  // "5" are all refused.
  if ((after != message.end() && !after->is_null() && !after->is_number_integer()) ||
      limit == message.end() || !limit->is_number_integer() || limit->get<int64_t>() <= 0) {
    return Error{"store: recordRows needs a limit and the position to read after"};
  }
  std::optional<int64_t> from;
  if (after != message.end() && after->is_number_integer()) from = after->get<int64_t>();
  Result<std::vector<RecordRow>> rows =
      store.recordRows(from, std::min(static_cast<size_t>(limit->get<int64_t>()), kMaxRowsAPage));
  if (!rows) return Error{rows.error()};
  // Taken before the unreadable rows are split off, so it is the last row read even when that row
  // is unreadable; otherwise the next page would start too early and repeat it.
  const nlohmann::json last =
      rows.value().empty() ? nlohmann::json(nullptr) : nlohmann::json(rows.value().back().position);
  // A row whose text is not JSON (a damaged disk) would spoil the whole page;
  // it stays in the table, untouched, and the interface is told.
  std::vector<RecordRow> readable;
  nlohmann::json unreadable = nlohmann::json::array();
  for (RecordRow& row : rows.value()) {
    // Only the position of such a row is reported. The rows are moved out, which is fine because
    // last was copied above.
    if (nestsDeeperThan(row.text) || !nlohmann::json::accept(row.text)) {
      unreadable.push_back(row.position);
    } else {
      readable.push_back(std::move(row));
    }
  }
  return nlohmann::json{
      {"rows", recordRowsText(readable)}, {"last", last}, {"unreadable", std::move(unreadable)}};
}

}  // namespace

Result<nlohmann::json> handleStoreMessage(SqliteStore& store, const nlohmann::json& message) {
  // Gives the member only when it exists and is a string, so one null test covers both a missing
  // key and a wrong type.
  const auto text = [&](const char* key) -> const nlohmann::json* {
    const auto it = message.find(key);
    return it != message.end() && it->is_string() ? &*it : nullptr;
  };
  // The is_object test must come first, because the const operator[] below needs an object that
  // has the key.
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
  if (op == "records") {
    const nlohmann::json* change = text("change");
    std::optional<RecordRowChange> parsed =
        change ? parseRecordRowChange(change->get<std::string>()) : std::nullopt;
    if (!parsed) return Error{"store: records needs a change of the register"};
    if (Status saved = store.writeRecordRows(*parsed); !saved) return Error{saved.error()};
    return nlohmann::json(true);
  }
  if (op == "recordRows") return recordRowsAnswer(store, message);
  if (op == "recordCounts") {
    const nlohmann::json* today = text("today");
    if (!today) return Error{"store: recordCounts needs today's date"};
    Result<RecordRowCounts> counts = store.recordCounts(today->get<std::string>());
    if (!counts) return Error{counts.error()};
    const RecordRowCounts& c = counts.value();
    // Each field of RecordRowCounts goes out under its own name.
    return nlohmann::json{{"due", c.due},        {"postdated", c.postdated}, {"printed", c.printed},
                          {"saved", c.saved},    {"total", c.total},         {"stale", c.stale},
                          {"spoiled", c.spoiled}};
  }
  // The op is echoed back so the page can see which request was refused.
  return Error{"store: unknown op " + op};
}

}  // namespace ledrimo::host
