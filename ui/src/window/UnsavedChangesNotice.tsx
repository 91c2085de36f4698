import { FilePen } from 'lucide-preact';
import type { FormReplacement } from '../core/types';
import { Notice } from './Notice';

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
  return (
    <Notice
      icon={FilePen}
      tone="amber"
      title="Unsaved Changes"
      testId="unsaved-changes"
      buttons={[
        { label: 'Keep Editing', style: 'ghost', onClick: onKeep },
        { label: 'Discard Changes', style: 'amber', onClick: onDiscard },
      ]}
    >
      <p>The cheque in the form has changes that are not saved to the register. They will be lost.</p>
      <div class="notice-box">{replacementText(replacement)}</div>
    </Notice>
  );
}
