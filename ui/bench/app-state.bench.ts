// Start-up and save times of the application state in WebAssembly with a
// large register, and the module's memory. Prints figures; fails nothing.
// Run: npx vite-node bench/app-state.bench.ts
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import createLedrimoCore from '../src/core/generated/ledrimo-core.mjs';
import { AppState } from '../src/core/app-state';
import { MapStore } from '../src/core/testing';

function registerText(count: number): string {
  const records = [];
  for (let i = 0; i < count; i += 1) {
    const day = String((i % 28) + 1).padStart(2, '0');
    records.push({
      id: `rec-${1700000000000 + i}`,
      chequeNumber: String(100000 + i),
      bankId: 'sri-lanka-cts-standard',
      bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
      chequeType: 'account_payee',
      date: `2026-${i % 2 ? '03' : '04'}-${day}`,
      payee: `Payee number ${i % 977}`,
      amount: 1000.25 + i,
      amountInWords: 'One Thousand Rupees and Twenty Five Cents Only',
      status: i % 3 ? 'saved' : 'printed',
      createdAt: '2026-03-01T10:00:00.000Z',
    });
  }
  return JSON.stringify(records);
}

const time = (f: () => void): number => {
  const start = performance.now();
  f();
  return performance.now() - start;
};

const MiB = (bytes: number): string => (bytes / 1024 / 1024).toFixed(1);

const wasmBinary = await readFile(fileURLToPath(new URL('../src/core/generated/ledrimo-core.wasm', import.meta.url)));
for (const count of [10000, 100000]) {
  // A fresh module for each size, so that its heap holds only this register.
  const raw = await createLedrimoCore({ wasmBinary });
  const store = new MapStore();
  const text = registerText(count);
  store.setItem('cheque_desktop_records', text);
  const heapBefore = raw.heapInUse();
  let state = undefined as AppState | undefined;
  const start = time(() => {
    state = new AppState(raw, store);
  });
  if (!state) throw new Error('no state');
  const app = state;
  const heapLoaded = raw.heapInUse();
  const memoryLoaded = raw.HEAP8.length;
  let due = 0;
  const snapshot = time(() => {
    due = app.snapshot().dueCount;
  });
  // Every redraw takes a snapshot; the records and the day are unchanged.
  const snapshotAgain = time(() => {
    due = app.snapshot().dueCount;
  });
  const query = time(() => app.queryRegister({ filter: 'all', search: '', sort: 'date-desc' }, '2026-03-15'));
  const heapIndexed = raw.heapInUse();
  const writeBack = time(() => app.writeBackAfterStart());
  app.onChange({ ...app.snapshot().currentCheque, payee: 'Bench Payee', amount: 12.5 });
  const save = time(() => app.onSaveCheque());
  const residentMiB = process.memoryUsage().rss / 1024 / 1024;
  console.log(
    `wasm, ${count} records (${(text.length / 1e6).toFixed(1)} MB stored): start ${start.toFixed(1)} ms, ` +
      `snapshot with counts ${snapshot.toFixed(1)} ms (due ${due}), again ${snapshotAgain.toFixed(1)} ms, ` +
      `first register query ${query.toFixed(1)} ms, write-back ${writeBack.toFixed(1)} ms, ` +
      `one save ${save.toFixed(1)} ms, process resident ${residentMiB.toFixed(0)} MiB`,
  );
  console.log(
    `  heap in use: records loaded ${MiB(heapLoaded - heapBefore)} MiB, ` +
      `with the register index ${MiB(heapIndexed - heapBefore)} MiB; ` +
      `module memory ${MiB(memoryLoaded)} MiB after the start, ${MiB(raw.HEAP8.length)} MiB after the save ` +
      '(it grows to the peak and never shrinks)',
  );
}
