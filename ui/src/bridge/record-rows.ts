// The register as the stores kept in this interface hold it: one row per
// record, in the order of its position (the core decides the positions).

/** The key under which the whole register used to be stored as one JSON list. */
export const LEGACY_RECORDS_KEY = 'cheque_desktop_records';

export interface StoredRow {
  position: number;
  id: string;
  status: string;
  date: string;
  /** The record's JSON. */
  text: string;
}

/** One operation's change, as the core writes it. */
export interface RowChange {
  put: StoredRow[];
  removed: number[];
  replaceAll: boolean;
  dropLegacyKey: boolean;
}

const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/**
 * The rows of a register stored under the old single key, element i at
 * position i; null when the text is not a JSON list (it then stays where it is).
 */
export function legacyRows(text: string): StoredRow[] | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(parsed)) return null;
  return parsed.map((element: unknown, position) => {
    const record = typeof element === 'object' && element !== null ? (element as Record<string, unknown>) : {};
    return {
      position,
      id: textOf(record.id),
      status: textOf(record.status),
      date: textOf(record.date),
      text: JSON.stringify(element) ?? 'null',
    };
  });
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
