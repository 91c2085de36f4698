#pragma once

#include <webkit2/webkit2.h>

#include "bridge/command_dispatcher.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// Connects the page's two channels: commands to the dispatcher, and store
// messages to the durable store. Both objects must outlive the manager.
void connectBridge(WebKitUserContentManager* manager, CommandDispatcher& dispatcher,
                   SqliteStore& store);

}  // namespace ledrimo::host
