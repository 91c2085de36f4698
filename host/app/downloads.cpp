/*
 * Decides where each download from the web context is saved. handleDownloads stores the parent
 * window and mode on the context, so they live as long as the context does, and hooks every new
 * download's destination choice. Under StraightToFolder the file goes into the Downloads folder,
 * overwriting a file of the same name. Under AskWhere a modal Save dialog opens there, and
 * cancelling it cancels the download. An exception while deciding also cancels it.
 */
#include "app/downloads.hpp"

#include <string>

#include "bridge/bridge_guard.hpp"

namespace ledrimo::host {
namespace {

struct DownloadTarget {
  GtkWindow* parent;
  DownloadMode mode;
};

// Falls back to the home folder's Downloads when no XDG download folder is set, e.g. a home of
// /home/u gives /home/u/Downloads.
std::string downloadsFolder() {
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return folder;
  gchar* fallback = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  std::string result = fallback;
  g_free(fallback);
  return result;
}

void setDestination(WebKitDownload* download, const std::string& path) {
  // WebKit takes a file URI; a path that cannot become one cancels the download instead of leaving
  // it undecided.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri)
    webkit_download_set_destination(download, uri);
  else
    webkit_download_cancel(download);
  g_free(uri);
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
  const auto* target = static_cast<DownloadTarget*>(data);
  const std::string folder = downloadsFolder();
  // Only the last part of the suggested name counts: a name is never a path.
  gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "download");
  const std::string name = base;
  g_free(base);

  if (target->mode == DownloadMode::StraightToFolder) {
    // Creates the folder if it is missing, since no dialog will be shown here.
    g_mkdir_with_parents(folder.c_str(), 0700);
    gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
    webkit_download_set_allow_overwrite(download, TRUE);
    setDestination(download, path);
    g_free(path);
    return TRUE;
  }

  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      "Save File", target->parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
      "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  gtk_file_chooser_set_current_name(chooser, name.c_str());
  // gtk_dialog_run blocks in a nested main loop until the user answers, so the destination is
  // decided before this handler returns TRUE.
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(chooser);
    webkit_download_set_allow_overwrite(download, TRUE);  // the dialog already asked
    setDestination(download, path);
    g_free(path);
  } else {
    webkit_download_cancel(download);
  }
  gtk_widget_destroy(dialog);
  return TRUE;
}

// A download whose destination could not be decided is not saved anywhere.
gboolean cancelDownload(WebKitDownload* download, gchar*, gpointer, const std::string&) {
  webkit_download_cancel(download);
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination",
                   G_CALLBACK((guardedCallback<&onDecideDestination, &cancelDownload>)), data);
}

}  // namespace

void handleDownloads(WebKitWebContext* context, GtkWindow* parent, DownloadMode mode) {
  auto* target = new DownloadTarget{parent, mode};
  g_object_set_data_full(G_OBJECT(context), "ledrimo-download-target", target,
                         [](gpointer p) { delete static_cast<DownloadTarget*>(p); });
  g_signal_connect(context, "download-started", G_CALLBACK(guardedCallback<&onDownloadStarted>),
                   target);
}

}  // namespace ledrimo::host
