#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "app/app_scheme.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {

// A store file that could not be opened at start. Until the user decides,
// the window shows a notice naming the file and the reason instead of the
// interface, with two choices: move the file aside (kept under a dated name)
// and start with a fresh store, or quit and leave it as it is.
class StoreRecovery {
 public:
  // `store` is the slot the fresh store goes into (it must outlive this);
  // nothing is pending when it already holds one.
  StoreRecovery(std::string path, std::string reason, std::unique_ptr<SqliteStore>& store);

  bool pending() const { return pending_; }
  // The notice page, served for every request while pending.
  SchemeResponse notice() const;
  // Moves the file aside and opens a fresh store in its place; gives the
  // name the damaged file now has.
  Result<std::string> startFresh();

 private:
  std::string path_;
  std::string reason_;
  std::unique_ptr<SqliteStore>& store_;
  bool pending_;
};

// The notice's channel: "startFresh" and "quit" (which closes the window).
// Heard only from the program's own page.
void connectStoreRecovery(WebKitWebView* view, GtkWidget* window, StoreRecovery& recovery);

}  // namespace ledrimo::host
