// Number entries for where the payee, the amounts and the crossing print.

import { useState } from 'preact/hooks';
import { useCore } from '../core/context';
import type { PlacementKey, TemplateEditorControls } from '../core/core';
import type { ChequeTemplate } from '../core/types';

interface FieldPositionsTabProps {
  controls: TemplateEditorControls;
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
}

type SectionField = TemplateEditorControls['fieldSections'][number]['field'];

const SECTION_TITLES: Record<SectionField, string> = {
  payee: 'Payee Name',
  amountInWords: 'Amount In Words',
  amount: 'Amount in Numbers',
  crossing: 'Crossing Lines (A/C Payee)',
};

const ENTRY_LABELS: Record<PlacementKey, string> = {
  x: 'X (mm)',
  y: 'Y (mm)',
  fontSize: 'Font (pt)',
  maxWidth: 'Max Width',
};

export function FieldPositionsTab({ controls, edit }: FieldPositionsTabProps) {
  const core = useCore();
  return (
    <div class="field-sections">
      {controls.fieldSections.map((section) => (
        <fieldset key={section.field} class="editor-section field-section" data-testid={`fields-${section.field}`}>
          <legend class="editor-section-title">{SECTION_TITLES[section.field]}</legend>
          <div class="field-entries">
            {section.entries.map((entry) => (
              <NumberEntry
                key={entry.key}
                label={ENTRY_LABELS[entry.key]}
                step={entry.step}
                shown={entry.shown === null ? '' : String(entry.shown)}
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
