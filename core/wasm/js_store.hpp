#pragma once

#include <emscripten/val.h>

#include <optional>
#include <string>

#include "ledrimo/store/key_value_store.hpp"

namespace ledrimo::wasm {

using emscripten::val;

// A KeyValueStore over a JS object with getItem(key) → text | null and
// setItem(key, value) → "" or an error text, and confirmsLater: true when
// the writes it accepts are confirmed later. The JS side catches its own
// exceptions, so none cross into the core.
class JsStore final : public KeyValueStore {
 public:
  explicit JsStore(val object) : object_(std::move(object)) {}

  std::optional<std::string> get(std::string_view key) const override {
    const val value = object_.call<val>("getItem", std::string(key));
    if (!value.isString()) return std::nullopt;
    return value.as<std::string>();
  }

  Status set(std::string_view key, std::string_view value) override {
    const val error = object_.call<val>("setItem", std::string(key), std::string(value));
    if (error.isString() && !error.as<std::string>().empty()) return Error{error.as<std::string>()};
    return Ok{};
  }

  // recordRows() → the rows' text, or null when they follow later.
  std::optional<std::string> loadRecordRows() override {
    const val rows = object_.call<val>("recordRows");
    if (!rows.isString()) return std::nullopt;
    return rows.as<std::string>();
  }

  // recordCounts(today) → {due, postdated, printed, saved, total, stale, spoiled} or null.
  std::optional<RecordRowCounts> storedRecordCounts(std::string_view today) const override {
    const val counts = object_.call<val>("recordCounts", std::string(today));
    if (counts.isNull() || counts.isUndefined()) return std::nullopt;
    const auto count = [&counts](const char* name) -> size_t {
      const val n = counts[name];
      return n.isNumber() ? static_cast<size_t>(n.as<double>()) : 0;
    };
    return RecordRowCounts{count("due"),   count("postdated"), count("printed"), count("saved"),
                           count("total"), count("stale"),     count("spoiled")};
  }

  // writeRecordRows(change as JSON) → "" or an error text.
  Status writeRecordRows(const RecordRowChange& change) override {
    const val error = object_.call<val>("writeRecordRows", recordRowChangeText(change));
    if (error.isString() && !error.as<std::string>().empty()) return Error{error.as<std::string>()};
    return Ok{};
  }

  // The desktop host's store answers each write later (see HostStore).
  bool confirmsLater() const override {
    const val flag = object_["confirmsLater"];
    return flag.isTrue();
  }

 private:
  val object_;
};

}  // namespace ledrimo::wasm
