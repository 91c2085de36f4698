import type { RawStore } from './generated/ledrimo-core.mjs';
import type { KeyValueStore } from './types';

function attempt(write: () => void): string {
  try {
    write();
    return '';
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
}

// The core never sees a JS exception: store failures come back as texts.
export function rawStore(store: KeyValueStore): RawStore {
  return {
    confirmsLater: store.confirmsLater === true,
    getItem(key) {
      try {
        return store.getItem(key);
      } catch (error) {
        console.error(`Reading "${key}" failed:`, error);
        return null;
      }
    },
    setItem(key, value) {
      return attempt(() => store.setItem(key, value));
    },
    recordRows() {
      try {
        return store.recordRows();
      } catch (error) {
        console.error('Reading the register failed:', error);
        return '[]';
      }
    },
    recordCounts(today) {
      try {
        return store.recordCounts?.(today) ?? null;
      } catch {
        return null;
      }
    },
    writeRecordRows(change) {
      return attempt(() => store.writeRecordRows(change));
    },
  };
}
