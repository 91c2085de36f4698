// The editor's working copy of the active template, and the setter of its
// values that the tabs share.

import { useReducer, useRef } from 'preact/hooks';
import type { ChequeTemplate, FieldName } from '../core/types';

interface Held {
  /** The stored template the copy was taken from, as JSON text; null once it is to be taken anew. */
  source: string | null;
  copy: ChequeTemplate;
}

export interface WorkingCopy {
  copy: ChequeTemplate;
  /** Changes the copy; nothing else sees it until it is saved. */
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
  /** Takes the copy anew from the active template at the next redraw. */
  renew: () => void;
}

/**
 * A copy of `active` that the editor changes freely. Every operation that
 * changes the active template (select, create, delete, reset, save, or a
 * choice in the toolbar while the editor is closed) hands a template with
 * other content, and that replaces the copy. The snapshot gives new objects
 * at every redraw, so the stored content is compared, not identity. A reset
 * can leave the content as it was (the default template reset before it was
 * ever normalised), so the editor renews the copy itself after the operations
 * it calls.
 */
export function useWorkingCopy(active: ChequeTemplate): WorkingCopy {
  const source = JSON.stringify(active);
  const held = useRef<Held | null>(null);
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  if (held.current === null || held.current.source !== source) {
    held.current = { source, copy: JSON.parse(source) as ChequeTemplate };
  }
  const edit = (change: (copy: ChequeTemplate) => ChequeTemplate) => {
    const current = held.current;
    if (current === null) return;
    // Read at the moment of the event: two inputs before one redraw both count.
    held.current = { source: current.source, copy: change(current.copy) };
    redraw(0);
  };
  const renew = () => {
    if (held.current !== null) held.current = { ...held.current, source: null };
    redraw(0);
  };
  return { copy: held.current.copy, edit, renew };
}

type LoosePlacements = Partial<Record<FieldName, Record<string, unknown>>>;

/** The copy with the date boxes' start moved. */
export function withDateStart(template: ChequeTemplate, key: 'x' | 'y', value: number): ChequeTemplate {
  const placements = (template.fields ?? {}) as LoosePlacements;
  const fields = { ...placements, date: { ...placements.date, [key]: value } };
  return { ...template, fields: fields as ChequeTemplate['fields'] };
}
