#include "app/application.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/app_scheme.hpp"
#include "app/app_settings.hpp"
#include "app/asset_server.hpp"
#include "app/automation.hpp"
#include "app/bridge_handlers.hpp"
#include "app/downloads.hpp"
#include "app/logging.hpp"
#include "app/page_guard.hpp"
#include "app/store_recovery.hpp"
#include "bridge/command_dispatcher.hpp"
#include "print/gio_process_runner.hpp"
#include "print/system_print_services.hpp"
#include "store/backup_files.hpp"
#include "store/sqlite_store.hpp"

namespace ledrimo::host {
namespace {

enum class Automation { Off, On };

Automation automationRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) return Automation::On;
  }
  return Automation::Off;
}

std::string join(const std::string& a, const char* b) {
  gchar* joined = g_build_filename(a.c_str(), b, nullptr);
  std::string result = joined;
  g_free(joined);
  return result;
}

[[noreturn]] void applicationFailed(const char* reason) {
  std::fprintf(stderr, "Ledrimo: the application could not be built: %s\n", reason);
  std::exit(1);
}

// The web context: the private scheme, and website data kept under the
// application's own folders so it persists whatever the program is called.
WebKitWebContext* createWebContext(const AppSettings& settings, SchemeServer server) {
  const std::string data = join(settings.dataDir, "webview");
  const std::string cache = join(settings.cacheDir, "webview");
  WebKitWebsiteDataManager* dataManager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(dataManager);
  g_object_unref(dataManager);
  // Every file is built in and served in a few milliseconds, so the web
  // view need not keep what the page no longer shows (the full-size bank
  // scans above all, once the preview has drawn its own copy).
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerAppScheme(context, std::move(server));
  return context;
}

WebKitWebView* createWebView(WebKitWebContext* context, WebKitUserContentManager* content,
                             Automation automation) {
  WebKitSettings* webSettings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(webSettings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_developer_extras(webSettings, FALSE);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      webSettings, "is-controlled-by-automation", automation == Automation::On, nullptr));
  g_object_unref(webSettings);
  return view;
}

GtkWidget* createMainWindow(const WindowSettings& settings, WebKitWebView* view) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* gtkWindow = GTK_WINDOW(window);
  gtk_widget_set_name(window, settings.label.c_str());
  gtk_window_set_title(gtkWindow, settings.title.c_str());
  gtk_window_set_default_size(gtkWindow, settings.width, settings.height);
  GdkGeometry minimum{};
  minimum.min_width = settings.minWidth;
  minimum.min_height = settings.minHeight;
  gtk_window_set_geometry_hints(gtkWindow, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(gtkWindow, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(gtkWindow, TRUE);
  gtk_window_set_decorated(gtkWindow, TRUE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The page (or a WebDriver session) closing the view closes the window.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  return window;
}

// The daily automatic backup beside the store. A failure never stops the
// program: it is logged, and its text is given for telling the user.
std::string writeTodaysBackup(SqliteStore& store, const std::string& storePath) {
  GDateTime* now = g_date_time_new_now_local();
  gchar* today = g_date_time_format(now, "%Y-%m-%d");
  const std::string date = today ? today : "";
  g_free(today);
  g_date_time_unref(now);
  const Result<std::optional<std::string>> written =
      writeDailyBackupBesideStore(store, storePath, date, std::chrono::system_clock::now());
  if (!written) {
    g_warning("The daily backup was not written: %s", written.error().c_str());
    return written.error();
  }
  if (written.value()) g_message("The daily backup was written to %s", written.value()->c_str());
  return "";
}

// Tells the user once, beside the window, that today's backup is missing.
void showBackupProblem(GtkWidget* window, const std::string& problem) {
  GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                             GTK_MESSAGE_WARNING, GTK_BUTTONS_CLOSE,
                                             "Today's automatic backup could not be made");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "%s\n\nYour data is unchanged. To keep a copy, use Back Up… in the cheque register.",
      problem.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

}  // namespace

int run(int argc, char** argv) {
  const AppSettings builtIn;

  // 1. Logging of the window shell's messages.
  startLogging(builtIn.appId);

  // 2. The command dispatcher with the print services.
  SystemPrintServices services(std::make_shared<GioProcessRunner>());
  CommandDispatcher dispatcher(services);

  // 3. The built-in settings, the durable store and the built-in files.
  Result<AppSettings> created = createAppSettings();
  if (!created.ok()) {
    std::fprintf(stderr, "Ledrimo: the built-in settings failed during creation: %s\n",
                 created.error().c_str());
    return 101;
  }
  const AppSettings& settings = created.value();
  // A store that cannot be opened does not stop the program: the window
  // says why and lets the user start afresh (see StoreRecovery).
  std::unique_ptr<SqliteStore> store;
  std::string storeProblem;
  if (Result<std::unique_ptr<SqliteStore>> opened = SqliteStore::open(settings.storePath); opened) {
    store = std::move(opened).value();
  } else {
    storeProblem = opened.error();
    g_warning("The data store cannot be used: %s", storeProblem.c_str());
  }
  const std::string backupProblem = store ? writeTodaysBackup(*store, settings.storePath) : "";
  StoreRecovery recovery(settings.storePath, storeProblem, store);
  SchemeServer assets = [builtIn = builtInAssetServer(), &recovery](std::string_view path) {
    return recovery.pending() ? Result<SchemeResponse>(recovery.notice()) : builtIn(path);
  };

  // 4. The application: one window on the interface, until it closes.
  const Automation automation = automationRequested(argc, argv);
  if (!gtk_init_check(&argc, &argv)) applicationFailed("cannot open the display");
  g_set_application_name(settings.productName.c_str());
  g_set_prgname(settings.appId.c_str());

  WebKitWebContext* context = createWebContext(settings, std::move(assets));
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitWebView* view = createWebView(context, content, automation);
  guardNavigation(view);
  connectBridge(view, dispatcher, store, settings.storePath);
  GtkWidget* window = createMainWindow(settings.window, view);
  connectStoreRecovery(view, window, recovery);
  handleDownloads(
      context, GTK_WINDOW(window),
      automation == Automation::On ? DownloadMode::StraightToFolder : DownloadMode::AskWhere);
  if (automation == Automation::On) {
    // The WebDriver session decides what the view loads.
    allowAutomation(context, view);
  } else {
    webkit_web_view_load_uri(view, kAppEntryUri);
  }
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  if (!backupProblem.empty()) showBackupProblem(window, backupProblem);
  gtk_main();

  g_object_unref(content);
  g_object_unref(context);
  return 0;
}

}  // namespace ledrimo::host
