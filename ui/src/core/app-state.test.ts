import { beforeAll, describe, expect, it } from 'vitest';
import type { LedrimoCore } from './core';
import { loadCoreForTests, MapStore } from './testing';

let core: LedrimoCore;

beforeAll(async () => {
  core = await loadCoreForTests();
});

// 2026-03-05T06:30:00.000Z: the same calendar day in every time zone from UTC−6 to UTC+14.
const now = Date.UTC(2026, 2, 5, 6, 30);

describe('AppState through the WebAssembly core', () => {
  it('starts, writes back three keys and records a saved then printed cheque in one row', () => {
    const store = new MapStore();
    const logged: string[] = [];
    let clock = now;
    const state = core.createAppState(store, { now: () => clock, log: (m) => logged.push(m) });
    state.writeBackAfterStart();
    expect([...store.entries.keys()].sort()).toEqual([
      'cheque_desktop_active_template',
      'cheque_desktop_calibration',
      'cheque_desktop_templates',
    ]);
    expect(store.getItem('cheque_desktop_active_template')).toBe('sri-lanka-cts-standard');
    expect(store.rowChanges).toEqual([]);
    expect(store.getItem('cheque_desktop_templates')).toContain('Standard Sri Lanka CTS (180mm × 90mm)');

    const first = state.snapshot();
    expect(first.activeTemplate.fields.date.y).toBe(6.5);
    expect(first.calibration.dateStartX).toBe(110);
    expect(first.preview).toEqual({ fontSizeScale: 1, addStarProtection: true, skipPreprintedYear: true });
    expect(first.currentCheque).toEqual({
      bankId: 'sri-lanka-cts-standard',
      chequeType: 'account_payee',
      date: '2026-03-05',
      payee: '',
      amount: null,
      amountInWords: '',
    });
    expect(first.canPrint).toBe(false);

    state.onChange({ ...first.currentCheque, payee: 'Ceylon Electricity Board', amount: 0.29 });
    expect(state.snapshot().canPrint).toBe(true);
    state.onSaveCheque();
    const saved = state.snapshot();
    expect(saved.toastMessage).toBe('Cheque for "Ceylon Electricity Board" saved to Register!');
    expect(saved.currentCheque.id).toBe(`rec-${now}`);
    expect(saved.dueCount).toBe(1);
    expect(saved.totalSavedCount).toBe(1);

    clock += 2000;
    state.onPrinted();
    const records = state.records();
    expect(records).toHaveLength(1);
    expect(records[0]).toMatchObject({
      id: `rec-${now}`,
      bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
      amount: 0.29,
      status: 'printed',
      createdAt: '2026-03-05T06:30:00.000Z',
      printedAt: '2026-03-05T06:30:02.000Z',
    });
    expect(Object.keys(records[0] ?? {})).toEqual([
      'id', 'bankId', 'bankName', 'chequeType', 'date', 'payee', 'amount', 'amountInWords', 'status', 'createdAt', 'printedAt',
    ]);
    expect(store.storedRecords()).toEqual(records);
    // Saving and printing each wrote the one row of the cheque.
    expect(store.rowChanges.map((change) => change.put.map((row) => [row.position, row.status]))).toEqual([
      [[0, 'saved']],
      [[0, 'printed']],
    ]);
    // The payee list was written only when it changed (the payee was a known name).
    expect(store.getItem('cheque_desktop_payees')).toBeNull();
    expect(logged).toEqual([]);
  });

  it('keeps stored templates as saved, repairs an old bare list once and keeps an unknown active id', () => {
    const store = new MapStore();
    core.createAppState(store, { now: () => now }).writeBackAfterStart();
    expect(JSON.parse(store.getItem('cheque_desktop_templates') ?? '')).toMatchObject({ formatVersion: 2 });
    store.setItem('cheque_desktop_active_template', 'custom-gone');
    const second = core.createAppState(store, { now: () => now });
    const snapshot = second.snapshot();
    expect(snapshot.activeTemplateId).toBe('custom-gone');
    expect(snapshot.activeTemplate.id).toBe('sri-lanka-cts-standard');
    expect(snapshot.activeTemplate.fields.date.y).toBe(6.5);

    store.setItem('cheque_desktop_templates', JSON.stringify([{ id: 'sri-lanka-cts-standard', width: 200 }]));
    const repaired = core.createAppState(store, { now: () => now });
    expect(repaired.snapshot().templates[0]).toMatchObject({ width: 180, fields: { date: { y: 7.5 } } });
    repaired.writeBackAfterStart();
    const edited = { ...repaired.snapshot().templates[0]!, width: 200 };
    repaired.onSaveTemplate(edited);
    expect(core.createAppState(store, { now: () => now }).snapshot().templates[0]).toEqual(edited);
  });

  it('starts with an empty register when the stored one nests 200,000 levels deep, and keeps its text', () => {
    const store = new MapStore();
    const deep = '['.repeat(200_000) + ']'.repeat(200_000);
    store.setItem('cheque_desktop_records', deep);
    const logged: string[] = [];
    const state = core.createAppState(store, { now: () => now, log: (m) => logged.push(m) });
    state.writeBackAfterStart();
    expect(state.records()).toEqual([]);
    // Its one element moved into a row as it was, and stays there untouched.
    expect(store.getItem('cheque_desktop_records')).toBeNull();
    expect(store.rows.sorted().map((row) => row.text)).toEqual([deep.slice(1, -1)]);
    expect(logged).toHaveLength(1);
    expect(logged[0]).toMatch(/^Reading cheque_desktop_records failed: the record at position 0 nests too deeply/);
  });

  it('sets aside a record nested 10,000 objects deep and loads the others', () => {
    const store = new MapStore();
    const deep = `{"id":"rec-2","memo":${'{"a":'.repeat(10_000)}1${'}'.repeat(10_000)}}`;
    store.setItem(
      'cheque_desktop_records',
      `[{"id":"rec-1","payee":"A","amount":5,"status":"saved","date":"2026-03-01"},${deep},{"id":"rec-3","payee":"C","amount":7,"status":"printed"}]`,
    );
    const logged: string[] = [];
    const state = core.createAppState(store, { now: () => now, log: (m) => logged.push(m) });
    state.writeBackAfterStart();
    expect(state.records().map((r) => r.id)).toEqual(['rec-1', 'rec-3']);
    expect(state.snapshot().dueCount).toBe(1);
    expect(logged).toHaveLength(1);
    expect(logged[0]).toContain('the record at position 1 nests too deeply and stays stored as it is: {"id":"rec-2"');
  });

  it('turns a failure inside an export into an Error with its text, and goes on working', () => {
    const state = core.createAppState(new MapStore(), { now: () => now });
    let deep: unknown = 1;
    for (let i = 0; i < 1000; i++) deep = { a: deep };
    const template = { ...state.snapshot().activeTemplate, memo: deep };
    expect(() => state.onSaveTemplate(template)).toThrow(new Error('the value handed to the core nests too deeply'));
    expect(() => core.renderChequePdf(state.snapshot().currentCheque, template, state.snapshot().calibration)).toThrow(
      'the value handed to the core nests too deeply',
    );
    // Nothing was changed, and the next calls run as usual.
    expect(state.snapshot().activeTemplate).not.toHaveProperty('memo');
    state.onChange({ ...state.snapshot().currentCheque, payee: 'Alpha Stores', amount: 5 });
    state.onSaveCheque();
    expect(state.records()).toHaveLength(1);
    expect(core.formatAmount(1500)).toBe('1,500.00');
  });

  it('creates, refuses and confirms template deletions', () => {
    const store = new MapStore();
    const state = core.createAppState(store, { now: () => now });
    state.onDeleteTemplate('sri-lanka-cts-standard');
    expect(state.snapshot().cannotDeleteMessage).toBe(
      'Cannot delete the only remaining template. Please create another template first.',
    );
    state.dismissCannotDelete();
    state.onCreateTemplate('Āyubowan Stores', '', '');
    expect(state.snapshot().toastMessage).toBe('Created template "Āyubowan Stores"');
    expect(state.snapshot().activeTemplate).toMatchObject({ id: `custom-${now}`, bankName: 'Āyubowan Stores', isCustom: true });
    state.onDeleteTemplate(`custom-${now}`);
    expect(state.snapshot().templatePendingDelete?.name).toBe('Āyubowan Stores');
    state.confirmDeleteTemplate();
    const after = state.snapshot();
    expect(after.templates.map((t) => t.id)).toEqual(['sri-lanka-cts-standard']);
    expect(store.getItem('cheque_desktop_active_template')).toBe('sri-lanka-cts-standard');
  });

  it('logs a store that refuses writes and keeps the change in memory', () => {
    const logged: string[] = [];
    const refusing = new MapStore();
    refusing.writeRecordRows = () => {
      throw new Error('QuotaExceededError');
    };
    const state = core.createAppState(refusing, { now: () => now, log: (m) => logged.push(m) });
    state.onChange({ ...state.snapshot().currentCheque, payee: 'Alpha Stores', amount: 5 });
    state.onSaveCheque();
    expect(state.records()).toHaveLength(1);
    expect(logged).toContain('Saving cheque_desktop_records failed: QuotaExceededError');
    // Not called saved: no toast, a lasting notice with the reason instead.
    expect(state.snapshot().toastMessage).toBeNull();
    expect(state.snapshot().unsavedNotice).toBe(
      'Changes not saved: QuotaExceededError. They are kept in this window until saving succeeds.',
    );
  });

  it('shows the saved toast only once a store that confirms later has confirmed', () => {
    const later = {
      confirmsLater: true,
      getItem: () => null,
      setItem: () => undefined,
      recordRows: () => '[]',
      writeRecordRows: () => undefined,
    };
    const state = core.createAppState(later, { now: () => now, log: () => undefined });
    state.onChange({ ...state.snapshot().currentCheque, payee: 'Alpha Stores', amount: 5 });
    state.onSaveCheque();
    expect(state.snapshot().toastMessage).toBeNull();
    state.onWriteSettled('cheque_desktop_records', null);
    expect(state.snapshot().toastMessage).toBeNull();
    state.onWriteSettled('cheque_desktop_payees', null);
    expect(state.snapshot().toastMessage).toBe('Cheque for "Alpha Stores" saved to Register!');
    expect(state.snapshot().unsavedNotice).toBeNull();
  });
});
