// A check, run inside a page, that the page's engine runs the WebAssembly
// core's exception handling: a second instance of the core (the module the
// page already loaded, with its glue handed in as text) fails one call from
// deep inside C++, which must reach JavaScript as an Error with the core's
// text, and then goes on working. Shared by the Chromium and the WebKitGTK tests.
import { readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const ui = resolve(import.meta.dirname, '../../ui');

/** The arguments of the probe: the glue's text and the built module's path beside the page. */
export const probeArguments = () => [
  readFileSync(resolve(ui, 'src/core/generated/ledrimo-core.mjs'), 'utf8'),
  `assets/${readdirSync(resolve(ui, 'dist/assets')).find((name) => name.endsWith('.wasm'))}`,
];

/** The body of an async function taking probeArguments(); it resolves to what the page saw. */
export const failureProbe = `
  const [glue, wasmPath] = args;
  const wasmUrl = new URL(wasmPath, document.baseURI).href;
  const glueUrl = URL.createObjectURL(new Blob([glue], { type: 'text/javascript' }));
  const { default: createLedrimoCore } = await import(glueUrl);
  const raw = await createLedrimoCore({ locateFile: () => wasmUrl });
  // Written as text: JavaScriptCore's own JSON.stringify gives up at this depth.
  const deep = '{"memo":' + '{"a":'.repeat(1000) + '1' + '}'.repeat(1000) + '}';
  let failure = 'nothing thrown';
  try {
    raw.renderChequePdf('account_payee', '2025-03-07', 'Alpha Stores', 5, '', deep, '{}', '', '');
  } catch (error) {
    failure = error instanceof Error ? 'Error: ' + error.message : 'not an Error: ' + String(error);
  }
  const next = raw.renderChequePdf('account_payee', '2025-03-07', 'Alpha Stores', 5, '', '{}', '{}', '', '');
  return { failure, nextOk: next.ok, nextBytes: next.ok ? next.bytes.length : 0, amount: raw.formatAmount(1500) };
`;

export const expectedProbe = { failure: 'Error: the value handed to the core nests too deeply', nextOk: true, amount: '1,500.00' };
