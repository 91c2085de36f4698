#include "app/bridge_handlers.hpp"

#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/bridge_script.hpp"
#include "app/page_guard.hpp"
#include "bridge/bridge_guard.hpp"
#include "bridge/command_message.hpp"
#include "ledrimo/store/stored_json.hpp"
#include "store/backup_channel.hpp"
#include "store/store_channel.hpp"

namespace ledrimo::host {
namespace {

using nlohmann::json;

struct BridgeTargets {
  CommandDispatcher* dispatcher;
  std::unique_ptr<SqliteStore>* store;
  WebKitWebView* view;
  std::string storePath;
};

// Answers one message later; keeps the reply and the JS context alive until then.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    // Dropped unanswered: a failure later on (logged where it was stopped)
    // ended the work that would have answered. The page hears of it all the same.
    answer(Error{"Ledrimo could not finish this request"});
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
// Only the interface's own page is heard: the sender is checked before its
// message is read.
template <typename Read, typename Body>
gboolean handleGuarded(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply,
                       Read read, Body body) noexcept {
  std::shared_ptr<PendingReply> pending;
  runGuarded(
      [&] {
        pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
        if (!showsAppPage(view)) return pending->answer(Error{kForeignPageError});
        const Result<json> message = read(value);
        if (!message.ok()) return pending->answer(Error{message.error()});
        body(pending, message.value());
      },
      [&](const std::string& failure) {
        if (pending) return pending->answer(Error{failure});
        webkit_script_message_reply_return_error_message(reply, failure.c_str());
      });
  return TRUE;
}

// A property of a JS object, or nothing when the value is no object.
JSCValue* propertyOf(JSCValue* object, const char* name) {
  return object && jsc_value_is_object(object) ? jsc_value_object_get_property(object, name)
                                               : nullptr;
}

std::string commandNameOf(JSCValue* message) {
  JSCValue* command = propertyOf(message, "command");
  gchar* name = command && jsc_value_is_string(command) ? jsc_value_to_string(command) : nullptr;
  std::string text = name ? name : "";
  g_free(name);
  if (command) g_object_unref(command);
  return text;
}

// The PDF the bridge script packed as base64 text beside the arguments
// (message.packedBytes), taken off the message so it never becomes JSON: a
// page's array of numbers crosses into the host one value at a time, text
// crosses whole. A `bytes` array or packed PDF longer than any the program
// sends is refused here, before anything is converted.
Result<std::optional<json::binary_t>> takePackedBytes(JSCValue* message) {
  JSCValue* packed = propertyOf(message, "packedBytes");
  JSCValue* args = propertyOf(message, "args");
  JSCValue* bytes = propertyOf(args, "bytes");
  Result<std::optional<json::binary_t>> taken = std::optional<json::binary_t>();
  gchar* text = packed && jsc_value_is_string(packed) ? jsc_value_to_string(packed) : nullptr;
  double count = 0;
  if (text) {
    // Base64: three bytes in four characters, less one for each closing "=".
    size_t length = strlen(text);
    size_t padding = 0;
    while (length > 0 && padding < 2 && text[length - 1] == '=') --length, ++padding;
    count = static_cast<double>((length + padding) / 4 * 3 - padding);
  } else if (bytes && jsc_value_is_array(bytes)) {
    JSCValue* length = jsc_value_object_get_property(bytes, "length");
    count = jsc_value_to_double(length);
    g_object_unref(length);
  }
  if (count > static_cast<double>(kMaxPdfBytes)) {
    taken = Error{"invalid args `bytes` for command `" + commandNameOf(message) +
                  "`: " + pdfTooLargeReason(static_cast<size_t>(count))};
  } else if (text) {
    gsize size = 0;
    guchar* data = g_base64_decode(text, &size);
    taken = std::optional<json::binary_t>(json::binary_t(std::vector<uint8_t>(data, data + size)));
    g_free(data);
  }
  if (packed) jsc_value_object_delete_property(message, "packedBytes");
  g_free(text);
  if (bytes) g_object_unref(bytes);
  if (args) g_object_unref(args);
  if (packed) g_object_unref(packed);
  return taken;
}

// The command message as JSON, its PDF as a byte string.
Result<json> commandJson(JSCValue* value) {
  Result<std::optional<json::binary_t>> packed = takePackedBytes(value);
  if (!packed.ok()) return Error{packed.error()};
  gchar* json_text = jsc_value_to_json(value, 0);
  const std::string text = json_text ? json_text : "null";
  g_free(json_text);
  if (nestsDeeperThan(text)) return Error{"the message nests too deeply"};
  Result<json> message = readCommandMessage(text);
  if (message.ok() && packed.value() && message.value().is_object()) {
    json& args = message.value()["args"];
    if (args.is_null()) args = json::object();
    if (args.is_object()) args["bytes"] = json::binary(std::move(*packed.value()));
  }
  return message;
}

gboolean onCommand(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                   gpointer data) noexcept {
  auto* targets = static_cast<BridgeTargets*>(data);
  return handleGuarded(
      targets->view, value, reply, commandJson,
      [targets](const std::shared_ptr<PendingReply>& pending, const json& message) {
        const auto command = message.is_object() ? message.find("command") : message.end();
        if (!message.is_object() || command == message.end() || !command->is_string()) {
          pending->answer(Error{"a command message needs a command name"});
          return;
        }
        const auto args = message.find("args");
        if (isBackupCommand(command->get<std::string>())) {
          if (!*targets->store) return pending->answer(Error{"The data store is not open"});
          return pending->answer(handleBackupCommand(
              **targets->store, targets->storePath, command->get<std::string>(),
              args == message.end() ? json::object() : *args, std::chrono::system_clock::now()));
        }
        targets->dispatcher->dispatch(command->get<std::string>(),
                                      args == message.end() ? json::object() : *args,
                                      [pending](Result<json> result) { pending->answer(result); });
      });
}

gboolean onStore(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                 gpointer data) noexcept {
  auto* targets = static_cast<BridgeTargets*>(data);
  return handleGuarded(
      targets->view, value, reply, messageJson,
      [targets](const std::shared_ptr<PendingReply>& pending, const json& message) {
        if (!*targets->store) return pending->answer(Error{"The data store is not open"});
        pending->answer(handleStoreMessage(**targets->store, message));
      });
}

}  // namespace

void connectBridge(WebKitWebView* view, CommandDispatcher& dispatcher,
                   std::unique_ptr<SqliteStore>& store, const std::string& storePath) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  auto* targets = new BridgeTargets{&dispatcher, &store, view, storePath};
  g_object_set_data_full(G_OBJECT(manager), "ledrimo-bridge-targets", targets,
                         [](gpointer p) { delete static_cast<BridgeTargets*>(p); });

  // Only the interface's own pages get the bridge.
  const gchar* const ownPages[] = {kBridgePages, nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, ownPages, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kCommandHandler,
                                                                         nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kStoreHandler,
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::ledrimoCommand",
                   G_CALLBACK(onCommand), targets);
  g_signal_connect(manager, "script-message-with-reply-received::ledrimoStore", G_CALLBACK(onStore),
                   targets);
}

}  // namespace ledrimo::host
