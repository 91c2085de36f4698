import { useState } from 'preact/hooks';
import { Plus, RotateCcw, Save, SlidersVertical, Trash2, X } from 'lucide-preact';
import { useCore } from '../core/context';
import type { CalibrationSettings, ChequeTemplate } from '../core/types';
import { DateBoxesTab } from './DateBoxesTab';
import { DimensionsTab } from './DimensionsTab';
import { FieldPositionsTab } from './FieldPositionsTab';
import { CUSTOM_BANK, NewTemplateForm } from './NewTemplateForm';
import { PrinterTab } from './PrinterTab';
import { useWorkingCopy } from './working-copy';
import { useDialogFocus } from '../window/dialog-focus';
import './template-editor.css';

export interface TemplateEditorProps {
  isOpen: boolean;
  templates: ChequeTemplate[];
  /** The last template cannot be deleted. */
  canDeleteTemplate: boolean;
  activeTemplate: ChequeTemplate;
  calibration: CalibrationSettings;
  onClose: () => void;
  onSelectTemplate: (id: string) => void;
  onSaveTemplate: (template: ChequeTemplate) => void;
  onCreateTemplate: (name: string, bankName: string, bgImage: string) => void;
  onDeleteTemplate: (id: string) => void;
  onResetTemplate: () => void;
  onChangeCalibration: (calibration: CalibrationSettings) => void;
}

type EditorTab = 'dimensions' | 'date' | 'fields' | 'printer';

/** The entry of the "Cheque:" list: user templates carry a star. */
function templateEntryText(template: ChequeTemplate): string {
  return template.isCustom === true ? `${template.name} ★` : template.name;
}

/**
 * Edits a copy of the active template until "Save"; the template list, the
 * new-template form and the printer tab act at once. It stays mounted while
 * the window lives and draws nothing while closed, so the unsaved copy, the
 * tab and the form's values are still there when it opens again.
 */
export function TemplateEditor(props: TemplateEditorProps) {
  const core = useCore();
  const { copy, edit, renew } = useWorkingCopy(props.activeTemplate);
  const [tab, setTab] = useState<EditorTab>('dimensions');
  const [formOpen, setFormOpen] = useState(false);
  const [formBank, setFormBank] = useState('boc');
  const [formName, setFormName] = useState('');

  const dialog = useDialogFocus(props.isOpen, { onEscape: props.onClose });
  if (!props.isOpen) return null;

  const controls = core.templateEditorControls(copy, props.calibration);
  const canDelete = props.canDeleteTemplate;
  const deleteCopy = () => props.onDeleteTemplate(copy.id);

  const openForm = () => {
    const first = core.bankTemplates()[0];
    setFormBank(first?.id ?? CUSTOM_BANK);
    setFormName(first?.templateName ?? '');
    setFormOpen(true);
  };
  const chooseBank = (bankId: string) => {
    setFormBank(bankId);
    const row = core.bankTemplates().find((bank) => bank.id === bankId);
    if (row) setFormName(row.templateName);
  };
  const createTemplate = () => {
    const request = core.newTemplateRequest(formName, formBank);
    props.onCreateTemplate(request.name, request.bankName, request.bgImage);
    renew();
    setFormName('');
    setFormOpen(false);
  };

  const resetTemplate = () => {
    props.onResetTemplate();
    renew();
  };

  const save = () => {
    props.onSaveTemplate(copy);
    props.onChangeCalibration(core.calibrationAfterTemplateSave(props.calibration, copy));
    props.onClose();
  };

  const tabs: readonly { id: EditorTab; label: string }[] = [
    { id: 'dimensions', label: `Size (${copy.width}×${copy.height}mm)` },
    { id: 'date', label: 'Date Boxes' },
    { id: 'fields', label: 'Field Positions' },
    { id: 'printer', label: 'Printer Calibration' },
  ];

  return (
    <>
      <div class="backdrop">
        <div ref={dialog} class="dialog template-editor" role="dialog" aria-modal="true" aria-labelledby="template-editor-title" data-testid="template-editor">
          <header class="dialog-header">
            <SlidersVertical size={20} aria-hidden="true" />
            <h2 id="template-editor-title">Cheque Dimensions &amp; Alignment</h2>
            <button type="button" class="button button-icon editor-close" aria-label="Close" title="Close" onClick={props.onClose}>
              <X size={18} aria-hidden="true" />
            </button>
          </header>

          <div class="template-bar">
            <label class="template-bar-choice">
              <span class="editor-caps">Cheque:</span>
              <select
                class="text-field"
                data-testid="editor-template-select"
                value={copy.id}
                onChange={(event) => {
                  props.onSelectTemplate(event.currentTarget.value);
                  renew();
                }}
              >
                {props.templates.map((template) => (
                  <option key={template.id} value={template.id}>
                    {templateEntryText(template)}
                  </option>
                ))}
              </select>
            </label>
            <button type="button" class="button button-ghost" onClick={openForm}>
              <Plus size={16} aria-hidden="true" />
              New Bank Template
            </button>
            {canDelete && (
              <button type="button" class="button button-danger" title="Delete this template" data-testid="editor-delete" onClick={deleteCopy}>
                <Trash2 size={16} aria-hidden="true" />
                Delete
              </button>
            )}
          </div>

          <div class="editor-tabs" role="tablist">
            {tabs.map(({ id, label }) => (
              <button
                key={id}
                type="button"
                role="tab"
                id={`editor-tab-${id}`}
                class={tab === id ? 'editor-tab selected' : 'editor-tab'}
                aria-selected={tab === id}
                aria-controls="editor-tab-body"
                data-testid={`editor-tab-${id}`}
                onClick={() => setTab(id)}
              >
                {label}
              </button>
            ))}
          </div>

          <div class="dialog-body" id="editor-tab-body" role="tabpanel" aria-labelledby={`editor-tab-${tab}`}>
            {tab === 'dimensions' && <DimensionsTab copy={copy} controls={controls} edit={edit} />}
            {tab === 'date' && <DateBoxesTab controls={controls} edit={edit} />}
            {tab === 'fields' && <FieldPositionsTab controls={controls} edit={edit} />}
            {tab === 'printer' && (
              <PrinterTab calibration={props.calibration} controls={controls} onChangeCalibration={props.onChangeCalibration} />
            )}
          </div>

          <footer class="dialog-footer">
            <div class="footer-group">
              <button type="button" class="button button-ghost" onClick={resetTemplate}>
                <RotateCcw size={16} aria-hidden="true" />
                Reset Defaults
              </button>
              {canDelete && (
                <button type="button" class="button button-danger" data-testid="editor-delete-template" onClick={deleteCopy}>
                  <Trash2 size={16} aria-hidden="true" />
                  Delete Template
                </button>
              )}
            </div>
            <div class="footer-group">
              <button type="button" class="button button-ghost" onClick={props.onClose}>
                Cancel
              </button>
              <button type="button" class="button button-primary" data-testid="editor-save" onClick={save}>
                <Save size={16} aria-hidden="true" />
                Save
              </button>
            </div>
          </footer>
        </div>
      </div>
      {formOpen && (
        <NewTemplateForm
          bankId={formBank}
          name={formName}
          onChooseBank={chooseBank}
          onChangeName={setFormName}
          onClose={() => setFormOpen(false)}
          onSubmit={createTemplate}
        />
      )}
    </>
  );
}
