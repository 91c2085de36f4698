import type { RecordCounts, RecordRowsPage } from '../core/types';

// The desktop host's bridge: its commands and the durable store channel.
// The host places these names before the page's scripts run.

export interface NativeStoreChannel {
  getAll(): Promise<Record<string, string>>;
  set(key: string, value: string): Promise<true>;
  /** Applies one change of the register's rows (JSON) in one transaction. */
  records(change: string): Promise<true>;
  recordRows(after: number | null, limit: number): Promise<RecordRowsPage>;
  recordCounts(today: string): Promise<RecordCounts>;
}

export interface NativeBridge {
  invoke(command: string, args?: Record<string, unknown>, options?: Record<string, unknown>): Promise<unknown>;
  store: NativeStoreChannel;
}

declare global {
  interface Window {
    __LEDRIMO_NATIVE__?: boolean;
    __LEDRIMO_BRIDGE__?: NativeBridge;
  }
}

/** The host's bridge, or null in an ordinary browser. */
export function nativeBridge(): NativeBridge | null {
  if (typeof window === 'undefined') return null;
  let present: boolean;
  try {
    present = window.__LEDRIMO_NATIVE__ === true;
  } catch {
    present = typeof window.__LEDRIMO_BRIDGE__ === 'object';
  }
  return present ? (window.__LEDRIMO_BRIDGE__ ?? null) : null;
}

function requireBridge(): NativeBridge {
  const bridge = nativeBridge();
  if (!bridge) throw new Error('The desktop print service is not available in a browser.');
  return bridge;
}

/** Printer names of the system's print service (possibly empty). */
export async function getSystemPrinters(): Promise<string[]> {
  return (await requireBridge().invoke('get_system_printers', {})) as string[];
}

export interface DirectPrint {
  bytes: Uint8Array;
  printerName?: string;
  pageWidthMm?: number;
  pageHeightMm?: number;
}

/** Sends a PDF to a printer; resolves with the host's text for the user. */
export async function printPdfDirect(job: DirectPrint): Promise<string> {
  return (await requireBridge().invoke('print_pdf_direct', {
    bytes: Array.from(job.bytes),
    printerName: job.printerName ?? null,
    pageWidthMm: job.pageWidthMm ?? null,
    pageHeightMm: job.pageHeightMm ?? null,
  })) as string;
}

/** Hands a PDF to the system viewer to print from there. */
export async function printPdfDialog(bytes: Uint8Array, pageWidthMm?: number, pageHeightMm?: number): Promise<string> {
  return (await requireBridge().invoke('print_pdf_dialog', {
    bytes: Array.from(bytes),
    pageWidthMm: pageWidthMm ?? null,
    pageHeightMm: pageHeightMm ?? null,
  })) as string;
}
