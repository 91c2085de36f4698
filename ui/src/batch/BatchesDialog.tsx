// The saved batches still waiting to print: each can be printed (its run
// continues at the first row not printed) or, while none of its leaves was
// used, removed again.

import { Layers, X } from 'lucide-preact';
import { useState } from 'preact/hooks';
import type { BatchSummary } from '../core/types';
import { useDialogFocus } from '../window/dialog-focus';
import './batch.css';

interface BatchesDialogProps {
  isOpen: boolean;
  batches: BatchSummary[];
  onPrintBatch: (batchId: string) => void;
  /** Why the batch stays, or null when it was removed. */
  onRemoveBatch: (batchId: string) => string | null;
  onClose: () => void;
}

export function BatchesDialog(props: BatchesDialogProps) {
  const [error, setError] = useState<string | null>(null);
  const dialog = useDialogFocus(props.isOpen, { onEscape: () => props.onClose() });
  if (!props.isOpen) return null;
  return (
    <div class="backdrop">
      <div
        ref={dialog}
        class="dialog batches-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="batches-title"
        data-testid="batches-dialog"
      >
        <header class="dialog-header">
          <Layers size={20} aria-hidden="true" />
          <h2 id="batches-title">Batches Waiting to Print</h2>
          <button type="button" class="button button-icon dialog-close" aria-label="Close" title="Close" onClick={props.onClose}>
            <X size={18} aria-hidden="true" />
          </button>
        </header>
        <div class="dialog-body">
          {props.batches.length === 0 ? (
            <p class="batch-empty">No batch is waiting to print.</p>
          ) : (
            <table class="batch-table">
              <thead>
                <tr>
                  <th>Saved</th>
                  <th>Cheques</th>
                  <th>Printed</th>
                  <th>Waiting</th>
                  <th aria-label="Actions" />
                </tr>
              </thead>
              <tbody>
                {props.batches.map((batch) => (
                  <tr key={batch.batchId} data-testid="batch-summary" data-batch={batch.batchId}>
                    <td>{new Date(batch.createdAt).toLocaleString()}</td>
                    <td>{batch.total}</td>
                    <td>{batch.printedCount}</td>
                    <td>{batch.waiting}</td>
                    <td class="batch-actions">
                      <button
                        type="button"
                        class="button button-primary button-small"
                        data-testid="print-batch"
                        onClick={() => {
                          setError(null);
                          props.onPrintBatch(batch.batchId);
                        }}
                      >
                        Print Batch
                      </button>
                      <button
                        type="button"
                        class="button button-ghost button-small"
                        data-testid="remove-batch"
                        disabled={!batch.removable}
                        title={batch.removable ? 'Remove the batch’s saved cheques' : 'A cheque of this batch used its leaf'}
                        onClick={() => setError(props.onRemoveBatch(batch.batchId))}
                      >
                        Remove batch
                      </button>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          {error && (
            <p class="batch-problem" role="alert">
              {error}
            </p>
          )}
        </div>
        <footer class="dialog-footer">
          <span />
          <button type="button" class="button button-ghost" onClick={props.onClose}>
            Close
          </button>
        </footer>
      </div>
    </div>
  );
}
