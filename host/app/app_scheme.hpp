#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <webkit2/webkit2.h>

#include "ledrimo/result.hpp"

namespace ledrimo::host {

// The private scheme the interface is served from: ledrimo://app/index.html.
inline constexpr const char* kAppScheme = "ledrimo";
inline constexpr const char* kAppEntryUri = "ledrimo://app/index.html";

struct SchemeResponse {
  std::vector<uint8_t> bytes;
  std::string contentType;
};

// Answers a request path (percent-encoded, as the web view sends it).
using SchemeServer = std::function<Result<SchemeResponse>(std::string_view path)>;

// Registers the scheme on the context; every request is answered by server.
void registerAppScheme(WebKitWebContext* context, SchemeServer server);

}  // namespace ledrimo::host
