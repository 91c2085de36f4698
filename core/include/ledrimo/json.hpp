#pragma once

#include <nlohmann/json.hpp>

namespace ledrimo {

// JSON values keep their members in insertion order, so stored texts list
// members in the order the program writes them.
using Json = nlohmann::ordered_json;

}  // namespace ledrimo
