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
  // A PDF travels as one number per byte; an array of millions of numbers
  // crosses into the host one value at a time, so valid bytes are handed over
  // as base64 text beside the arguments instead. Anything else in bytes goes
  // as it is, for the host to name what is wrong.
  const isByte = (n) => Number.isInteger(n) && n >= 0 && n <= 255;
  const packBytes = (message) => {
    const bytes = message.args && message.args.bytes;
    if (!Array.isArray(bytes) || !bytes.every(isByte)) return message;
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.slice(i, i + 0x8000));
    }
    const { bytes: _, ...args } = message.args;
    return { ...message, args, packedBytes: btoa(binary) };
  };
  const bridge = Object.freeze({
    invoke: (command, args, options) =>
      post('ledrimoCommand', packBytes({ command: String(command), args: args ?? {}, options: options ?? {} })),
    store: Object.freeze({
      getAll: () => post('ledrimoStore', { op: 'getAll' }),
      set: (key, value) => post('ledrimoStore', { op: 'set', key: String(key), value: String(value) }),
      records: (change) => post('ledrimoStore', { op: 'records', change: String(change) }),
      recordRows: (after, limit) =>
        post('ledrimoStore', { op: 'recordRows', after: after ?? null, limit: Number(limit) }),
      recordCounts: (today) => post('ledrimoStore', { op: 'recordCounts', today: String(today) }),
    }),
  });
  Object.defineProperty(window, '__LEDRIMO_BRIDGE__', { value: bridge });
  Object.defineProperty(window, '__LEDRIMO_NATIVE__', { value: true });
})();
)JS";

}  // namespace ledrimo::host
