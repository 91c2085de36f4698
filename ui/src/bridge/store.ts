// The KeyValueStore the interface runs on: the host's durable store inside
// the desktop program, localStorage and IndexedDB in an ordinary browser.

import type { LedrimoCore } from '../core/core';
import type { KeyValueStore, RecordCounts, RecordRowsPage, StoredRow } from '../core/types';
import { nativeBridge, type NativeStoreChannel } from './native';
import { LEGACY_RECORDS_KEY, parseRowChange, rowsText, type RowChange } from './record-rows';

/**
 * A store whose writes reach disk later. Every key is read once at start;
 * reads then come from memory, and each write goes to disk in the order made.
 * Each write is answered once it is on disk or has failed; those answers go to
 * the listener (the application state), in the order the writes were made.
 * Writes of the register's rows are answered under the register's key.
 */
abstract class ConfirmingStore implements KeyValueStore {
  readonly confirmsLater = true;
  private pending: Promise<unknown> = Promise.resolve();
  private listener: ((key: string, error: string | null) => void) | null = null;

  protected constructor(protected readonly entries: Map<string, string>) {}

  abstract recordRows(): string | null;
  protected abstract persist(key: string, value: string): Promise<unknown>;
  protected abstract persistRows(change: string): Promise<unknown>;

  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    this.entries.set(key, value);
    this.settle(key, this.persist(key, value));
  }

  writeRecordRows(change: string): void {
    this.settle(LEGACY_RECORDS_KEY, this.persistRows(change));
  }

  onWriteSettled(listener: (key: string, error: string | null) => void): void {
    this.listener = listener;
  }

  /** Resolves when every write made so far is on disk (or has failed). */
  flushed(): Promise<unknown> {
    return this.pending;
  }

  private settle(key: string, write: Promise<unknown>): void {
    const previous = this.pending;
    const written = write.then(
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
}

/**
 * Rows read per page after the first draw: each page is parsed between two
 * frames, so a keystroke waits for at most one page; smaller pages cost one
 * more round trip to the host each.
 */
export const RECORD_ROWS_PAGE = 1000;

/** The desktop host's store: its rows follow the first draw, page by page. */
export class HostStore extends ConfirmingStore {
  private constructor(
    private readonly channel: NativeStoreChannel,
    entries: Record<string, string>,
    private readonly counts: { today: string; counts: RecordCounts } | null,
  ) {
    super(new Map(Object.entries(entries)));
  }

  /** Reads the keys, and the register's counts on `today` for the first draw. */
  static async open(channel: NativeStoreChannel, today: string): Promise<HostStore> {
    const [entries, counts] = await Promise.all([
      channel.getAll(),
      channel.recordCounts(today).catch((error: unknown) => {
        console.error('Counting the register failed:', error);
        return null;
      }),
    ]);
    return new HostStore(channel, entries, counts ? { today, counts } : null);
  }

  recordRows(): null {
    return null;
  }

  recordCounts(today: string): RecordCounts | null {
    return this.counts?.today === today ? this.counts.counts : null;
  }

  readRecordRows(after: number | null): Promise<RecordRowsPage> {
    return this.channel.recordRows(after, RECORD_ROWS_PAGE);
  }

  protected persist(key: string, value: string): Promise<unknown> {
    return this.channel.set(key, value);
  }

  protected persistRows(change: string): Promise<unknown> {
    return this.channel.records(change);
  }
}

const DATABASE = 'ledrimo';
const ROWS = 'records';

function request<T>(made: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    made.onsuccess = () => resolve(made.result);
    made.onerror = () => reject(made.error ?? new Error('The browser database refused the request'));
  });
}

function committed(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    const fail = () => reject(transaction.error ?? new Error('The browser database refused the change'));
    transaction.onerror = fail;
    transaction.onabort = fail;
  });
}

function openDatabase(): Promise<IDBDatabase> {
  const opening = indexedDB.open(DATABASE, 1);
  opening.onupgradeneeded = () => {
    opening.result.createObjectStore(ROWS, { keyPath: 'position' });
  };
  return request(opening);
}

function applyRows(db: IDBDatabase, change: RowChange): Promise<void> {
  const transaction = db.transaction(ROWS, 'readwrite');
  const rows = transaction.objectStore(ROWS);
  if (change.replaceAll) rows.clear();
  for (const position of change.removed) rows.delete(position);
  for (const row of change.put) rows.put(row);
  return committed(transaction);
}

/**
 * An ordinary browser's store: the keys in localStorage, the register's rows
 * in IndexedDB, all read before the first draw.
 */
export class BrowserStore extends ConfirmingStore {
  private constructor(
    private readonly db: IDBDatabase | null,
    private readonly local: Storage,
    private readonly rows: string,
  ) {
    const entries = new Map<string, string>();
    for (let i = 0; i < local.length; i += 1) {
      const key = local.key(i);
      const value = key === null ? null : local.getItem(key);
      if (key !== null && value !== null) entries.set(key, value);
    }
    super(entries);
  }

  /** `moveLegacy` gives the rows of a register under the old key (the core's). */
  static async open(
    moveLegacy: (legacyText: string) => StoredRow[] | null,
    local: Storage = window.localStorage,
  ): Promise<BrowserStore> {
    let db: IDBDatabase | null = null;
    try {
      db = await openDatabase();
    } catch (error) {
      console.error('The browser database cannot be opened; the register cannot be saved:', error);
    }
    // A register under the old key moves into rows once; the key goes only
    // after the rows are committed. Interrupted in between, the next start
    // writes the same rows at the same positions again.
    const legacy = local.getItem(LEGACY_RECORDS_KEY);
    const moved = legacy === null || !db ? null : moveLegacy(legacy);
    if (db && moved) {
      await applyRows(db, { put: moved, removed: [], replaceAll: false, dropLegacyKey: true });
      local.removeItem(LEGACY_RECORDS_KEY);
    }
    const rows = db
      ? await request(db.transaction(ROWS, 'readonly').objectStore(ROWS).getAll() as IDBRequest<StoredRow[]>)
      : [];
    return new BrowserStore(db, local, rowsText(rows));
  }

  recordRows(): string {
    return this.rows;
  }

  protected async persist(key: string, value: string): Promise<void> {
    this.local.setItem(key, value);
  }

  /** Everything stored now, read afresh (for a backup): every key, and the rows in order. */
  async contents(): Promise<{ entries: Record<string, string>; rows: StoredRow[] }> {
    const entries: Record<string, string> = {};
    for (let i = 0; i < this.local.length; i += 1) {
      const key = this.local.key(i);
      const value = key === null ? null : this.local.getItem(key);
      if (key !== null && value !== null) entries[key] = value;
    }
    if (!this.db) throw new Error('The browser database is not available');
    const rows = await request(this.db.transaction(ROWS, 'readonly').objectStore(ROWS).getAll() as IDBRequest<StoredRow[]>);
    return { entries, rows };
  }

  /**
   * Replaces everything stored with a backup's: the rows in one transaction
   * first, then every key. The page reloads afterwards; this instance's
   * memory is not brought up to date.
   */
  async replaceContents(entries: Readonly<Record<string, string>>, rows: readonly StoredRow[]): Promise<void> {
    if (!this.db) throw new Error('The browser database is not available');
    await applyRows(this.db, { put: [...rows], removed: [], replaceAll: true, dropLegacyKey: false });
    this.local.clear();
    for (const [key, value] of Object.entries(entries)) this.local.setItem(key, value);
  }

  protected async persistRows(change: string): Promise<void> {
    if (!this.db) throw new Error('The browser database is not available');
    const parsed = parseRowChange(change);
    await applyRows(this.db, parsed);
    if (parsed.dropLegacyKey) this.local.removeItem(LEGACY_RECORDS_KEY);
  }
}

/**
 * The store for this run of the interface; `today` is the day the first draw
 * counts on. The host's store opens beside the core's loading; a browser's
 * needs the core to move an old register into rows.
 */
export async function openKeyValueStore(today: string, core: Promise<LedrimoCore>): Promise<KeyValueStore> {
  const bridge = nativeBridge();
  if (bridge) return HostStore.open(bridge.store, today);
  const loaded = await core;
  return BrowserStore.open((text) => loaded.legacyRecordRows(text));
}
