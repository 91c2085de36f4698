// Time per cheque PDF and per test sheet in WebAssembly, and the file sizes,
// with Latin, Sinhala and Tamil payees; the same cheque drawn by jsPDF and by
// the native program; and the first PDF in a fresh process, WebAssembly
// against jsPDF. Prints figures; fails nothing.
// Run: npx vite-node bench/pdf.bench.ts (the native figure needs build/bin/ledrimo_pdf_bench)
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { jsPDF } from 'jspdf';
import type { PrintFontFile } from '../src/core/core';
import { loadCoreForTests, MapStore } from '../src/core/testing';
// @ts-expect-error plain JavaScript, shared with the fresh processes
import { jsPdfCheque, jsPdfInputs } from './jspdf-cheque.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const core = await loadCoreForTests();
const { currentCheque, activeTemplate, calibration } = core.createAppState(new MapStore()).snapshot();
// The native benchmark's cheque (core/bench/pdf_bench.cpp), so the three figures time the same file.
const cheque = {
  ...currentCheque,
  chequeType: 'account_payee' as const,
  date: '2025-03-07',
  payee: 'Abeysinghe Hardware and Construction Suppliers (Private) Limited',
  amount: 987654321.99,
  amountInWords: core.amountToWords(987654321.99),
};

// The same files the interface ships, from Debian's font packages.
const scriptPayees = ['ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී', 'இலங்கை வங்கி', 'Amāna Bank'];
for (const file of core.printFontsNeeded(scriptPayees)) {
  const folder = file.startsWith('Liberation') ? '/usr/share/fonts/truetype/liberation' : '/usr/share/fonts/truetype/noto';
  core.addPrintFont(file as PrintFontFile, readFileSync(join(folder, file)));
}

const median = (values: number[]): number => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
};

// Warm: after enough rounds for the engine's optimising tier, the median of
// many batches' mean time per file (a batch, not a single call, since one
// call is near the timer's resolution).
const warmUpRounds = 1000;
const batches = 25;
const batchRounds = 100;
function warm(render: () => Uint8Array): { us: number; bytes: number } {
  let bytes = 0;
  for (let i = 0; i < warmUpRounds; i += 1) bytes = render().length;
  const perFile: number[] = [];
  for (let b = 0; b < batches; b += 1) {
    const start = performance.now();
    for (let i = 0; i < batchRounds; i += 1) render();
    perFile.push(((performance.now() - start) / batchRounds) * 1000);
  }
  return { us: median(perFile), bytes };
}

const wasmBytes = (result: ReturnType<typeof core.renderChequePdf>): Uint8Array => {
  if (!result.ok) throw new Error(result.error);
  return result.document.bytes;
};
const line = (who: string, name: string, us: number, bytes: number) =>
  console.log(`${who.padEnd(6)} ${name.padEnd(34)} ${us.toFixed(1).padStart(8)} us each, ${bytes} bytes`);

const feeds = ['horizontal', 'date-first'] as const;
const warmWasm: Record<string, number> = {};
const warmJsPdf: Record<string, number> = {};

console.log(`warm: median of ${batches} batches of ${batchRounds} files, after ${warmUpRounds}`);
for (const feed of feeds) {
  const { us, bytes } = warm(() => wasmBytes(core.renderChequePdf(cheque, activeTemplate, calibration, feed, 'center')));
  warmWasm[feed] = us;
  line('wasm', `cheque PDF, ${feed}`, us, bytes);
}
for (const payee of scriptPayees) {
  const { us, bytes } = warm(() =>
    wasmBytes(core.renderChequePdf({ ...cheque, payee }, activeTemplate, calibration, 'horizontal', 'center')),
  );
  line('wasm', `cheque PDF, payee ${payee}`, us, bytes);
}
for (const rulerTest of [true, false]) {
  const { us, bytes } = warm(() =>
    wasmBytes(core.renderTestSheetPdf(activeTemplate, calibration, 'date-first', rulerTest, 'center')),
  );
  line('wasm', rulerTest ? 'ruler test' : 'test sheet', us, bytes);
}

// jsPDF draws what the core lays out: same texts, fonts, sizes and anchors.
const inputsFor = (feed: string) =>
  jsPdfInputs(
    core.chequeLayout(cheque, activeTemplate, calibration, 'shifted'),
    core.applyStarProtection(cheque.amountInWords, calibration.addStarProtection !== false),
    feed,
    'center',
  );
for (const feed of feeds) {
  const inputs = inputsFor(feed);
  const { us, bytes } = warm(() => jsPdfCheque(jsPDF, inputs));
  warmJsPdf[feed] = us;
  line('jsPDF', `cheque PDF, ${feed}`, us, bytes);
}

const nativeBench = join(here, '../../build/bin/ledrimo_pdf_bench');
if (existsSync(nativeBench)) {
  const native = spawnSync(nativeBench, { encoding: 'utf8' });
  for (const text of native.stdout.trim().split('\n')) console.log(`native ${text}`);
} else {
  console.log('native (build/bin/ledrimo_pdf_bench not built)');
}
for (const feed of feeds) {
  console.log(`warm ${feed}: WebAssembly ${((warmJsPdf[feed] ?? 0) / (warmWasm[feed] ?? 1)).toFixed(1)}x faster than jsPDF`);
}

// The first PDF in a fresh Node process, each library alternately: loading
// (script, and for WebAssembly its bytes, compile and instantiation) and the
// first file after it.
const freshRuns = 9;
const freshInputs = {
  wasm: JSON.stringify({ cheque, template: activeTemplate, calibration, feedStyle: 'horizontal', trayAlignment: 'center' }),
  jspdf: JSON.stringify(inputsFor('horizontal')),
};
const fresh: Record<'wasm' | 'jspdf', { loadMs: number[]; firstMs: number[]; bytes: number }> = {
  wasm: { loadMs: [], firstMs: [], bytes: 0 },
  jspdf: { loadMs: [], firstMs: [], bytes: 0 },
};
for (let run = 0; run < freshRuns; run += 1) {
  for (const mode of ['wasm', 'jspdf'] as const) {
    const child = spawnSync(process.execPath, [join(here, 'first-pdf.mjs'), mode, freshInputs[mode]], { encoding: 'utf8' });
    if (child.status !== 0) throw new Error(`first PDF (${mode}) failed: ${child.stderr}`);
    const figures = JSON.parse(child.stdout) as { loadMs: number; firstMs: number; bytes: number };
    fresh[mode].loadMs.push(figures.loadMs);
    fresh[mode].firstMs.push(figures.firstMs);
    fresh[mode].bytes = figures.bytes;
  }
}
console.log(`first PDF in a fresh process, median of ${freshRuns}:`);
for (const [mode, name] of [['wasm', 'wasm'], ['jspdf', 'jsPDF']] as const) {
  const { loadMs, firstMs, bytes } = fresh[mode];
  const load = median(loadMs);
  const first = median(firstMs);
  const total = median(loadMs.map((ms, i) => ms + firstMs[i]!));
  console.log(
    `${name.padEnd(6)} load ${load.toFixed(1).padStart(6)} ms, first PDF ${first.toFixed(2).padStart(6)} ms, together ${total.toFixed(1).padStart(6)} ms, ${bytes} bytes`,
  );
}
