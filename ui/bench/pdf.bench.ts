// Time per cheque PDF and per test sheet in WebAssembly, and the file sizes.
// Prints figures; fails nothing. Run: npm run bench
import { loadCoreForTests, MapStore } from '../src/core/testing';

const core = await loadCoreForTests();
const { currentCheque, activeTemplate, calibration } = core.createAppState(new MapStore()).snapshot();
const cheque = {
  ...currentCheque,
  payee: 'Ceylon Electricity Board',
  amount: 1234567.5,
  amountInWords: core.amountToWords(1234567.5),
};

const rounds = 2000;
const cases: Array<[string, () => ReturnType<typeof core.renderChequePdf>]> = [
  ['cheque PDF, horizontal', () => core.renderChequePdf(cheque, activeTemplate, calibration, 'horizontal', 'center')],
  ['cheque PDF, date-first', () => core.renderChequePdf(cheque, activeTemplate, calibration, 'date-first', 'center')],
  ['ruler test', () => core.renderTestSheetPdf(activeTemplate, calibration, 'date-first', true, 'center')],
  ['test sheet', () => core.renderTestSheetPdf(activeTemplate, calibration, 'date-first', false, 'center')],
];
for (const [name, render] of cases) {
  const first = render();
  const start = performance.now();
  for (let i = 0; i < rounds; i += 1) render();
  const each = ((performance.now() - start) / rounds) * 1000;
  const size = first.ok ? first.document.bytes.length : 0;
  console.log(`wasm ${name.padEnd(24)} ${each.toFixed(1)} us each (${rounds} rounds), ${size} bytes`);
}
