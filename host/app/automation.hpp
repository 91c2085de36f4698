#pragma once

#include <webkit2/webkit2.h>

namespace ledrimo::host {

// The browser name a WebDriver client must ask for.
inline constexpr const char* kAutomationName = "ledrimo";

// Lets WebKitWebDriver drive the one web view (created controlled by automation).
void allowAutomation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace ledrimo::host
