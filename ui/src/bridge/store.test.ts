import { describe, expect, it, vi } from 'vitest';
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

  it('logs a failed write and goes on', async () => {
    const fake = fakeChannel({});
    const store = await HostStore.open(fake.channel);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    fake.failOnce();
    store.setItem('k', 'v');
    await store.flushed();
    expect(log).toHaveBeenCalledWith('Saving "k" failed:', expect.any(Error));
    expect(store.getItem('k')).toBe('v');
    log.mockRestore();
  });
});
