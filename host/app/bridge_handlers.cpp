#include "app/bridge_handlers.hpp"

#include <nlohmann/json.hpp>

#include "app/bridge_script.hpp"
#include "bridge/bridge_guard.hpp"
#include "store/store_channel.hpp"

namespace ledrimo::host {
namespace {

using nlohmann::json;

struct BridgeTargets {
  CommandDispatcher* dispatcher;
  SqliteStore* store;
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

  // Answers once; a later answer (after a failure was reported) is dropped.
  void answer(const Result<json>& result) noexcept {
    if (answered_) return;
    answered_ = true;
    runGuarded(
        [&] {
          if (!result.ok()) {
            webkit_script_message_reply_return_error_message(reply_, result.error().c_str());
            return;
          }
          // The reply travels as JSON text and is parsed as JSON, never run as script.
          const std::string text =
              result.value().dump(-1, ' ', false, json::error_handler_t::replace);
          JSCValue* value = jsc_value_new_from_json(context_, text.c_str());
          webkit_script_message_reply_return_value(reply_, value);
          g_object_unref(value);
        },
        [&](const std::string& failure) {
          webkit_script_message_reply_return_error_message(reply_, failure.c_str());
        });
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

// The page's message as JSON; anything that is not JSON counts as null.
Result<json> messageJson(JSCValue* value) {
  gchar* text = jsc_value_to_json(value, 0);
  Result<json> message = parseBridgeMessage(text ? text : "");
  g_free(text);
  if (!message.ok() && message.error() == "the message is not JSON") return json();
  return message;
}

// Runs a handler behind the bridge's one filter: whatever escapes becomes
// the reply's error text, so nothing unwinds into WebKit's C code.
template <typename Body>
gboolean handleGuarded(JSCValue* value, WebKitScriptMessageReply* reply, Body body) noexcept {
  std::shared_ptr<PendingReply> pending;
  runGuarded(
      [&] {
        pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
        const Result<json> message = messageJson(value);
        if (!message.ok()) return pending->answer(Error{message.error()});
        body(pending, message.value());
      },
      [&](const std::string& failure) {
        if (pending) return pending->answer(Error{failure});
        webkit_script_message_reply_return_error_message(reply, failure.c_str());
      });
  return TRUE;
}

gboolean onCommand(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                   gpointer data) noexcept {
  auto* targets = static_cast<BridgeTargets*>(data);
  return handleGuarded(value, reply, [targets](const std::shared_ptr<PendingReply>& pending,
                                               const json& message) {
    const auto command = message.is_object() ? message.find("command") : message.end();
    if (!message.is_object() || command == message.end() || !command->is_string()) {
      pending->answer(Error{"a command message needs a command name"});
      return;
    }
    const auto args = message.find("args");
    targets->dispatcher->dispatch(command->get<std::string>(),
                                  args == message.end() ? json::object() : *args,
                                  [pending](Result<json> result) { pending->answer(result); });
  });
}

gboolean onStore(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                 gpointer data) noexcept {
  auto* targets = static_cast<BridgeTargets*>(data);
  return handleGuarded(value, reply, [targets](const std::shared_ptr<PendingReply>& pending,
                                               const json& message) {
    pending->answer(handleStoreMessage(*targets->store, message));
  });
}

}  // namespace

void connectBridge(WebKitUserContentManager* manager, CommandDispatcher& dispatcher,
                   SqliteStore& store) {
  auto* targets = new BridgeTargets{&dispatcher, &store};
  g_object_set_data_full(G_OBJECT(manager), "ledrimo-bridge-targets", targets,
                         [](gpointer p) { delete static_cast<BridgeTargets*>(p); });

  WebKitUserScript* script = webkit_user_script_new(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      nullptr, nullptr);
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
