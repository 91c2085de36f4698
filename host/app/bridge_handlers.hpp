#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "bridge/command_dispatcher.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// Connects the view's two channels: commands to the dispatcher, and store
// messages to the durable store (answered with an error while it holds none).
// Both must outlive the view. Pages other than the interface's own get no
// bridge object, and their messages get an error. The backup commands work
// on the store at `storePath` (see store/backup_channel.hpp).
void connectBridge(WebKitWebView* view, CommandDispatcher& dispatcher,
                   std::unique_ptr<SqliteStore>& store, const std::string& storePath);

}  // namespace ledrimo::host
