import type { RawStore } from './generated/ledrimo-core.mjs';
import type { KeyValueStore } from './types';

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
      try {
        store.setItem(key, value);
        return '';
      } catch (error) {
        return error instanceof Error ? error.message : String(error);
      }
    },
  };
}
