#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace ledrimo::host {

// How a download started by the page is saved.
enum class DownloadMode {
  AskWhere,         // a Save dialog on the Downloads folder with the suggested name
  StraightToFolder  // under automation: into the Downloads folder, no dialog
};

// Handles downloads of the context (the register's CSV export).
void handleDownloads(WebKitWebContext* context, GtkWindow* parent, DownloadMode mode);

}  // namespace ledrimo::host
