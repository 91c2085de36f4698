#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/result.hpp"
#include "ledrimo/store/record_rows.hpp"

namespace ledrimo {

// Text storage by key: the web view's localStorage in a browser, the host's
// durable database in the desktop program, a map in tests.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // The text stored under key, or nothing when the key is absent.
  [[nodiscard]] virtual std::optional<std::string> get(std::string_view key) const = 0;

  // Stores value under key; an error when the text could not be kept.
  virtual Status set(std::string_view key, std::string_view value) = 0;

  // True when set() only accepts a write and the store's owner reports later
  // whether the text reached disk (AppState::onWriteSettled).
  virtual bool confirmsLater() const { return false; }

  // The register's rows in order, as recordRowsText gives them, a register
  // under the old single key moved into rows first (in one transaction, the
  // old text kept until the rows are in). Nothing when the rows are read
  // later and handed to the state (AppState::addRecordRows), so that a large
  // register never holds up the window's first draw.
  virtual std::optional<std::string> loadRecordRows() = 0;

  // Until the rows are read: the register's counts on `today`, from the
  // store, for the due badge and alert.
  virtual std::optional<RecordRowCounts> storedRecordCounts(std::string_view today) const {
    (void)today;
    return std::nullopt;
  }

  // Applies one operation's rows in one transaction; confirmed like set(),
  // under the register's key.
  virtual Status writeRecordRows(const RecordRowChange& change) = 0;
};

// A store held in memory only.
class MemoryStore final : public KeyValueStore {
 public:
  [[nodiscard]] std::optional<std::string> get(std::string_view key) const override;
  Status set(std::string_view key, std::string_view value) override;
  std::optional<std::string> loadRecordRows() override;
  Status writeRecordRows(const RecordRowChange& change) override;

  // The rows held, in order.
  std::vector<RecordRow> recordRows() const;

 private:
  std::map<std::string, std::string, std::less<>> entries_;
  std::map<int64_t, RecordRow> rows_;
};

}  // namespace ledrimo
