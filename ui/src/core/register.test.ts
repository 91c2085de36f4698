import { beforeAll, describe, expect, it } from 'vitest';
import type { AppState, ChequeRecord, LedrimoCore } from './core';
import { loadCoreForTests, MapStore } from './testing';

let core: LedrimoCore;

beforeAll(async () => {
  core = await loadCoreForTests();
});

const today = '2025-03-10';

function record(id: string, fields: Partial<ChequeRecord>): ChequeRecord {
  return {
    id,
    bankId: 'boc',
    bankName: 'Bank of Ceylon',
    chequeType: 'account_payee',
    date: today,
    payee: 'Payee',
    amount: 100,
    amountInWords: '',
    status: 'saved',
    createdAt: '2025-03-01T08:00:00.000Z',
    ...fields,
  };
}

// Newest first, as the register stores them.
const seeded: ChequeRecord[] = [
  record('rec-4', { date: '2025-03-15', payee: 'Colombo Traders', amount: 1500, status: 'printed', chequeNumber: '000123' }),
  record('rec-3', { date: '2025-03-15', payee: 'Nimal "Sons"', amount: 21500.75 }),
  record('rec-2', { date: '2025-03-05', payee: 'Ānanda Stores', amount: 2500, status: 'cleared', bankName: 'COLOMBO BRANCH' }),
  record('rec-1', { date: '2025-02-28', payee: 'apple', amount: 1500 }),
];

function seededState(): AppState {
  const store = new MapStore();
  store.setItem('cheque_desktop_records', JSON.stringify(seeded));
  return core.createAppState(store, { now: () => Date.UTC(2025, 2, 10, 6, 30) });
}

describe('the register through the WebAssembly core', () => {
  it('queries, then pages through the shown records in order with their due state', () => {
    const state = seededState();
    const summary = state.queryRegister({ filter: 'all', search: '1500', sort: 'amount-desc' }, today);
    expect(summary).toEqual({
      counts: { total: 4, due: 1, postdated: 1, printed: 1, saved: 2, stale: 0, spoiled: 0 },
      shownCount: 3,
      totalAmount: 24500.75,
    });
    const rows = state.registerRows(0, 10, today);
    expect(rows.map((row) => row.record.id)).toEqual(['rec-3', 'rec-4', 'rec-1']);
    expect(rows[0]?.record).toEqual(seeded[1]);
    expect(rows.map((row) => row.due)).toEqual([
      { label: 'Post-Dated (5d)', colour: 'indigo' },
      { label: 'Printed', colour: 'blue' },
      { label: 'Overdue', colour: 'red' },
    ]);
    expect(state.registerRows(1, 1, today).map((row) => row.record.id)).toEqual(['rec-4']);
    expect(state.registerRows(3, 5, today)).toEqual([]);

    state.queryRegister({ filter: 'all', search: 'colombo', sort: 'payee-asc' }, today);
    expect(state.registerRows(0, 10, today).map((row) => row.record.id)).toEqual(['rec-2', 'rec-4']);
  });

  it('moves the version at every change of the records and pages the changed list', () => {
    const state = seededState();
    const start = state.recordsVersion();
    state.queryRegister({ filter: 'all', search: '', sort: 'date-desc' }, today);
    state.onDeleteRecord('rec-3');
    expect(state.recordsVersion()).toBe(start + 1);
    state.onUpdateRecordStatus('rec-1', 'cancelled');
    expect(state.recordsVersion()).toBe(start + 2);
    state.onSelectRecord('rec-1');
    expect(state.recordsVersion()).toBe(start + 2);
    expect(state.registerRows(0, 10, today).map((row) => [row.record.id, row.record.status])).toEqual([
      ['rec-4', 'printed'],
      ['rec-2', 'cleared'],
      ['rec-1', 'cancelled'],
    ]);
  });

  it('exports every record as CSV text', () => {
    expect(seededState().registerCsv()).toBe(
      [
        'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At',
        'rec-4,000123,2025-03-15,"Bank of Ceylon","Colombo Traders",1500.00,printed,account_payee,2025-03-01T08:00:00.000Z',
        'rec-3,-,2025-03-15,"Bank of Ceylon","Nimal ""Sons""",21500.75,saved,account_payee,2025-03-01T08:00:00.000Z',
        'rec-2,-,2025-03-05,"COLOMBO BRANCH","Ānanda Stores",2500.00,cleared,account_payee,2025-03-01T08:00:00.000Z',
        'rec-1,-,2025-02-28,"Bank of Ceylon","apple",1500.00,saved,account_payee,2025-03-01T08:00:00.000Z',
      ].join('\n'),
    );
  });

  it("writes a stale cheque's status as stale, on the state's today", () => {
    const store = new MapStore();
    store.setItem(
      'cheque_desktop_records',
      JSON.stringify([
        record('rec-2', { date: '2024-09-10', status: 'printed' }),
        record('rec-1', { date: '2024-09-09', status: 'printed' }),
      ]),
    );
    const lines = core.createAppState(store, { now: () => Date.UTC(2025, 2, 10, 6, 30) }).registerCsv().split('\n');
    // Six months after 9 September is 9 March, the last day the bank pays it.
    expect(lines.slice(1).map((line) => line.split(',')[6])).toEqual(['printed', 'stale']);
  });

  it('builds a calendar month with markers, figures and the selected day', () => {
    const state = seededState();
    const month = state.calendarMonth({ year: 2025, month: 2, today, selected: '2025-03-15', filter: 'all', search: '' });
    expect(month.cells).toHaveLength(42);
    expect(month.cells[0]).toMatchObject({ date: '2025-02-24', day: 24, inShownMonth: false });
    expect(month.cells[4]).toMatchObject({ date: '2025-02-28', count: 1, totalText: 'Rs. 1,500', markers: { due: 1, printed: 0, postdated: 0 } });
    expect(month.cells.find((cell) => cell.date === '2025-03-15')).toEqual({
      date: '2025-03-15',
      day: 15,
      inShownMonth: true,
      isToday: false,
      isSelected: true,
      count: 2,
      total: 23000.75,
      totalText: 'Rs. 23,000',
      markers: { due: 0, printed: 1, postdated: 0, stale: 0 },
    });
    expect(month.cells.find((cell) => cell.isToday)?.date).toBe(today);
    expect(month.figures).toEqual({
      monthTotal: 25500.75,
      monthCount: 3,
      printedTotal: 1500,
      printedCount: 1,
      due: 0,
      postdated: 1,
      stale: 0,
      spoiled: 0,
    });

    const printed = state.calendarMonth({ year: 2025, month: 2, today, selected: today, filter: 'printed', search: 'colombo' });
    expect(printed.cells.filter((cell) => cell.count > 0).map((cell) => cell.date)).toEqual(['2025-03-15']);
    expect(printed.figures).toEqual(month.figures);

    const day = state.recordsOnDate('2025-03-15', today);
    expect(day.records.map(({ record, pill }) => [record.id, pill.label, pill.colour])).toEqual([
      ['rec-4', 'Printed', 'blue'],
      ['rec-3', 'Post-Dated', 'indigo'],
    ]);
    expect(day.total).toBe(23000.75);
    expect(core.longDate('2025-03-03')).toBe('Monday, March 3, 2025');
    expect(core.longDate('2025-02-30')).toBe('2025-02-30');
  });

  it('hands stored elements to the views and back to the store as they were stored', () => {
    const stored =
      '[{"id":"rec-3","bankId":"boc","date":"2025-03-15","payee":"P","amount":12,"status":"saved","createdAt":"c","memo":{"by":"hand"},"tags":[1]},' +
      '{"memo":1,"id":"rec-2","date":"2025-03-15","amount":"12","status":3},' +
      '{"status":"printed","id":"rec-1","date":"2025-03-15","amount":1.5},' +
      '42,"text",null]';
    const store = new MapStore();
    store.setItem('cheque_desktop_records', stored);
    const state = core.createAppState(store, { now: () => Date.UTC(2025, 2, 10, 6, 30) });
    const elements = JSON.parse(stored) as unknown[];
    expect(state.records()).toEqual(elements);

    state.queryRegister({ filter: 'all', search: '', sort: 'date-desc' }, today);
    const rows = state.registerRows(0, 10, today);
    expect(rows.map((row) => row.record)).toEqual(elements);
    expect(rows.slice(0, 3).map((row) => row.due.label)).toEqual(['Post-Dated (5d)', 'Post-Dated (5d)', 'Printed']);
    const day = state.recordsOnDate('2025-03-15', today);
    expect(day.records.map(({ record }) => record)).toEqual(elements.slice(0, 3));
    expect(day.total).toBe(13.5);

    // Moved into rows as they were stored; a status change rewrites its own
    // row only, the others stay as stored.
    const storedRows = () => `[${store.rows.sorted().map((row) => row.text).join(',')}]`;
    state.writeBackAfterStart();
    expect(store.getItem('cheque_desktop_records')).toBeNull();
    expect(storedRows()).toBe(stored);
    state.onUpdateRecordStatus('rec-3', 'cleared');
    expect(storedRows()).toBe(stored.replace('"status":"saved"', '"status":"cleared"'));
    expect(store.rowChanges.map((change) => change.put.map((row) => row.position))).toEqual([[0]]);
  });
});
