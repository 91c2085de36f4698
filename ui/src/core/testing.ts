// Loads the real WebAssembly core in Node for tests.

import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { loadCore, type KeyValueStore, type LedrimoCore } from './core';

export async function loadCoreForTests(): Promise<LedrimoCore> {
  const path = fileURLToPath(new URL('./generated/ledrimo-core.wasm', import.meta.url));
  return loadCore({ wasmBinary: await readFile(path) });
}

/** A store held in a Map, with the same texts a browser's localStorage would keep. */
export class MapStore implements KeyValueStore {
  readonly entries = new Map<string, string>();
  getItem(key: string): string | null {
    return this.entries.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.entries.set(key, value);
  }
}
