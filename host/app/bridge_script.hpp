#pragma once

namespace ledrimo::host {

// Names the page and the host agree on (ui/src/bridge uses the same ones).
inline constexpr const char* kCommandHandler = "ledrimoCommand";
inline constexpr const char* kStoreHandler = "ledrimoStore";
// The pages the bridge script is placed in (a WebKit URL pattern).
inline constexpr const char* kBridgePages = "ledrimo://app/*";

// Runs before the page's own scripts: marks the native bridge as present and
// places its entry object. Replies arrive as the promises' values; errors as
// rejections carrying the host's text.
inline constexpr const char* kBridgeScript = R"JS((() => {
  const post = (name, message) => window.webkit.messageHandlers[name].postMessage(message);
  const bridge = Object.freeze({
    invoke: (command, args, options) =>
      post('ledrimoCommand', { command: String(command), args: args ?? {}, options: options ?? {} }),
    store: Object.freeze({
      getAll: () => post('ledrimoStore', { op: 'getAll' }),
      set: (key, value) => post('ledrimoStore', { op: 'set', key: String(key), value: String(value) }),
    }),
  });
  Object.defineProperty(window, '__LEDRIMO_BRIDGE__', { value: bridge });
  Object.defineProperty(window, '__LEDRIMO_NATIVE__', { value: true });
})();
)JS";

}  // namespace ledrimo::host
