import { describe, expect, it } from 'vitest';
import type { NativeStoreChannel } from './native';
import { HostStore } from './store';

function fakeChannel(initial: Record<string, string>) {
  const disk = new Map(Object.entries(initial));
  const writes: Array<[string, string]> = [];
  let failNext = false;
  const fail = () => {
    if (!failNext) return false;
    failNext = false;
    return true;
  };
  const channel: NativeStoreChannel = {
    getAll: async () => Object.fromEntries(disk),
    set: async (key, value) => {
      if (fail()) throw new Error('disk I/O error');
      writes.push([key, value]);
      disk.set(key, value);
      return true;
    },
    records: async (change) => {
      if (fail()) throw new Error('database or disk is full');
      writes.push(['rows', change]);
      return true;
    },
    recordRows: async (after) => ({ rows: after === null ? '[[0,{"id":"rec-1"}]]' : '[]', last: after === null ? 0 : null, unreadable: [] }),
    recordCounts: async (today) => ({ due: today === '2026-03-05' ? 2 : 0, postdated: 0, printed: 1, saved: 2, total: 3, stale: 1, spoiled: 0 }),
  };
  return { channel, disk, writes, failOnce: () => (failNext = true) };
}

describe('HostStore', () => {
  it('reads every key and the register counts at start, and leaves the rows to follow', async () => {
    const { channel } = fakeChannel({ cheque_desktop_payees: '["Alpha Stores"]' });
    const store = await HostStore.open(channel, '2026-03-05');
    expect(store.getItem('cheque_desktop_payees')).toBe('["Alpha Stores"]');
    expect(store.getItem('cheque_desktop_records')).toBeNull();
    expect(store.recordRows()).toBeNull();
    expect(store.recordCounts('2026-03-05')).toMatchObject({ due: 2, total: 3 });
    // Counts of another day are not the store's to give.
    expect(store.recordCounts('2026-03-06')).toBeNull();
    expect(await store.readRecordRows(null)).toEqual({ rows: '[[0,{"id":"rec-1"}]]', last: 0, unreadable: [] });
  });

  it('writes through in order and keeps the value in memory at once', async () => {
    const fake = fakeChannel({});
    const store = await HostStore.open(fake.channel, '2026-03-05');
    store.setItem('a', '1');
    store.writeRecordRows('{"put":[]}');
    store.setItem('a', '2');
    expect(store.getItem('a')).toBe('2');
    await store.flushed();
    expect(fake.writes).toEqual([
      ['a', '1'],
      ['rows', '{"put":[]}'],
      ['a', '2'],
    ]);
    expect(fake.disk.get('a')).toBe('2');
  });

  it('reports each write once the host answered, in the order made, rows under the register key', async () => {
    const fake = fakeChannel({});
    const store = await HostStore.open(fake.channel, '2026-03-05');
    expect(store.confirmsLater).toBe(true);
    const reported: Array<[string, string | null]> = [];
    store.onWriteSettled((key, error) => reported.push([key, error]));
    fake.failOnce();
    store.writeRecordRows('{"put":[]}');
    store.setItem('j', 'w');
    expect(reported).toEqual([]);
    await store.flushed();
    expect(reported).toEqual([
      ['cheque_desktop_records', 'database or disk is full'],
      ['j', null],
    ]);
  });
});
