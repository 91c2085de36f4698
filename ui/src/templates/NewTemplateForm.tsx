// The form that creates a template from a row of the built-in bank list.

import { X } from 'lucide-preact';
import { useCore } from '../core/context';
import { TemplateThumbnail } from './TemplateThumbnail';
import { useDialogFocus } from '../window/dialog-focus';

/** The form's choice for a blank cheque without a background. */
export const CUSTOM_BANK = 'custom';

export interface NewTemplateFormProps {
  bankId: string;
  name: string;
  onChooseBank: (bankId: string) => void;
  onChangeName: (name: string) => void;
  onClose: () => void;
  onSubmit: () => void;
}

export function NewTemplateForm({ bankId, name, onChooseBank, onChangeName, onClose, onSubmit }: NewTemplateFormProps) {
  const core = useCore();
  const banks = core.bankTemplates();
  const chosen = banks.find((bank) => bank.id === bankId);
  const dialog = useDialogFocus<HTMLFormElement>(true, { onEscape: onClose });
  return (
    <div class="backdrop">
      <form
        ref={dialog}
        class="new-template-form"
        role="dialog"
        aria-modal="true"
        aria-labelledby="new-template-title"
        data-testid="new-template-form"
        onSubmit={(event) => {
          event.preventDefault();
          onSubmit();
        }}
      >
        <header class="new-template-header">
          <div>
            <h2 id="new-template-title">Create New Cheque Template</h2>
            <p>Select a bank to use its scanned cheque template background</p>
          </div>
          <button type="button" class="button button-icon editor-close" aria-label="Close" title="Close" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>

        <label class="editor-field">
          <span class="editor-label editor-caps">Select Bank (Bank Templates Folder)</span>
          <select
            class="text-field"
            data-testid="new-template-bank"
            value={bankId}
            onChange={(event) => onChooseBank(event.currentTarget.value)}
          >
            {banks.map((bank) => (
              <option key={bank.id} value={bank.id}>
                {bank.fileName ? `${bank.templateName} (${bank.fileName})` : bank.templateName}
              </option>
            ))}
            <option value={CUSTOM_BANK}>Custom Blank Cheque (No Image)</option>
          </select>
        </label>

        <label class="editor-field">
          <span class="editor-label editor-caps">Template Display Name</span>
          <input
            class="text-field"
            type="text"
            data-testid="new-template-name"
            placeholder="e.g. Bank of Ceylon CTS"
            required
            value={name}
            onInput={(event) => onChangeName(event.currentTarget.value)}
          />
        </label>

        {chosen && chosen.bgImageUrl !== '' && (
          <div class="editor-field">
            <span class="editor-label">Scanned Cheque Background Preview:</span>
            <TemplateThumbnail key={chosen.bgImageUrl} src={chosen.bgImageUrl} alt={chosen.templateName} testId="new-template-preview" />
          </div>
        )}

        <footer class="new-template-buttons">
          <button type="button" class="button button-ghost" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" class="button button-primary">
            Create Template
          </button>
        </footer>
      </form>
    </div>
  );
}
