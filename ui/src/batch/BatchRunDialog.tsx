// A batch printed leaf by leaf: the core says which row is next and on which
// leaf; this dialog builds that cheque's file, sends it the way "Print
// Cheque" does, and tells the core how it went. Each leaf waits for the
// user, who inserts it and presses "Print next".

import { Layers, Printer } from 'lucide-preact';
import { useRef, useState } from 'preact/hooks';
import { useCore } from '../core/context';
import type { BatchRun, CalibrationSettings, ChequeTemplate } from '../core/types';
import { preparePrintFile, sendPrintFile } from '../printing/print-actions';
import { usePrinterChoices } from '../printing/printer-choices';
import { PrinterSelect, RefreshPrintersButton } from '../printing/PrinterSelect';
import { SpoilReasonDialog } from '../register/SpoilReasonDialog';
import { useDialogFocus } from '../window/dialog-focus';
import './batch.css';

interface BatchRunDialogProps {
  run: BatchRun | null;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  onChangeCalibration: (calibration: CalibrationSettings) => void;
  onLeafPrinted: () => void;
  onLeafFailed: (error: string) => void;
  onSpoilAndRetry: (reason: string) => void;
  onStop: () => void;
  onContinue: (batchId: string) => void;
  onClose: () => void;
}

export function BatchRunDialog(props: BatchRunDialogProps) {
  const core = useCore();
  const { run } = props;
  const isOpen = run !== null;
  const setup = usePrinterChoices(isOpen, props.calibration, props.onChangeCalibration);
  const [sending, setSending] = useState(false);
  const [spoiling, setSpoiling] = useState(false);
  const latest = useRef({ props });
  latest.current = { props };

  // One leaf at a time: a second press while the first is on its way does nothing.
  const printNext = async () => {
    const now = latest.current.props;
    const chosen = setup.current();
    const cheque = now.run?.cheque;
    if (sending || !cheque) return;
    setSending(true);
    try {
      const prepared = await preparePrintFile('printCheque', {
        core,
        data: cheque,
        template: now.template,
        calibration: now.calibration,
        choices: chosen,
      });
      if (!prepared.ok) {
        latest.current.props.onLeafFailed(prepared.status.message);
        return;
      }
      const result = await sendPrintFile('printCheque', prepared.file, chosen);
      if (result.state === 'success') latest.current.props.onLeafPrinted();
      else latest.current.props.onLeafFailed(result.message);
    } finally {
      setSending(false);
    }
  };

  const waiting = run?.prompt != null;
  const dialog = useDialogFocus(isOpen, {
    onEscape: () => {
      if (spoiling) return;
      if (latest.current.props.run?.prompt != null) latest.current.props.onStop();
      latest.current.props.onClose();
    },
  });
  if (!run) return null;

  return (
    <div class="backdrop">
      <div
        ref={dialog}
        class="dialog batch-run-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="batch-run-title"
        data-testid="batch-run-dialog"
      >
        <header class="dialog-header">
          <Layers size={20} aria-hidden="true" />
          <h2 id="batch-run-title">Print Batch</h2>
        </header>
        <div class="dialog-body">
          <p class="batch-run-count" data-testid="batch-run-count">
            {run.printedCount} of {run.total} printed
          </p>
          {waiting && (
            <>
              <p class="batch-prompt" data-testid="batch-prompt">
                {run.prompt}
              </p>
              {run.cheque && (
                <p class="batch-run-cheque" data-testid="batch-run-cheque">
                  {run.leafNumber ? `Leaf ${run.leafNumber}: ` : ''}
                  {run.cheque.payee} · Rs. {core.formatAmount(run.cheque.amount)}
                </p>
              )}
              <label class="batch-column">
                <span>Printer</span>
                <span class="batch-printer">
                  <PrinterSelect setup={setup} testId="batch-printer" />
                  <RefreshPrintersButton setup={setup} />
                </span>
              </label>
            </>
          )}
          {run.message && (
            <p
              class={run.step === 'failed' || run.step === 'stopped' ? 'batch-problem' : 'batch-run-message'}
              role="status"
              data-testid="batch-run-message"
            >
              {run.message}
            </p>
          )}
        </div>
        <footer class="dialog-footer">
          {waiting ? (
            <>
              <button type="button" class="button button-ghost" data-testid="batch-stop" onClick={props.onStop}>
                Stop
              </button>
              <div class="footer-group">
                <button
                  type="button"
                  class="button button-rose"
                  data-testid="batch-spoil"
                  disabled={sending}
                  onClick={() => setSpoiling(true)}
                >
                  Spoil and retry
                </button>
                <button
                  type="button"
                  class="button button-primary"
                  data-testid="batch-print-next"
                  disabled={sending}
                  onClick={() => void printNext()}
                >
                  <Printer size={16} aria-hidden="true" />
                  Print next
                </button>
              </div>
            </>
          ) : (
            <>
              <span />
              <div class="footer-group">
                {run.step === 'stopped' && (
                  <button
                    type="button"
                    class="button button-primary"
                    data-testid="batch-continue"
                    onClick={() => props.onContinue(run.batchId)}
                  >
                    Continue
                  </button>
                )}
                <button type="button" class="button button-ghost" data-testid="batch-run-close" onClick={props.onClose}>
                  Close
                </button>
              </div>
            </>
          )}
        </footer>
      </div>
      {spoiling && (
        <SpoilReasonDialog
          what={run.leafNumber ? `Leaf ${run.leafNumber}` : (run.cheque?.payee ?? '')}
          onCancel={() => setSpoiling(false)}
          onConfirm={(reason) => {
            setSpoiling(false);
            props.onSpoilAndRetry(reason);
          }}
        />
      )}
    </div>
  );
}
