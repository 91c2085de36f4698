/*
 * Shows a recovery notice in place of the interface when the data store could not be opened, and
 * carries out the user's choice. StoreRecovery keeps the store path, the failure reason and a
 * reference to the caller's store slot; pending_ starts true only when that slot is empty.
 * notice() builds an HTML page whose script posts {op} messages to the ledrimoRecovery handler
 * that connectStoreRecovery registers. handleRecoveryMessage checks that the sender is the app
 * page and that recovery is still pending. It then runs startFresh, or answers quit and queues the
 * window's destruction. After a successful startFresh, pending() is false and every further
 * message is refused.
 */
#include "app/store_recovery.hpp"

#include <glib.h>
#include <nlohmann/json.hpp>

#include "app/page_guard.hpp"
#include "bridge/bridge_guard.hpp"

namespace ledrimo::host {
namespace {

constexpr const char* kRecoveryHandler = "ledrimoRecovery";

// Escapes the five HTML-special characters so the reason and file name go into the page as text,
// not markup; for example "a<b" becomes "a&lt;b".
std::string escapeHtml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The user's calendar date, which names the kept copy.
std::string localDate() {
  // Year, month and day are zero-padded, so the names of dated copies sort in date order.
  GDateTime* now = g_date_time_new_now_local();
  gchar* text = g_date_time_format(now, "%Y-%m-%d");
  std::string date = text;
  g_free(text);
  g_date_time_unref(now);
  return date;
}

std::string baseName(const std::string& path) {
  // Only the file name goes into the notice. g_path_get_basename allocates, hence the g_free.
  gchar* name = g_path_get_basename(path.c_str());
  std::string result = name;
  g_free(name);
  return result;
}

// Everything the message handler needs, bundled behind the one pointer the signal carries. The
// content manager owns it (see connectStoreRecovery).
struct RecoveryTargets {
  StoreRecovery* recovery;
  WebKitWebView* view;
  GtkWidget* window;
};

// An error result becomes an error reply carrying that message. A value becomes a JS string made
// in the context of the message that was received.
void answer(WebKitScriptMessageReply* reply, JSCValue* value, const Result<std::string>& result) {
  if (!result.ok()) {
    webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    return;
  }
  JSCValue* text = jsc_value_new_string(jsc_value_get_context(value), result.value().c_str());
  webkit_script_message_reply_return_value(reply, text);
  g_object_unref(text);
}

// Runs from the idle queue with the window pointer given to g_idle_add_once.
void closeWindow(gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

void handleRecoveryMessage(RecoveryTargets* targets, JSCValue* value,
                           WebKitScriptMessageReply* reply) {
  // Checked first, so a foreign page gets only the fixed error, whatever state the store is in.
  if (!showsAppPage(targets->view)) {
    answer(reply, value, Error{kForeignPageError});
    return;
  }
  // Once startFresh has succeeded, both choices are refused, so a second click cannot move the new
  // store aside.
  if (!targets->recovery->pending()) {
    answer(reply, value, Error{"The data store is open: there is nothing to recover"});
    return;
  }
  // jsc_value_to_json may return null, which is read here as empty text.
  gchar* text = jsc_value_to_json(value, 0);
  const Result<nlohmann::json> read = parseBridgeMessage(text ? text : "");
  g_free(text);
  const nlohmann::json message = read.ok() ? read.value() : nlohmann::json();
  // A malformed or non-object message, or one whose op is missing or not a string, leaves op empty
  // and ends in the "unknown choice" error.
  const std::string op = message.is_object() && message.contains("op") && message["op"].is_string()
                             ? message["op"].get<std::string>()
                             : "";
  if (op == "startFresh") {
    answer(reply, value, targets->recovery->startFresh());
  } else if (op == "quit") {
    g_message("Quit, leaving the data store as it was");
    // Quit leaves pending_ set and the file untouched.
    answer(reply, value, std::string("quit"));
    // After the reply has gone: closing the window ends the program.
    g_idle_add_once(guardedCallback<&closeWindow>, targets->window);
  } else {
    answer(reply, value, Error{"unknown choice"});
  }
}

// Behind the bridge's one filter, like the other handlers.
gboolean onRecoveryMessage(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) noexcept {
  // If the handler fails, the second lambda sends the failure text as an error reply. Returning
  // TRUE marks the message as handled.
  auto* targets = static_cast<RecoveryTargets*>(data);
  runGuarded([&] { handleRecoveryMessage(targets, value, reply); },
             [&](const std::string& failure) {
               webkit_script_message_reply_return_error_message(reply, failure.c_str());
             });
  return TRUE;
}

// The fixed top of the notice page: its styles and the opening of the dialog. notice() appends the
// text and buttons, and kNoticeScript closes the document.
constexpr const char* kNoticeHead = R"HTML(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Ledrimo - Data Store Damaged</title>
<style>
  body { font: 15px/1.5 system-ui, sans-serif; background: #f8fafc; color: #0f172a; margin: 0;
         display: grid; place-items: center; min-height: 100vh; }
  main { max-width: 40rem; background: #fff; border: 1px solid #e2e8f0; border-radius: 12px;
         padding: 2rem; box-shadow: 0 10px 30px rgba(15, 23, 42, .08); }
  h1 { font-size: 1.3rem; margin: 0 0 1rem; color: #b91c1c; }
  code { background: #f1f5f9; padding: 0 .3em; border-radius: 4px; overflow-wrap: anywhere; }
  .buttons { display: flex; gap: .75rem; justify-content: flex-end; margin-top: 1.5rem; }
  button { font: inherit; padding: .5rem 1rem; border-radius: 8px; border: 1px solid #cbd5e1;
           background: #fff; cursor: pointer; }
  button.primary { background: #2563eb; border-color: #2563eb; color: #fff; }
  #status { color: #b91c1c; margin: 1rem 0 0; }
  #status:empty { display: none; }
</style></head><body><main role="alertdialog" aria-labelledby="title">
)HTML";

// Each button posts its data-op and disables every button while it waits. When startFresh
// succeeds, the page replaces itself with index.html. On any error, the message is shown in
// #status and the buttons are enabled again.
constexpr const char* kNoticeScript = R"HTML(
<script>
  const send = (op) => window.webkit.messageHandlers.ledrimoRecovery.postMessage({ op });
  const status = document.getElementById('status');
  const buttons = [...document.querySelectorAll('button')];
  for (const button of buttons) {
    button.addEventListener('click', async () => {
      status.textContent = '';
      buttons.forEach((b) => { b.disabled = true; });
      try {
        await send(button.dataset.op);
        if (button.dataset.op === 'startFresh') location.replace('./index.html');
      } catch (error) {
        status.textContent = String(error && error.message || error);
        buttons.forEach((b) => { b.disabled = false; });
      }
    });
  }
</script></main></body></html>
)HTML";

}  // namespace

// The reference is kept rather than a copy, so startFresh can fill the caller's slot. pending_ is
// true exactly when that slot is empty at construction.
StoreRecovery::StoreRecovery(std::string path, std::string reason,
                             std::unique_ptr<SqliteStore>& store)
    : path_(std::move(path)), reason_(std::move(reason)), store_(store), pending_(!store) {}

// The page is built anew on each call, so the dated name it shows follows the current local date.
SchemeResponse StoreRecovery::notice() const {
  std::string page = kNoticeHead;
  page += "<h1 id=\"title\">Ledrimo cannot read its saved data</h1>\n";
  page += "<p id=\"reason\">" + escapeHtml(reason_) + "</p>\n";
  // The file name is escaped. The date comes from localDate and holds only digits and dashes.
  page +=
      "<p>Move the file aside to start again with an empty register and the standard templates "
      "and settings. The file is kept beside the new one as <code>" +
      escapeHtml(baseName(path_)) + ".damaged-" + localDate() +
      "</code>, so it can be restored from a backup or examined later. Or quit and leave "
      "it as it is.</p>\n";
  page +=
      "<div class=\"buttons\"><button type=\"button\" data-op=\"quit\">Quit</button>"
      "<button type=\"button\" class=\"primary\" data-op=\"startFresh\">Move Aside and "
      "Start Fresh</button></div>\n<p id=\"status\" role=\"status\"></p>";
  page += kNoticeScript;
  // The page text is copied byte for byte into the response body.
  return SchemeResponse{std::vector<uint8_t>(page.begin(), page.end()), "text/html; charset=utf-8"};
}

Result<std::string> StoreRecovery::startFresh() {
  // Moving the file aside comes first, so that open at the same path does not meet the damaged
  // file again.
  Result<std::string> aside = SqliteStore::moveAside(path_, localDate());
  if (!aside) {
    g_warning("Could not move the damaged data store aside: %s", aside.error().c_str());
    return Error{aside.error()};
  }
  g_message("Moved the damaged data store %s to %s", path_.c_str(), aside.value().c_str());
  Result<std::unique_ptr<SqliteStore>> fresh = SqliteStore::open(path_);
  // If opening fails here, the damaged file has already been moved and stays under its dated name.
  // pending_ stays true, so the user can choose again.
  if (!fresh) {
    g_warning("Could not start a fresh data store: %s", fresh.error().c_str());
    return Error{fresh.error()};
  }
  // Fills the caller's slot through the reference; only from here on does pending() return false.
  store_ = std::move(fresh).value();
  pending_ = false;
  g_message("Started a fresh data store %s", path_.c_str());
  // Gives the dated name from moveAside. The page's script only waits for success and does not use
  // it.
  return aside;
}

// Only pointers to the view, the window and recovery are kept, so they must outlive the content
// manager's message delivery.
void connectStoreRecovery(WebKitWebView* view, GtkWidget* window, StoreRecovery& recovery) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  // The targets are stored as data on the content manager and deleted along with it, so the
  // pointer given to the signal stays valid for the manager's whole life.
  auto* targets = new RecoveryTargets{&recovery, view, window};
  g_object_set_data_full(G_OBJECT(manager), "ledrimo-recovery-targets", targets,
                         [](gpointer p) { delete static_cast<RecoveryTargets*>(p); });
  // Registering with reply makes the page's postMessage return a promise, which the notice script
  // awaits.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kRecoveryHandler,
                                                                         nullptr);
  // The detail after "::" limits this handler to messages sent to ledrimoRecovery.
  g_signal_connect(manager, "script-message-with-reply-received::ledrimoRecovery",
                   G_CALLBACK(onRecoveryMessage), targets);
}

}  // namespace ledrimo::host
