// A batch printed leaf by leaf: the core says which row is next and on which
// leaf; this dialog builds that cheque's file, sends it the way "Print
// Cheque" does, and tells the core how it went. Each leaf waits for the
// user, who inserts it and presses "Print next".
//
// A plain browser cannot send a leaf to a printer: it opens the rows still
// waiting as one PDF in a tab, and the user says how many of its pages came
// out right; only those are recorded.

import { FileText, Layers, Printer } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { nativeBridge } from '../bridge/native';
import { useCore } from '../core/context';
import type { BatchLeaf, BatchLeavesAhead, BatchRun, CalibrationSettings, ChequeTemplate } from '../core/types';
import { openPdfInTab, prepareBatchFile, preparePrintFile, sendPrintFile } from '../printing/print-actions';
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
  /** The rows still waiting, on the leaves they will get: the pages of a plain browser's file. */
  leavesAhead: () => BatchLeavesAhead;
  /** A plain browser's pages that printed correctly, from the first on. */
  onLeavesPrinted: (leaves: BatchLeaf[]) => void;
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
  // The file a plain browser's tab shows, until the user says how much of it printed.
  const [opened, setOpened] = useState<BatchLeavesAhead | null>(null);
  const [countText, setCountText] = useState('');
  const latest = useRef({ props });
  latest.current = { props };
  const inBrowser = !nativeBridge();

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

  const openFile = async () => {
    const now = latest.current.props;
    if (sending) return;
    setSending(true);
    try {
      const ahead = now.leavesAhead();
      if (ahead.leaves.length === 0) {
        now.onLeafFailed(ahead.stopMessage ?? '');
        return;
      }
      const prepared = await prepareBatchFile(ahead.leaves, {
        core,
        template: now.template,
        calibration: now.calibration,
        choices: setup.current(),
      });
      if (!prepared.ok) {
        latest.current.props.onLeafFailed(prepared.status.message);
        return;
      }
      openPdfInTab(prepared.file.bytes);
      setOpened(ahead);
      setCountText(String(ahead.leaves.length));
    } catch (error) {
      latest.current.props.onLeafFailed(error instanceof Error ? error.message : String(error));
    } finally {
      setSending(false);
    }
  };

  const printedCount = opened ? pageCount(countText, opened.leaves.length) : null;
  const recordCount = () => {
    if (!opened || printedCount === null) return;
    setOpened(null);
    props.onLeavesPrinted(opened.leaves.slice(0, printedCount));
  };

  const waiting = run?.prompt != null;
  const dialog = useDialogFocus(isOpen, {
    onEscape: () => {
      // Pages that printed must be counted before anything else happens.
      if (spoiling || opened) return;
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
          {waiting && !opened && (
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
              {!inBrowser && (
                <label class="batch-column">
                  <span>Printer</span>
                  <span class="batch-printer">
                    <PrinterSelect setup={setup} testId="batch-printer" />
                    <RefreshPrintersButton setup={setup} />
                  </span>
                </label>
              )}
            </>
          )}
          {opened && <OpenedFile opened={opened} countText={countText} onCountText={setCountText} onEnter={recordCount} />}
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
          {opened ? (
            <>
              <span />
              <button
                type="button"
                class="button button-primary"
                data-testid="batch-record-count"
                disabled={printedCount === null}
                onClick={recordCount}
              >
                Record
              </button>
            </>
          ) : waiting ? (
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
                {inBrowser ? (
                  <button
                    type="button"
                    class="button button-primary"
                    data-testid="batch-open-pdf"
                    disabled={sending}
                    onClick={() => void openFile()}
                  >
                    <FileText size={16} aria-hidden="true" />
                    Open as one PDF
                  </button>
                ) : (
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
                )}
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

/** The count typed as a whole number of pages from 0 to `pages`; null for anything else. */
function pageCount(text: string, pages: number): number | null {
  if (!/^\d+$/.test(text.trim())) return null;
  const count = Number(text.trim());
  return count <= pages ? count : null;
}

interface OpenedFileProps {
  opened: BatchLeavesAhead;
  countText: string;
  onCountText: (text: string) => void;
  onEnter: () => void;
}

/** What the tab holds, and the question how many of its pages printed correctly. */
function OpenedFile({ opened, countText, onCountText, onEnter }: OpenedFileProps) {
  const { leaves, contents, stopMessage } = opened;
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => input.current?.select(), []);
  return (
    <div class="batch-opened" data-testid="batch-opened">
      <p>
        The PDF of {contents} opened in a new tab. Print it there with the leaves in that order, then enter how many
        pages printed correctly, counted from the first. Only those are recorded as printed; the others wait
        for the next file.
      </p>
      {stopMessage && <p class="batch-problem">The file ends there. {stopMessage}</p>}
      <label class="batch-count">
        <span>Printed correctly</span>
        <input
          type="number"
          min={0}
          max={leaves.length}
          step={1}
          ref={input}
          value={countText}
          data-testid="batch-count-input"
          onInput={(event) => onCountText(event.currentTarget.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') onEnter();
          }}
        />
        <span>of {leaves.length}</span>
      </label>
    </div>
  );
}
