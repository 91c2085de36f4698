#include "app/bridge_handlers.hpp"

#include <nlohmann/json.hpp>

#include "app/bridge_script.hpp"
#include "app/page_guard.hpp"
#include "store/store_channel.hpp"

namespace ledrimo::host {
namespace {

using nlohmann::json;

struct BridgeTargets {
  CommandDispatcher* dispatcher;
  std::unique_ptr<SqliteStore>* store;
  WebKitWebView* view;
};


// Answers one message later; keeps the reply and the JS context alive until then.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  void answer(const Result<json>& result) {
    if (!result.ok()) {
      webkit_script_message_reply_return_error_message(reply_, result.error().c_str());
      return;
    }
    // The reply travels as JSON text and is parsed as JSON, never run as script.
    const std::string text = result.value().dump(-1, ' ', false, json::error_handler_t::replace);
    JSCValue* value = jsc_value_new_from_json(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

json messageJson(JSCValue* value) {
  gchar* text = jsc_value_to_json(value, 0);
  json message = json::parse(text ? text : "null", nullptr, false);
  g_free(text);
  return message.is_discarded() ? json() : message;
}

gboolean onCommand(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                   gpointer data) {
  auto* targets = static_cast<BridgeTargets*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  // Every handler checks the sender: only the interface's own page is heard.
  if (!showsAppPage(targets->view)) {
    pending->answer(Error{kForeignPageError});
    return TRUE;
  }
  const json message = messageJson(value);
  const auto command = message.is_object() ? message.find("command") : message.end();
  if (!message.is_object() || command == message.end() || !command->is_string()) {
    pending->answer(Error{"a command message needs a command name"});
    return TRUE;
  }
  const auto args = message.find("args");
  targets->dispatcher->dispatch(command->get<std::string>(),
                                args == message.end() ? json::object() : *args,
                                [pending](Result<json> result) { pending->answer(result); });
  return TRUE;
}

gboolean onStore(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                 gpointer data) {
  auto* targets = static_cast<BridgeTargets*>(data);
  PendingReply pending(reply, jsc_value_get_context(value));
  if (!showsAppPage(targets->view)) {
    pending.answer(Error{kForeignPageError});
    return TRUE;
  }
  if (!*targets->store) {
    pending.answer(Error{"The data store is not open"});
    return TRUE;
  }
  pending.answer(handleStoreMessage(**targets->store, messageJson(value)));
  return TRUE;
}

}  // namespace

void connectBridge(WebKitWebView* view, CommandDispatcher& dispatcher,
                   std::unique_ptr<SqliteStore>& store) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  auto* targets = new BridgeTargets{&dispatcher, &store, view};
  g_object_set_data_full(G_OBJECT(manager), "ledrimo-bridge-targets", targets,
                         [](gpointer p) { delete static_cast<BridgeTargets*>(p); });

  // Only the interface's own pages get the bridge.
  const gchar* const ownPages[] = {kBridgePages, nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      ownPages, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kCommandHandler,
                                                                         nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kStoreHandler,
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::ledrimoCommand",
                   G_CALLBACK(onCommand), targets);
  g_signal_connect(manager, "script-message-with-reply-received::ledrimoStore",
                   G_CALLBACK(onStore), targets);
}

}  // namespace ledrimo::host
