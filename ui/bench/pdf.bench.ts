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

// Warm: after a second of rounds (for the engine's optimising tier), the
// median of many batches' mean time per file (a batch, not a single call,
// since one call is near the timer's resolution).
const batches = 31;
const batchRounds = 100;
function warmUp(render: () => Uint8Array): number {
  let bytes = 0;
  for (const until = performance.now() + 1000; performance.now() < until; ) bytes = render().length;
  return bytes;
}
const batchUs = (render: () => Uint8Array): number => {
  const start = performance.now();
  for (let i = 0; i < batchRounds; i += 1) render();
  return ((performance.now() - start) / batchRounds) * 1000;
};
function warm(render: () => Uint8Array): { us: number; bytes: number } {
  const bytes = warmUp(render);
  const perFile: number[] = [];
  for (let b = 0; b < batches; b += 1) perFile.push(batchUs(render));
  return { us: median(perFile), bytes };
}

const wasmBytes = (result: ReturnType<typeof core.renderChequePdf>): Uint8Array => {
  if (!result.ok) throw new Error(result.error);
  return result.document.bytes;
};
const line = (who: string, name: string, us: number, bytes: number) =>
  console.log(`${who.padEnd(6)} ${name.padEnd(34)} ${us.toFixed(1).padStart(8)} us each, ${bytes} bytes`);

console.log(`warm: median of ${batches} batches of ${batchRounds} files, after a second of warming up`);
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

// A month's payments as one file, as core/bench/pdf_bench.cpp makes it:
// 1,000 different cheques, every tenth to a payee written in Sinhala. The
// time includes handing the list in as JSON, as the window does.
{
  const batch = Array.from({ length: 1000 }, (_, i) => ({
    ...cheque,
    payee: i % 10 === 3 ? `${scriptPayees[0]} ${i}` : `Supplier ${i} (Private) Limited`,
    amount: 1000 + i,
    amountInWords: core.amountToWords(1000 + i),
  }));
  const renderBatch = () => {
    const result = core.renderChequesPdf(batch, activeTemplate, calibration, 'date-first', 'center');
    if (!result.ok) throw new Error(result.error);
    return result.document.bytes;
  };
  renderBatch();
  const rounds: number[] = [];
  let bytes = 0;
  for (let round = 0; round < 5; round += 1) {
    const start = performance.now();
    bytes = renderBatch().length;
    rounds.push(performance.now() - start);
  }
  console.log(`wasm   batch PDF, ${batch.length} cheques, one file ${median(rounds).toFixed(1).padStart(8)} ms (median of 5), ${bytes} bytes`);
}

// jsPDF draws what the core lays out: same texts, fonts, sizes and anchors.
// The two take turns batch by batch, so a busy machine slows both alike; the
// ratio is the median of the batch pairs' ratios.
const inputsFor = (feed: string) =>
  jsPdfInputs(
    core.chequeLayout(cheque, activeTemplate, calibration, 'shifted'),
    core.applyStarProtection(cheque.amountInWords, calibration.addStarProtection !== false),
    feed,
    'center',
  );
const ratios: string[] = [];
for (const feed of ['horizontal', 'date-first']) {
  const inputs = inputsFor(feed);
  const renderWasm = () => wasmBytes(core.renderChequePdf(cheque, activeTemplate, calibration, feed, 'center'));
  const renderJsPdf = (): Uint8Array => jsPdfCheque(jsPDF, inputs);
  const wasmSize = warmUp(renderWasm);
  const jsPdfSize = warmUp(renderJsPdf);
  const wasmUs: number[] = [];
  const jsPdfUs: number[] = [];
  for (let b = 0; b < batches; b += 1) {
    wasmUs.push(batchUs(renderWasm));
    jsPdfUs.push(batchUs(renderJsPdf));
  }
  line('wasm', `cheque PDF, ${feed}`, median(wasmUs), wasmSize);
  line('jsPDF', `cheque PDF, ${feed}`, median(jsPdfUs), jsPdfSize);
  ratios.push(`warm ${feed}: WebAssembly ${median(jsPdfUs.map((us, b) => us / wasmUs[b]!)).toFixed(1)}x faster than jsPDF`);
}

const nativeBench = join(here, '../../build/bin/ledrimo_pdf_bench');
if (existsSync(nativeBench)) {
  const native = spawnSync(nativeBench, { encoding: 'utf8' });
  for (const text of native.stdout.trim().split('\n')) console.log(`native ${text}`);
} else {
  console.log('native (build/bin/ledrimo_pdf_bench not built)');
}
for (const ratio of ratios) console.log(ratio);

// The first PDF in a fresh Node process, the libraries taking turns: loading
// (the script, and for WebAssembly its bytes, compile and instantiation), then
// the first file; for WebAssembly also after the page's start-up work, which
// runs much of the core once before anyone prints.
const freshRuns = 9;
const wasmInputs = JSON.stringify({ cheque, template: activeTemplate, calibration, feedStyle: 'horizontal', trayAlignment: 'center' });
const modes = [
  ['wasm', 'wasm, straight after loading', wasmInputs],
  ['wasm-started', 'wasm, after the page started', wasmInputs],
  ['jspdf', 'jsPDF', JSON.stringify(inputsFor('horizontal'))],
] as const;
type FirstFigures = { loadMs: number; startMs: number; firstMs: number; bytes: number };
const fresh = new Map<string, FirstFigures[]>(modes.map(([mode]) => [mode, []]));
for (let run = 0; run < freshRuns; run += 1) {
  for (const [mode, , inputs] of modes) {
    const child = spawnSync(process.execPath, [join(here, 'first-pdf.mjs'), mode, inputs], { encoding: 'utf8' });
    if (child.status !== 0) throw new Error(`first PDF (${mode}) failed: ${child.stderr}`);
    fresh.get(mode)!.push(JSON.parse(child.stdout) as FirstFigures);
  }
}
console.log(`first PDF in a fresh process, median of ${freshRuns}:`);
for (const [mode, name] of modes) {
  const runs = fresh.get(mode)!;
  const ms = (pick: (run: FirstFigures) => number) => median(runs.map(pick)).toFixed(1).padStart(6);
  console.log(
    `${name.padEnd(29)} load ${ms((r) => r.loadMs)} ms, start-up ${ms((r) => r.startMs)} ms, first PDF ${ms((r) => r.firstMs)} ms, ` +
      `all ${ms((r) => r.loadMs + r.startMs + r.firstMs)} ms, ${runs[0]!.bytes} bytes`,
  );
}
