import { beforeAll, describe, expect, it } from 'vitest';
import type { LedrimoCore } from './core';
import { loadCoreForTests, MapStore } from './testing';
import type { BatchRowInput } from './types';

let core: LedrimoCore;

beforeAll(async () => {
  core = await loadCoreForTests();
});

// 2026-03-05T06:30:00.000Z
const now = Date.UTC(2026, 2, 5, 6, 30);

function row(payee: string, amount: number, leftOut = false): BatchRowInput {
  return { bankId: '', chequeType: 'account_payee', date: '2026-03-31', payee, amount, amountInWords: '', leftOut };
}

describe('a batch through the WebAssembly core', () => {
  it('saves the rows not left out, prints them leaf by leaf and refuses removing it then', () => {
    const store = new MapStore();
    store.setItem(
      'cheque_desktop_books',
      JSON.stringify([
        { id: 'book-1', templateId: 'sri-lanka-cts-standard', firstLeaf: '000101', lastLeaf: '000150', startedOn: '2026-03-01', closed: false },
      ]),
    );
    const state = core.createAppState(store, { now: () => now });
    state.writeBackAfterStart();

    expect(state.onSaveBatch([row('Supplier 1', 10), row('', 20)])).toEqual({ error: 'Row 2 has no payee or amount.' });
    const saved = state.onSaveBatch([row('Supplier 1', 10), row('Supplier 2', 20, true), row('Supplier 3', 30)]);
    expect(saved).toEqual({ batchId: `batch-${now}` });
    const batchId = `batch-${now}`;
    expect(store.rowChanges).toHaveLength(1);
    expect(store.storedRecords()).toMatchObject([
      { payee: 'Supplier 1', status: 'saved', batchId, batchRow: 0 },
      { payee: 'Supplier 3', status: 'saved', batchId, batchRow: 2 },
    ]);
    expect(state.snapshot().batches).toMatchObject([{ batchId, total: 2, waiting: 2, removable: true }]);

    state.onStartBatchRun(batchId);
    expect(state.batchLeavesAhead()).toMatchObject({
      leaves: [
        { rowName: 'Row 1 (to Supplier 1)', leafNumber: '000101' },
        { rowName: 'Row 2 (to Supplier 3)', leafNumber: '000102' },
      ],
      contents: '2 cheques (rows 1 to 2 on leaves 000101 to 000102)',
      stopMessage: null,
    });
    expect(state.snapshot().batchRun).toMatchObject({
      step: 'ready',
      prompt: 'Insert leaf 1 of 2',
      leafNumber: '000101',
      cheque: { payee: 'Supplier 1', chequeNumber: '000101', amount: 10 },
    });
    state.onBatchLeafPrinted();
    state.onBatchLeafFailed('');
    expect(state.snapshot().batchRun).toMatchObject({
      step: 'failed',
      prompt: 'Insert leaf 2 of 2',
      message: 'Printing failed. Please check printer connection.',
    });
    expect(state.onRemoveBatch(batchId)).toBe('The batch cannot be removed: 1 of its cheques was printed or spoiled already.');
    state.onBatchLeafPrinted();
    expect(state.snapshot().batchRun).toMatchObject({ step: 'finished', printedCount: 2, total: 2 });
    expect(store.storedRecords()).toMatchObject([
      { payee: 'Supplier 1', status: 'printed', chequeNumber: '000101' },
      { payee: 'Supplier 3', status: 'printed', chequeNumber: '000102' },
    ]);
    state.onCloseBatchRun();
    expect(state.snapshot().batchRun).toBeNull();
  });
});

describe('a payment list reviewed through the WebAssembly core', () => {
  const encode = (text: string) => new TextEncoder().encode(text);
  const list = '\uFEFFPayee;Amount;Date\n"Perera; Sons";"25,000.00";31/03/2026\nසුනිල්;100.50;\nBad;abc;\n';

  it('reads the bytes as given, totals the included rows and refuses text that is not UTF-8', () => {
    const state = core.createAppState(new MapStore(), { now: () => now });
    const review = state.reviewPaymentList(encode(list), { mapping: null, edits: [], leftOut: [3] });
    if ('error' in review) throw new Error(review.error);
    expect(review.header).toEqual(['Payee', 'Amount', 'Date']);
    expect(review.mapping).toEqual({ payee: 0, amount: 1, date: 2, crossing: null, chequeNumber: null });
    expect(review.rows.map((r) => [r.line, r.cheque?.payee ?? null, r.refusals.length])).toEqual([
      [2, 'Perera; Sons', 0],
      [3, 'සුනිල්', 0],
      [4, null, 1],
    ]);
    expect([review.included, review.total]).toEqual([1, '25,000.00']);
    expect(review.summary).toBe('1 cheque · Rs. 25,000.00 · 1 refused');

    const mended = state.reviewPaymentList(encode(list), {
      mapping: review.mapping,
      edits: [{ line: 4, fields: ['Bad', '5', ''] }],
      leftOut: [],
    });
    if ('error' in mended) throw new Error(mended.error);
    expect([mended.included, mended.total]).toEqual([3, '25,105.50']);

    const latin1 = new Uint8Array([...encode('Payee,Amount\nJos'), 0xe9, ...encode(',10\n')]);
    expect(state.reviewPaymentList(latin1, { mapping: null, edits: [], leftOut: [] })).toHaveProperty('error');
  });
});
