// Time per cheque PDF and per test sheet in WebAssembly, and the file sizes,
// with Latin, Sinhala and Tamil payees. Prints figures; fails nothing.
// Run: npm run bench
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { PrintFontFile } from '../src/core/core';
import { loadCoreForTests, MapStore } from '../src/core/testing';

const core = await loadCoreForTests();
const { currentCheque, activeTemplate, calibration } = core.createAppState(new MapStore()).snapshot();
const cheque = {
  ...currentCheque,
  payee: 'Ceylon Electricity Board',
  amount: 1234567.5,
  amountInWords: core.amountToWords(1234567.5),
};

// The same files the interface ships, from Debian's font packages.
const scriptPayees = ['ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී', 'இலங்கை வங்கி', 'Amāna Bank'];
for (const file of core.printFontsNeeded(scriptPayees)) {
  const folder = file.startsWith('Liberation') ? '/usr/share/fonts/truetype/liberation' : '/usr/share/fonts/truetype/noto';
  core.addPrintFont(file as PrintFontFile, readFileSync(join(folder, file)));
}

const rounds = 2000;
const cases: Array<[string, () => ReturnType<typeof core.renderChequePdf>]> = [
  ['cheque PDF, horizontal', () => core.renderChequePdf(cheque, activeTemplate, calibration, 'horizontal', 'center')],
  ['cheque PDF, date-first', () => core.renderChequePdf(cheque, activeTemplate, calibration, 'date-first', 'center')],
  ...scriptPayees.map((payee): [string, () => ReturnType<typeof core.renderChequePdf>] => [
    `cheque PDF, payee ${payee}`,
    () => core.renderChequePdf({ ...cheque, payee }, activeTemplate, calibration, 'horizontal', 'center'),
  ]),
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
