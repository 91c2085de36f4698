import { Trash2, TriangleAlert } from 'lucide-preact';
import type { ChequeTemplate } from '../core/types';
import { Notice } from './Notice';
import { templateSizeText } from './template-size';

// The confirmation before a template is deleted and the notice when it cannot
// be. Both lie above everything else; only their own buttons close them.

interface DeleteConfirmationProps {
  template: ChequeTemplate;
  onCancel: () => void;
  onConfirm: () => void;
}

export function DeleteTemplateConfirmation({ template, onCancel, onConfirm }: DeleteConfirmationProps) {
  return (
    <Notice
      icon={Trash2}
      tone="red"
      title="Delete Template"
      buttons={[
        { label: 'Cancel', style: 'ghost', onClick: onCancel },
        { label: 'Yes, Delete Template', style: 'danger', onClick: onConfirm },
      ]}
    >
      <p>Are you sure you want to remove this template?</p>
      <div class="notice-box">
        <div>Template: {template.name}</div>
        <div class="notice-box-size">{templateSizeText(template)}</div>
      </div>
    </Notice>
  );
}

export function CannotDeleteNotice({ message, onDismiss }: { message: string; onDismiss: () => void }) {
  return (
    <Notice
      icon={TriangleAlert}
      tone="amber"
      title="Cannot Delete"
      buttons={[{ label: 'OK', style: 'primary', onClick: onDismiss }]}
    >
      <p>{message}</p>
    </Notice>
  );
}
