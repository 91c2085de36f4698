import { describe, expect, it } from 'vitest';
import type { NativeStoreChannel } from './native';
import { HostStore } from './store';

function fakeChannel(initial: Record<string, string>) {
  const disk = new Map(Object.entries(initial));
  const writes: Array<[string, string]> = [];
  let failNext = false;
  const channel: NativeStoreChannel = {
    getAll: async () => Object.fromEntries(disk),
    set: async (key, value) => {
      if (failNext) {
        failNext = false;
        throw new Error('disk I/O error');
      }
      writes.push([key, value]);
      disk.set(key, value);
      return true;
    },
  };
  return { channel, disk, writes, failOnce: () => (failNext = true) };
}

describe('HostStore', () => {
  it('reads every key at start and answers from memory', async () => {
    const { channel } = fakeChannel({ cheque_desktop_payees: '["Alpha Stores"]' });
    const store = await HostStore.open(channel);
    expect(store.getItem('cheque_desktop_payees')).toBe('["Alpha Stores"]');
    expect(store.getItem('cheque_desktop_records')).toBeNull();
  });

  it('writes through in order and keeps the value in memory at once', async () => {
    const fake = fakeChannel({});
    const store = await HostStore.open(fake.channel);
    store.setItem('a', '1');
    store.setItem('a', '2');
    expect(store.getItem('a')).toBe('2');
    await store.flushed();
    expect(fake.writes).toEqual([
      ['a', '1'],
      ['a', '2'],
    ]);
    expect(fake.disk.get('a')).toBe('2');
  });

  it('reports each write once the host answered, in the order made, with the reason of a failure', async () => {
    const fake = fakeChannel({});
    const store = await HostStore.open(fake.channel);
    expect(store.confirmsLater).toBe(true);
    const reported: Array<[string, string | null]> = [];
    store.onWriteSettled((key, error) => reported.push([key, error]));
    fake.failOnce();
    store.setItem('k', 'v');
    store.setItem('j', 'w');
    expect(reported).toEqual([]);
    await store.flushed();
    expect(reported).toEqual([
      ['k', 'disk I/O error'],
      ['j', null],
    ]);
    expect(store.getItem('k')).toBe('v');
  });
});
