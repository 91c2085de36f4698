#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledrimo/result.hpp"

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
};

// A store held in memory only.
class MemoryStore final : public KeyValueStore {
 public:
  [[nodiscard]] std::optional<std::string> get(std::string_view key) const override;
  Status set(std::string_view key, std::string_view value) override;

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace ledrimo
