// One fresh process, one first PDF: loads the WebAssembly core or jsPDF and
// builds the benchmark's cheque once. Prints {loadMs, startMs, firstMs, bytes}
// as JSON. Mode "wasm" builds the PDF straight after loading the core,
// "wasm-started" after the page's start-up work (the application state built
// from an empty store, its snapshot read, the main window's preview laid out),
// as a page's first print does.
// Run by pdf.bench.ts: node bench/first-pdf.mjs wasm|wasm-started|jspdf '<inputs as JSON>'
import { readFile } from 'node:fs/promises';
import { jsPdfCheque } from './jspdf-cheque.mjs';

const [mode, inputsJson] = process.argv.slice(2);
const inputs = JSON.parse(inputsJson);

// The cheque's printed members, as the wrapper hands them over.
const printed = (cheque) => [cheque.chequeType, cheque.date, cheque.payee, cheque.amount ?? NaN, cheque.amountInWords];

let loadMs;
let startMs = 0;
let bytes;
const start = performance.now();
if (mode === 'wasm' || mode === 'wasm-started') {
  // As the page does: the module's script, its bytes, compile and instantiate,
  // then the call as the wrapper makes it.
  const { default: createLedrimoCore } = await import('../src/core/generated/ledrimo-core.mjs');
  const wasmBinary = await readFile(new URL('../src/core/generated/ledrimo-core.wasm', import.meta.url));
  const raw = await createLedrimoCore({ wasmBinary });
  loadMs = performance.now() - start;
  let { cheque, template, calibration, feedStyle, trayAlignment } = inputs;
  if (mode === 'wasm-started') {
    const entries = new Map();
    const store = {
      confirmsLater: false,
      getItem: (key) => entries.get(key) ?? null,
      setItem: (key, value) => {
        entries.set(key, value);
        return '';
      },
    };
    const snapshot = JSON.parse(new raw.AppState(store, {}).snapshot());
    template = snapshot.activeTemplate;
    calibration = snapshot.calibration;
    const layout = raw.chequeLayout(...printed(snapshot.currentCheque), JSON.stringify(template), JSON.stringify(calibration), false);
    JSON.parse(layout);
    startMs = performance.now() - start - loadMs;
  }
  // As the wrapper does: a template and calibration the core already holds
  // are sent as "".
  const held = mode === 'wasm-started';
  const result = raw.renderChequePdf(
    ...printed(cheque),
    held ? '' : JSON.stringify(template),
    held ? '' : JSON.stringify(calibration),
    feedStyle,
    trayAlignment,
  );
  if (!result.ok) throw new Error(result.error);
  bytes = result.bytes;
} else if (mode === 'jspdf') {
  const { jsPDF } = await import('jspdf');
  loadMs = performance.now() - start;
  bytes = jsPdfCheque(jsPDF, inputs);
} else {
  throw new Error(`unknown mode ${mode}`);
}
const firstMs = performance.now() - start - loadMs - startMs;
console.log(JSON.stringify({ loadMs, startMs, firstMs, bytes: bytes.length }));
