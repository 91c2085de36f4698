#pragma once

#include <string>

namespace ledrimo::host {

// Sends the window shell's messages (GLib, GTK, WebKit) of level Info and
// above to standard output and to "ledrimo.log" in the application's log
// folder (XDG state home / appId / logs), made on the first message. The file
// is kept under 1 MiB: when full it becomes "ledrimo.log.1" and a new one starts.
void startLogging(const std::string& appId);

}  // namespace ledrimo::host
