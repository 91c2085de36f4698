#include "ledrimo/store/key_value_store.hpp"

namespace ledrimo {

std::optional<std::string> MemoryStore::get(std::string_view key) const {
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  return std::nullopt;
}

Status MemoryStore::set(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
  return Ok{};
}

}  // namespace ledrimo
