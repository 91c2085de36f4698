import { useMemo } from 'preact/hooks';
import { ClipboardList, Download, X } from 'lucide-preact';
import type { AppState } from '../core/core';
import type { ChequeBookSummary } from '../core/types';
import { downloadText } from '../register/download';
import { useDialogFocus } from '../window/dialog-focus';

interface LeafAuditDialogProps {
  /** The book audited; null while closed. */
  book: ChequeBookSummary | null;
  state: AppState;
  onClose: () => void;
}

/** Every leaf of one book with what became of it, above the books dialog. */
export function LeafAuditDialog({ book, state, onClose }: LeafAuditDialogProps) {
  const dialog = useDialogFocus(book !== null, { onEscape: onClose });
  // The register cannot change while the dialog lies over the window.
  const leaves = useMemo(() => (book ? state.leafAudit(book.id) : []), [book, state]);
  if (!book) return null;

  const exportCsv = () =>
    downloadText(state.leafAuditCsv(book.id), `leaf_audit_${book.firstLeaf}-${book.lastLeaf}.csv`, 'text/csv;charset=utf-8;');

  return (
    <div class="backdrop">
      <div
        ref={dialog}
        class="dialog leaf-audit-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="leaf-audit-title"
        data-testid="leaf-audit-dialog"
      >
        <header class="dialog-header">
          <ClipboardList size={20} aria-hidden="true" />
          <h2 id="leaf-audit-title">
            Leaf Audit {book.firstLeaf}–{book.lastLeaf}
          </h2>
          <button type="button" class="button button-icon dialog-close" aria-label="Close" title="Close" onClick={onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div class="dialog-body">
          <table class="books-table leaf-table">
            <thead>
              <tr>
                <th>Leaf No</th>
                <th>Outcome</th>
                <th>Payee</th>
                <th>Date</th>
              </tr>
            </thead>
            <tbody>
              {leaves.map((leaf) => (
                <tr key={leaf.number} data-testid="leaf-row">
                  <td class="book-range">{leaf.number}</td>
                  <td>
                    <span class={`chip leaf-outcome leaf-outcome-${leaf.outcome}`} data-testid="leaf-outcome">
                      {leaf.outcome}
                    </span>
                  </td>
                  <td>{leaf.payee}</td>
                  <td>{leaf.date}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <footer class="dialog-footer">
          <button type="button" class="button button-ghost" onClick={exportCsv}>
            <Download size={16} aria-hidden="true" />
            Export CSV
          </button>
          <button type="button" class="button button-ghost" onClick={onClose}>
            Close
          </button>
        </footer>
      </div>
    </div>
  );
}
