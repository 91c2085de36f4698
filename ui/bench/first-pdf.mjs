// One fresh process, one first PDF: loads the WebAssembly core or jsPDF and
// builds the benchmark's cheque once. Prints {loadMs, firstMs, bytes} as JSON.
// Run by pdf.bench.ts: node bench/first-pdf.mjs wasm|jspdf '<inputs as JSON>'
import { readFile } from 'node:fs/promises';
import { jsPdfCheque } from './jspdf-cheque.mjs';

const [mode, inputsJson] = process.argv.slice(2);
const inputs = JSON.parse(inputsJson);

let loadMs;
let bytes;
const start = performance.now();
if (mode === 'wasm') {
  // As the page does: the module's script, its bytes, compile and instantiate,
  // then the wrapper's call with the values as JSON.
  const { default: createLedrimoCore } = await import('../src/core/generated/ledrimo-core.mjs');
  const wasmBinary = await readFile(new URL('../src/core/generated/ledrimo-core.wasm', import.meta.url));
  const raw = await createLedrimoCore({ wasmBinary });
  loadMs = performance.now() - start;
  const { cheque, template, calibration, feedStyle, trayAlignment } = inputs;
  const result = raw.renderChequePdf(
    JSON.stringify(cheque),
    JSON.stringify(template),
    JSON.stringify(calibration),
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
const firstMs = performance.now() - start - loadMs;
console.log(JSON.stringify({ loadMs, firstMs, bytes: bytes.length }));
