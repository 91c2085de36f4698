import { BookCopy, BookOpen, Calendar, FileSpreadsheet, Layers, Printer, SlidersVertical } from 'lucide-preact';
import type { ChequeTemplate } from '../core/types';
import { templateSizeText } from './template-size';

interface ToolbarProps {
  templates: ChequeTemplate[];
  activeTemplate: ChequeTemplate;
  canPrint: boolean;
  dueCount: number;
  totalSavedCount: number;
  onOpenSettings: () => void;
  onSelectTemplate: (id: string) => void;
  onPrintClick: () => void;
  onOpenRecords: () => void;
  onOpenCalendar: () => void;
  /** The reminder while the open cheque book runs out; null otherwise. */
  bookReminder?: string | null;
  onOpenChequeBooks?: () => void;
  onImportPayments?: () => void;
  /** The saved batches still waiting to print. */
  batchCount?: number;
  onOpenBatches?: () => void;
}

function RegisterBadge({ dueCount, totalSavedCount }: { dueCount: number; totalSavedCount: number }) {
  if (dueCount > 0) {
    return (
      <span class="badge badge-due" data-testid="register-badge">
        {dueCount} Due
      </span>
    );
  }
  if (totalSavedCount > 0) {
    return (
      <span class="badge badge-count" data-testid="register-badge">
        {totalSavedCount}
      </span>
    );
  }
  return null;
}

export function Toolbar(props: ToolbarProps) {
  const { activeTemplate, templates } = props;
  return (
    <header class="toolbar">
      <div class="toolbar-brand">
        <img class="toolbar-icon" src="./icon.png" alt="Ledrimo Pro" />
        <span class="toolbar-name">Ledrimo</span>
        <span class="chip" data-testid="toolbar-size">
          {templateSizeText(activeTemplate)}
        </span>
      </div>
      <div class="toolbar-actions">
        <button
          type="button"
          class="button button-ghost"
          title="Open Cheque Register & View Saved Cheques"
          onClick={props.onOpenRecords}
        >
          <BookOpen size={16} aria-hidden="true" />
          Cheques Register
          <RegisterBadge dueCount={props.dueCount} totalSavedCount={props.totalSavedCount} />
        </button>
        <button type="button" class="button button-ghost" title="Open Cheque Calendar View" onClick={props.onOpenCalendar}>
          <Calendar size={16} aria-hidden="true" />
          Calendar
        </button>
        <label class="toolbar-template">
          Template:
          <select
            value={activeTemplate.id}
            data-testid="template-select"
            onChange={(event) => props.onSelectTemplate(event.currentTarget.value)}
          >
            {templates.map((template) => (
              <option key={template.id} value={template.id}>
                {template.name}
              </option>
            ))}
          </select>
        </label>
        {props.bookReminder && (
          <span class="badge badge-books" role="status" data-testid="book-reminder">
            {props.bookReminder}
          </span>
        )}
        <button
          type="button"
          class="button button-ghost"
          title="Cheque books of this template: leaves used and left"
          data-testid="open-cheque-books"
          onClick={props.onOpenChequeBooks}
        >
          <BookCopy size={16} aria-hidden="true" />
          Cheque Books
        </button>
        <button
          type="button"
          class="button button-ghost"
          title="Read a payment list (CSV) into a batch of cheques"
          data-testid="import-payments"
          onClick={props.onImportPayments}
        >
          <FileSpreadsheet size={16} aria-hidden="true" />
          Import Payments…
        </button>
        {props.batchCount ? (
          <button
            type="button"
            class="button button-ghost"
            title="Batches waiting to print"
            data-testid="open-batches"
            onClick={props.onOpenBatches}
          >
            <Layers size={16} aria-hidden="true" />
            Batches
            <span class="badge badge-count">{props.batchCount}</span>
          </button>
        ) : null}
        <button
          type="button"
          class="button button-icon"
          title="Cheque Book Templates & Custom Sizes"
          aria-label="Cheque Book Templates & Custom Sizes"
          onClick={props.onOpenSettings}
        >
          <SlidersVertical size={18} aria-hidden="true" />
        </button>
        <button
          type="button"
          class="button button-primary"
          data-testid="toolbar-print"
          disabled={!props.canPrint}
          onClick={props.onPrintClick}
        >
          <Printer size={16} aria-hidden="true" />
          Print Cheque
        </button>
      </div>
    </header>
  );
}
