#pragma once

#include <string_view>

namespace ledrimo::host {

// The Content-Type for a file, from its extension (case ignored). Text types
// carry "; charset=utf-8"; an unknown extension gives application/octet-stream.
std::string_view contentTypeForPath(std::string_view path);

}  // namespace ledrimo::host
