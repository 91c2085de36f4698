// Loads the real WebAssembly core in Node for tests.

import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { LEGACY_RECORDS_KEY, parseRowChange, RowMap, rowsText, type RowChange } from '../bridge/record-rows';
import { loadCore, type KeyValueStore, type LedrimoCore } from './core';

let testCore: LedrimoCore | null = null;

export async function loadCoreForTests(): Promise<LedrimoCore> {
  const path = fileURLToPath(new URL('./generated/ledrimo-core.wasm', import.meta.url));
  testCore = await loadCore({ wasmBinary: await readFile(path) });
  return testCore;
}

/** A store held in Maps, with the texts and rows a browser's store would keep. */
export class MapStore implements KeyValueStore {
  readonly entries = new Map<string, string>();
  readonly rows = new RowMap();
  /** Every change of the rows, in the order written. */
  readonly rowChanges: RowChange[] = [];

  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.entries.set(key, value);
  }
  recordRows(): string {
    const legacy = this.entries.get(LEGACY_RECORDS_KEY);
    // Moved as a browser's store moves it, by the core.
    const moved = legacy === undefined || !testCore ? null : testCore.legacyRecordRows(legacy);
    if (moved) {
      this.rows.apply({ put: moved, removed: [], replaceAll: false, dropLegacyKey: true });
      this.entries.delete(LEGACY_RECORDS_KEY);
    }
    return rowsText(this.rows.sorted());
  }
  writeRecordRows(change: string): void {
    const parsed = parseRowChange(change);
    this.rowChanges.push(parsed);
    this.rows.apply(parsed);
    if (parsed.dropLegacyKey) this.entries.delete(LEGACY_RECORDS_KEY);
  }
  /** The stored register as one list, in order. */
  storedRecords(): unknown[] {
    return this.rows.sorted().map((row) => JSON.parse(row.text) as unknown);
  }
}
