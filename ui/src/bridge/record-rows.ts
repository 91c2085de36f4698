// The register as the stores kept in this interface hold it: one row per
// record, in the order of its position (the core decides the positions).

import type { StoredRow } from '../core/types';

/** The key under which the whole register used to be stored as one JSON list. */
export const LEGACY_RECORDS_KEY = 'cheque_desktop_records';

/** One operation's change, as the core writes it. */
export interface RowChange {
  put: StoredRow[];
  removed: number[];
  replaceAll: boolean;
  dropLegacyKey: boolean;
}

/** Rows as the core reads them: "[[position, record], …]". */
export function rowsText(rows: Iterable<StoredRow>): string {
  const pairs: string[] = [];
  for (const row of rows) pairs.push(`[${row.position},${row.text}]`);
  return `[${pairs.join(',')}]`;
}

export function parseRowChange(text: string): RowChange {
  const change = JSON.parse(text) as Partial<RowChange>;
  return {
    put: change.put ?? [],
    removed: change.removed ?? [],
    replaceAll: change.replaceAll === true,
    dropLegacyKey: change.dropLegacyKey === true,
  };
}

/** Rows held in memory, sorted by position when read. */
export class RowMap {
  private readonly rows = new Map<number, StoredRow>();

  apply(change: RowChange): void {
    if (change.replaceAll) this.rows.clear();
    for (const position of change.removed) this.rows.delete(position);
    for (const row of change.put) this.rows.set(row.position, row);
  }

  sorted(): StoredRow[] {
    return [...this.rows.values()].sort((a, b) => a.position - b.position);
  }
}
