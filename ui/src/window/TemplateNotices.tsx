import { useRef } from 'preact/hooks';
import { Trash2, TriangleAlert } from 'lucide-preact';
import type { ChequeTemplate } from '../core/types';
import { useDialogFocus } from './dialog-focus';
import { templateSizeText } from './template-size';

// The confirmation before a template is deleted and the notice when it cannot
// be. Both lie above everything else; only their own buttons close them.

interface DeleteConfirmationProps {
  template: ChequeTemplate;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteTemplateConfirmation({ template, onCancel, onConfirm }: DeleteConfirmationProps) {
  const cancel = useRef<HTMLButtonElement>(null);
  const notice = useDialogFocus(true, { initialFocus: cancel });
  return (
    <div class="backdrop notice-layer">
      <div ref={notice} class="notice" role="alertdialog" aria-modal="true" aria-labelledby="delete-template-title">
        <Trash2 class="notice-icon notice-icon-red" size={28} aria-hidden="true" />
        <h2 id="delete-template-title">Delete Template</h2>
        <p>Are you sure you want to remove this template?</p>
        <div class="notice-box">
          <div>Template: {template.name}</div>
          <div class="notice-box-size">{templateSizeText(template)}</div>
        </div>
        <div class="notice-buttons">
          <button type="button" class="button button-ghost" ref={cancel} onClick={onCancel}>
            Cancel
          </button>
          <button type="button" class="button button-danger" onClick={onConfirm}>
            Yes, Delete Template
          </button>
        </div>
      </div>
    </div>
  );
}

export function CannotDeleteNotice({ message, onDismiss }: { message: string; onDismiss: () => void }) {
  const ok = useRef<HTMLButtonElement>(null);
  const notice = useDialogFocus(true, { initialFocus: ok });
  return (
    <div class="backdrop notice-layer">
      <div ref={notice} class="notice" role="alertdialog" aria-modal="true" aria-labelledby="cannot-delete-title">
        <TriangleAlert class="notice-icon notice-icon-amber" size={28} aria-hidden="true" />
        <h2 id="cannot-delete-title">Cannot Delete</h2>
        <p>{message}</p>
        <div class="notice-buttons">
          <button type="button" class="button button-primary" ref={ok} onClick={onDismiss}>
            OK
          </button>
        </div>
      </div>
    </div>
  );
}
