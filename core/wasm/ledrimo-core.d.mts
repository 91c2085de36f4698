// Types of the module emscripten generates from core/wasm/bindings.cpp.
// Only ui/src/core/core.ts imports it; views use that typed wrapper.

export interface RawStore {
  getItem(key: string): string | null;
  /** Returns empty text when stored, else the error text. */
  setItem(key: string, value: string): string;
}

export interface RawCoreModule {
  amountToWords(amount: number | null, scale: string): string;
  dateDigitBoxes(date: string, skipYear: boolean): string[];
  applyStarProtection(text: string, on: boolean): string;
  formatAmount(amount: number | null): string;
  todayText(): string;
  newCheque(templateId: string): string;
  loadSavedPayees(store: RawStore): string[];
  rememberPayee(payees: string[], payee: string): string[] | null;
  deleteSavedPayee(payees: string[], name: string): string[] | null;
  storeSavedPayees(store: RawStore, payees: string[]): string;
}

export interface ModuleOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (path: string, prefix: string) => string;
}

declare function createLedrimoCore(options?: ModuleOptions): Promise<RawCoreModule>;
export default createLedrimoCore;
