import { useRef } from 'preact/hooks';
import { FilePen } from 'lucide-preact';
import type { FormReplacement } from '../core/types';
import { useDialogFocus } from './dialog-focus';

// Asked before a loaded record or a new cheque would replace typing that is
// not saved. Lies above everything, like the template notices; only its own
// buttons close it, and the safe answer has the focus.

interface UnsavedChangesNoticeProps {
  replacement: FormReplacement;
  onKeep: () => void;
  onDiscard: () => void;
}

function replacementText({ kind, payee, date }: FormReplacement): string {
  if (kind === 'newCheque') return `New cheque dated ${date}`;
  const what = `the cheque for "${payee}"`;
  return kind === 'printRecord' ? `Print ${what}` : `Load ${what}`;
}

export function UnsavedChangesNotice({ replacement, onKeep, onDiscard }: UnsavedChangesNoticeProps) {
  const keep = useRef<HTMLButtonElement>(null);
  const notice = useDialogFocus(true, { initialFocus: keep });
  return (
    <div class="backdrop notice-layer">
      <div
        ref={notice}
        class="notice"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="unsaved-changes-title"
        data-testid="unsaved-changes"
      >
        <FilePen class="notice-icon notice-icon-amber" size={28} aria-hidden="true" />
        <h2 id="unsaved-changes-title">Unsaved Changes</h2>
        <p>The cheque in the form has changes that are not saved to the register. They will be lost.</p>
        <div class="notice-box">{replacementText(replacement)}</div>
        <div class="notice-buttons">
          <button type="button" class="button button-ghost" ref={keep} onClick={onKeep}>
            Keep Editing
          </button>
          <button type="button" class="button button-amber" onClick={onDiscard}>
            Discard Changes
          </button>
        </div>
      </div>
    </div>
  );
}
