// Asks why a leaf is spoiled before the record is marked so: the reason stays
// on the record for the audit.

import { createPortal } from 'preact/compat';
import { useRef, useState } from 'preact/hooks';
import { useDialogFocus } from '../window/dialog-focus';

export interface SpoilReasonDialogProps {
  /** The cheque's number or payee, for the title. */
  what: string;
  onConfirm: (reason: string) => void;
  onCancel: () => void;
}

export function SpoilReasonDialog({ what, onConfirm, onCancel }: SpoilReasonDialogProps) {
  const [reason, setReason] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const dialog = useDialogFocus<HTMLFormElement>(true, { onEscape: onCancel, initialFocus: input });
  const blank = reason.trim() === '';
  // Drawn over the whole window, outside the scrolled list of rows.
  return createPortal(
    <div class="backdrop spoil-backdrop">
      <form
        ref={dialog}
        class="spoil-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="spoil-title"
        data-testid="spoil-dialog"
        onSubmit={(event) => {
          event.preventDefault();
          if (!blank) onConfirm(reason.trim());
        }}
      >
        <h2 id="spoil-title">Mark Leaf as Spoiled</h2>
        <p class="spoil-what">{what}</p>
        <label class="spoil-field">
          <span>Reason</span>
          <input
            ref={input}
            class="text-field"
            type="text"
            data-testid="spoil-reason"
            placeholder="e.g. Jammed in the printer"
            value={reason}
            onInput={(event) => setReason(event.currentTarget.value)}
          />
        </label>
        <footer class="spoil-buttons">
          <button type="button" class="button button-ghost" onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" class="button button-rose" disabled={blank}>
            Mark Spoiled
          </button>
        </footer>
      </form>
    </div>,
    document.body,
  );
}
