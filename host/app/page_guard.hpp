#pragma once

#include <string_view>

#include <webkit2/webkit2.h>

namespace ledrimo::host {

// The error every native channel answers a message from any other page with.
inline constexpr const char* kForeignPageError =
    "the native bridge answers only the program's own pages";

// True for a page of the program's own interface: the private scheme with
// the host "app", no user or port.
bool isAppUri(std::string_view uri);

// True when the view shows the program's own interface. The view lets no
// other document in (see guardNavigation), so its page is the only sender
// the bridge can hear from.
bool showsAppPage(WebKitWebView* view);

// The view shows only the program's own pages. A web or mail link the user
// follows opens in the system's browser or mail program instead (started
// from an argument list); every other address (file:, data:, other hosts of
// the private scheme) is refused. Each refusal is logged.
void guardNavigation(WebKitWebView* view);

}  // namespace ledrimo::host
