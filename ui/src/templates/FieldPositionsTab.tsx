// Number entries for where the payee, the amounts and the crossing print.

import { useState } from 'preact/hooks';
import { useCore } from '../core/context';
import type { PlacementKey } from '../core/core';
import type { ChequeTemplate, FieldName } from '../core/types';
import { numberText, placementNumber } from './working-copy';

interface FieldPositionsTabProps {
  copy: ChequeTemplate;
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
}

interface Entry {
  label: string;
  key: PlacementKey;
  step: number;
  shownWhenMissing?: number;
}

interface Section {
  title: string;
  field: FieldName;
  entries: readonly Entry[];
}

const X: Entry = { label: 'X (mm)', key: 'x', step: 0.5 };
const Y: Entry = { label: 'Y (mm)', key: 'y', step: 0.5 };
const FONT: Entry = { label: 'Font (pt)', key: 'fontSize', step: 0.5 };

const SECTIONS: readonly Section[] = [
  { title: 'Payee Name', field: 'payee', entries: [X, Y, FONT] },
  {
    title: 'Amount In Words',
    field: 'amountInWords',
    entries: [X, Y, { label: 'Max Width', key: 'maxWidth', step: 1, shownWhenMissing: 105 }, FONT],
  },
  { title: 'Amount in Numbers', field: 'amount', entries: [X, Y, FONT] },
  {
    title: 'Crossing Lines (A/C Payee)',
    field: 'crossing',
    entries: [
      { ...X, shownWhenMissing: 2.5 },
      { ...Y, shownWhenMissing: 0 },
      { ...FONT, shownWhenMissing: 10 },
    ],
  },
];

export function FieldPositionsTab({ copy, edit }: FieldPositionsTabProps) {
  const core = useCore();
  return (
    <div class="field-sections">
      {SECTIONS.map((section) => (
        <fieldset key={section.field} class="editor-section field-section" data-testid={`fields-${section.field}`}>
          <legend class="editor-section-title">{section.title}</legend>
          <div class="field-entries">
            {section.entries.map((entry) => (
              <NumberEntry
                key={entry.key}
                label={entry.label}
                step={entry.step}
                shown={numberText(placementNumber(copy, section.field, entry.key), entry.shownWhenMissing)}
                testId={`${section.field}-${entry.key}`}
                onEntry={(typed) => edit((working) => core.templateWithFieldEntry(working, section.field, entry.key, typed))}
              />
            ))}
          </div>
        </fieldset>
      ))}
    </div>
  );
}

interface NumberEntryProps {
  label: string;
  step: number;
  /** The stored value as text. */
  shown: string;
  testId: string;
  onEntry: (typed: string) => void;
}

/**
 * While the entry has the focus it keeps the text as typed: an empty entry, a
 * lone "-" or a "0" on the way to "0.5" store a fallback, and showing that
 * fallback at once would break the number being typed. Leaving the entry
 * shows what was stored.
 */
function NumberEntry({ label, step, shown, testId, onEntry }: NumberEntryProps) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <label class="editor-field">
      <span class="editor-label">{label}</span>
      <input
        class="text-field"
        type="number"
        step={step}
        data-testid={testId}
        value={typed ?? shown}
        onInput={(event) => {
          const text = event.currentTarget.value;
          setTyped(text);
          onEntry(text);
        }}
        onBlur={() => setTyped(null)}
      />
    </label>
  );
}
