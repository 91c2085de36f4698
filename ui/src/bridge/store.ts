// The KeyValueStore the interface runs on: the host's durable store inside
// the desktop program, localStorage in an ordinary browser.

import type { KeyValueStore } from '../core/types';
import { nativeBridge, type NativeStoreChannel } from './native';

/**
 * A store over the host's channel. Every key is read once at start; reads
 * then come from memory, and each write goes to disk in the order made.
 */
export class HostStore implements KeyValueStore {
  private readonly entries: Map<string, string>;
  private pending: Promise<unknown> = Promise.resolve();

  private constructor(
    private readonly channel: NativeStoreChannel,
    entries: Record<string, string>,
  ) {
    this.entries = new Map(Object.entries(entries));
  }

  static async open(channel: NativeStoreChannel): Promise<HostStore> {
    return new HostStore(channel, await channel.getAll());
  }

  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    this.entries.set(key, value);
    this.pending = this.channel.set(key, value).catch((error: unknown) => {
      console.error(`Saving "${key}" failed:`, error);
    });
  }

  /** Resolves when every write made so far is on disk (or has failed). */
  flushed(): Promise<unknown> {
    return this.pending;
  }
}

/** The store for this run of the interface. */
export async function openKeyValueStore(): Promise<KeyValueStore> {
  const bridge = nativeBridge();
  if (bridge) return HostStore.open(bridge.store);
  return window.localStorage;
}
