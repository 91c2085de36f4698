// Reviewing a payment list before it becomes a batch: the core reads and
// checks the file each time the columns, an edit or a left-out row changes;
// nothing is stored until "Save Batch".

import { FileSpreadsheet, X } from 'lucide-preact';
import { useMemo, useState } from 'preact/hooks';
import type { AppState } from '../core/core';
import { useCore } from '../core/context';
import type {
  BatchField,
  BatchRowInput,
  CalibrationSettings,
  ChequeTemplate,
  ChequeType,
  ColumnMappingChoice,
  PaymentRow,
} from '../core/types';
import { ChequePreview } from '../layout/ChequePreview';
import { useDialogFocus } from '../window/dialog-focus';
import './batch.css';

/** A payment list the user picked. */
export interface PaymentFile {
  name: string;
  bytes: Uint8Array;
}

interface ImportPaymentsDialogProps {
  file: PaymentFile | null;
  /** For reading the list; saving goes through onSave. */
  state: AppState;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  /** Saves the rows as a batch and keeps the columns: why it was refused, or null when saved. */
  onSave: (rows: BatchRowInput[], mapping: ColumnMappingChoice, header: string[]) => string | null;
  onClose: () => void;
}

const FIELDS: { field: BatchField; label: string }[] = [
  { field: 'payee', label: 'Payee' },
  { field: 'amount', label: 'Amount' },
  { field: 'date', label: 'Date' },
  { field: 'crossing', label: 'Crossing' },
  { field: 'chequeNumber', label: 'Cheque No' },
];

/** The review table's columns: the include box, the line, the cheque's parts with the words, and Edit. */
const TABLE_COLUMNS = ['Include', 'Line', 'Payee', 'Amount', 'Amount in Words', 'Date', 'Crossing', 'Cheque No', 'Edit'];

const CROSSING: Record<ChequeType, string> = {
  account_payee: 'A/C Payee',
  crossed: 'Crossed',
  not_crossed: 'Not Crossed',
};

/** The cells of the row with blanks up to the header's width, so every column can be typed in. */
function editableCells(row: PaymentRow, header: string[]): string[] {
  const cells = [...row.fields];
  while (cells.length < header.length) cells.push('');
  return cells;
}

export function ImportPaymentsDialog(props: ImportPaymentsDialogProps) {
  const core = useCore();
  const { file } = props;
  const [mapping, setMapping] = useState<ColumnMappingChoice | null>(null);
  const [edits, setEdits] = useState<Map<number, string[]>>(new Map());
  const [leftOut, setLeftOut] = useState<Set<number>>(new Set());
  const [editing, setEditing] = useState<{ line: number; cells: string[] } | null>(null);
  const [selected, setSelected] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);

  // Each file starts from the kept columns, unedited.
  const [shownFile, setShownFile] = useState<PaymentFile | null>(null);
  if (file !== shownFile) {
    setShownFile(file);
    setMapping(null);
    setEdits(new Map());
    setLeftOut(new Set());
    setEditing(null);
    setSelected(null);
    setError(null);
  }

  const review = useMemo(
    () =>
      file
        ? props.state.reviewPaymentList(file.bytes, {
            mapping,
            edits: [...edits].map(([line, fields]) => ({ line, fields })),
            leftOut: [...leftOut],
          })
        : null,
    [file, mapping, edits, leftOut],
  );

  const dialog = useDialogFocus(file !== null, {
    onEscape: () => (editing ? setEditing(null) : props.onClose()),
  });
  if (!file || !review) return null;

  const header = 'error' in review ? [] : review.header;
  const rows = 'error' in review ? [] : review.rows;
  const shown = rows.find((row) => row.line === selected && row.cheque) ?? rows.find((row) => row.cheque);

  const chooseColumn = (field: BatchField, value: string) => {
    if ('error' in review) return;
    setMapping({ ...review.mapping, [field]: value === '' ? null : Number(value) });
    setEditing(null);
  };

  const toggleLeftOut = (line: number, out: boolean) => {
    const next = new Set(leftOut);
    if (out) next.add(line);
    else next.delete(line);
    setLeftOut(next);
  };

  const applyEdit = (event: Event) => {
    event.preventDefault();
    if (!editing) return;
    setEdits(new Map(edits).set(editing.line, editing.cells));
    setSelected(editing.line);
    setEditing(null);
  };

  const save = () => {
    if ('error' in review) return;
    const batch = rows
      .filter((row) => row.cheque)
      .map((row) => ({ ...(row.cheque as BatchRowInput), leftOut: leftOut.has(row.line) }));
    const refused = props.onSave(batch, review.mapping, review.header);
    setError(refused);
  };

  // Up and Down move the preview from cheque to cheque; a refused row has
  // none to show and is passed over.
  const moveSelection = (event: KeyboardEvent) => {
    const from = event.currentTarget as HTMLElement;
    if (event.target !== from || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    event.preventDefault();
    const at = rows.findIndex((row) => String(row.line) === from.dataset.line);
    const ahead = event.key === 'ArrowDown' ? rows.slice(at + 1) : rows.slice(0, at).reverse();
    const next = ahead.find((row) => row.cheque);
    if (!next) return;
    setSelected(next.line);
    const element = from.parentElement?.querySelector<HTMLElement>(`[data-testid="batch-row"][data-line="${next.line}"]`);
    element?.focus({ preventScroll: true });
    element?.scrollIntoView({ block: 'nearest' });
  };

  const editor = (row: PaymentRow) => {
    if ('error' in review || !editing) return null;
    return (
      <tr class="batch-edit-row">
        <td colSpan={TABLE_COLUMNS.length}>
          <form class="batch-edit" onSubmit={applyEdit} data-testid="batch-row-editor">
            {FIELDS.map(({ field, label }) => {
              const column = review.mapping[field];
              if (column === null) return null;
              return (
                <label key={field} class="batch-edit-field">
                  <span>{label}</span>
                  <input
                    class="text-field"
                    name={field}
                    autoComplete="off"
                    value={editing.cells[column] ?? ''}
                    onInput={(event) => {
                      const cells = [...editing.cells];
                      cells[column] = event.currentTarget.value;
                      setEditing({ line: row.line, cells });
                    }}
                  />
                </label>
              );
            })}
            <div class="footer-group">
              <button type="button" class="button button-ghost button-small" onClick={() => setEditing(null)}>
                Cancel
              </button>
              <button type="submit" class="button button-primary button-small">
                Check Row
              </button>
            </div>
          </form>
        </td>
      </tr>
    );
  };

  const rowView = (row: PaymentRow) => {
    const cheque = row.cheque;
    const out = leftOut.has(row.line);
    const isShown = row.line === shown?.line;
    return [
      <tr
        key={row.line}
        data-testid="batch-row"
        data-line={row.line}
        class={`${cheque ? 'batch-good' : 'batch-refused'}${out ? ' batch-left-out' : ''}${isShown ? ' batch-shown' : ''}`}
        // Tab reaches the shown row only; the arrows go on from there.
        tabIndex={cheque ? (isShown ? 0 : -1) : undefined}
        aria-selected={cheque ? isShown : undefined}
        onClick={() => setSelected(row.line)}
        onKeyDown={moveSelection}
      >
        <td>
          <input
            type="checkbox"
            aria-label={`Include line ${row.line}`}
            data-testid="batch-include"
            disabled={!cheque}
            checked={cheque !== null && !out}
            // The row's click redraws first and resets the box: toggle from the state.
            onChange={() => toggleLeftOut(row.line, !out)}
          />
        </td>
        <td class="batch-line" data-testid="batch-line">
          {row.line}
        </td>
        {cheque ? (
          <>
            <td data-testid="batch-payee">{cheque.payee}</td>
            <td class="batch-amount" data-testid="batch-amount">
              {core.formatAmount(cheque.amount)}
            </td>
            <td class="batch-words" data-testid="batch-words">
              {cheque.amountInWords}
            </td>
            <td data-testid="batch-date">{cheque.date}</td>
            <td>{CROSSING[cheque.chequeType]}</td>
            <td data-testid="batch-number">{cheque.chequeNumber ?? ''}</td>
          </>
        ) : (
          <td colSpan={FIELDS.length + 1} class="batch-reasons" data-testid="batch-refusals">
            {row.refusals.map((reason) => (
              <div key={reason}>{reason}</div>
            ))}
          </td>
        )}
        <td>
          <button
            type="button"
            class="button button-ghost button-small"
            data-testid="batch-edit"
            onClick={() => setEditing({ line: row.line, cells: editableCells(row, header) })}
          >
            Edit
          </button>
        </td>
      </tr>,
      editing?.line === row.line ? editor(row) : null,
    ];
  };

  return (
    <div class="backdrop">
      <div
        ref={dialog}
        class="dialog batch-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="import-payments-title"
        data-testid="import-payments-dialog"
      >
        <header class="dialog-header">
          <FileSpreadsheet size={20} aria-hidden="true" />
          <h2 id="import-payments-title">Import Payments: {file.name}</h2>
          <button type="button" class="button button-icon dialog-close" aria-label="Close" title="Close" onClick={props.onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div class="dialog-body">
          {'error' in review ? (
            <p class="batch-problem" role="alert" data-testid="import-error">
              {review.error}
            </p>
          ) : (
            <>
              {review.keptMappingProblem && (
                <p class="batch-problem" role="alert">
                  The columns kept from the last import could not be read ({review.keptMappingProblem}); they were guessed
                  from the header instead.
                </p>
              )}
              <div class="batch-columns">
                {FIELDS.map(({ field, label }) => (
                  <label key={field} class="batch-column">
                    <span>{label}</span>
                    <select
                      data-testid={`column-${field}`}
                      value={review.mapping[field] === null ? '' : String(review.mapping[field])}
                      onChange={(event) => chooseColumn(field, event.currentTarget.value)}
                    >
                      <option value="">(none)</option>
                      {review.header.map((name, column) => (
                        <option key={column} value={String(column)}>
                          {name || `(column ${column + 1})`}
                        </option>
                      ))}
                    </select>
                  </label>
                ))}
              </div>
              {review.mappingProblem && (
                <p class="batch-problem" role="alert" data-testid="mapping-problem">
                  {review.mappingProblem}
                </p>
              )}
              <div class="batch-review">
                <table class="batch-table" role="grid" aria-labelledby="import-payments-title">
                  <thead>
                    <tr>
                      {TABLE_COLUMNS.map((name) =>
                        name === 'Include' || name === 'Edit' ? <th key={name} aria-label={name} /> : <th key={name}>{name}</th>,
                      )}
                    </tr>
                  </thead>
                  <tbody>{rows.flatMap(rowView)}</tbody>
                </table>
                {shown?.cheque && (
                  <div class="batch-preview" data-testid="batch-preview">
                    <ChequePreview data={shown.cheque} template={props.template} calibration={props.calibration} shift="unshifted" />
                  </div>
                )}
              </div>
            </>
          )}
          {error && (
            <p class="batch-problem" role="alert" data-testid="batch-save-error">
              {error}
            </p>
          )}
        </div>
        <footer class="dialog-footer">
          <span class="batch-total" data-testid="batch-total">
            {'error' in review ? '' : review.summary}
          </span>
          <div class="footer-group">
            <button type="button" class="button button-ghost" onClick={props.onClose}>
              Cancel
            </button>
            <button
              type="button"
              class="button button-primary"
              data-testid="save-batch"
              disabled={'error' in review || review.included === 0}
              onClick={save}
            >
              Save Batch
            </button>
          </div>
        </footer>
      </div>
    </div>
  );
}
