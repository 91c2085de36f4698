// The KeyValueStore the interface runs on: the host's durable store inside
// the desktop program, localStorage in an ordinary browser.

import type { KeyValueStore } from '../core/types';
import { nativeBridge, type NativeStoreChannel } from './native';

/**
 * A store over the host's channel. Every key is read once at start; reads
 * then come from memory, and each write goes to disk in the order made. The
 * host answers each write once it is on disk or has failed; those answers go
 * to the listener (the application state), in the order the writes were made.
 */
export class HostStore implements KeyValueStore {
  readonly confirmsLater = true;
  private readonly entries: Map<string, string>;
  private pending: Promise<unknown> = Promise.resolve();
  private listener: ((key: string, error: string | null) => void) | null = null;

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
    const previous = this.pending;
    const written = this.channel.set(key, value).then(
      () => null,
      (error: unknown) => (error instanceof Error ? error.message : String(error)),
    );
    // Answers are passed on in the order the writes were made.
    this.pending = Promise.all([previous, written]).then(([, error]) => {
      try {
        this.listener?.(key, error);
      } catch (failure) {
        console.error(`Reporting the write of "${key}" failed:`, failure);
      }
    });
  }

  onWriteSettled(listener: (key: string, error: string | null) => void): void {
    this.listener = listener;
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
