import { useRef, useState } from 'preact/hooks';
import {
  AlertCircle,
  ArrowDown,
  CheckCircle2,
  FileText,
  Loader2,
  Printer,
  Ruler,
  RotateCw,
  X,
} from 'lucide-preact';
import { nativeBridge } from '../bridge/native';
import { useCore } from '../core/context';
import type { CalibrationSettings, ChequeData, ChequeTemplate } from '../core/types';
import { busyStatus, preparePrintFile, sendPrintFile, type PrintAction, type PrintStatus } from './print-actions';
import { usePrinterChoices } from './printer-choices';
import { PrinterSelect, RefreshPrintersButton } from './PrinterSelect';
import { NOT_RECORDED, PRINTED_CORRECTLY, PrintQuestion, reprintQuestion, type PrintQuestionText } from './PrintQuestion';
import { TurnedPreview } from './TurnedPreview';
import { useDialogFocus } from '../window/dialog-focus';
import './print-dialog.css';

export interface PrintDialogProps {
  isOpen: boolean;
  onClose: () => void;
  data: ChequeData;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  onChangeCalibration: (calibration: CalibrationSettings) => void;
  onPrinted?: () => void;
  /** Asked before the cheque is printed again: the question naming when it was printed, or null. */
  reprintQuestion?: () => string | null;
  /** Why the cheque's number may not be printed (its leaf was used); null when it may. */
  usedLeafNotice?: string | null;
}

const IDLE: PrintStatus = { state: 'idle', message: '' };

const FEEDS = [
  { style: 'horizontal', label: 'Horizontal' },
  { style: 'date-first', label: 'Date First (270°)' },
] as const;

const ALIGNMENTS = [
  { alignment: 'left', label: 'Left', tip: 'Paper aligned against the left wall / guide' },
  {
    alignment: 'center',
    label: 'Center (Default)',
    tip: 'Paper centered between sliding guides (Default for most office printers)',
  },
  { alignment: 'right', label: 'Right', tip: 'Paper aligned against the right wall / guide' },
] as const;

/**
 * The one place anything is printed from. It stays mounted while the window
 * lives, so its printer list outlasts closing; it is hidden while not open.
 */
export function PrintDialog(props: PrintDialogProps) {
  const core = useCore();
  const setup = usePrinterChoices(props.isOpen, props.calibration, props.onChangeCalibration);
  const { choices } = setup;
  const [status, setStatus] = useState<PrintStatus>(IDLE);

  // Work that ends after a redraw (a print job) must use the window's values
  // of that moment, and may end after the dialog was closed.
  const latest = useRef({ props });
  latest.current = { props };

  // Opening starts from an idle status before the first frame is drawn, so
  // the last action's result never flashes up again.
  const [shownOpen, setShownOpen] = useState(false);
  if (props.isOpen !== shownOpen) {
    setShownOpen(props.isOpen);
    if (props.isOpen) setStatus(IDLE);
  }

  const [question, setQuestion] = useState<{ text: PrintQuestionText; answer: (yes: boolean) => void } | null>(null);
  const ask = (text: PrintQuestionText) => new Promise<boolean>((answer) => setQuestion({ text, answer }));

  // Building a file may wait for a font; a second click meanwhile must not print twice.
  const preparing = useRef(false);

  const run = async (action: PrintAction) => {
    if (preparing.current) return;
    const now = latest.current.props;
    const chosen = setup.current();
    if ((action === 'printCheque' || action === 'printDialog') && now.usedLeafNotice) {
      setStatus({ state: 'error', message: now.usedLeafNotice });
      return;
    }
    preparing.current = true;
    const prepared = await preparePrintFile(action, {
      core,
      data: now.data,
      template: now.template,
      calibration: now.calibration,
      choices: chosen,
    }).finally(() => {
      preparing.current = false;
    });
    if (!prepared.ok) {
      setStatus(prepared.status);
      return;
    }
    const printingCheque = action === 'printCheque';
    const printedBefore = printingCheque ? now.reprintQuestion?.() : null;
    if (printedBefore && !(await ask(reprintQuestion(printedBefore)))) return;
    setStatus(busyStatus(action, chosen.printer));
    const result = await sendPrintFile(action, prepared.file, chosen);
    setStatus(result);
    if (!printingCheque || result.state !== 'success') return;
    // A browser tab cannot tell whether the cheque came out right; only the user can.
    if (!nativeBridge() && !(await ask(PRINTED_CORRECTLY))) {
      setStatus({ state: 'error', message: NOT_RECORDED });
      return;
    }
    latest.current.props.onPrinted?.();
  };

  const dialog = useDialogFocus(props.isOpen, { onEscape: () => latest.current.props.onClose() });

  if (!props.isOpen) return null;

  const { template } = props;
  // The leaf's size with the template's fallbacks resolved, as the print has it.
  const leaf = core.chequeLayout(props.data, template, props.calibration, 'shifted');
  const geometry = core.pageGeometry(choices.feedStyle, leaf.widthMm, leaf.heightMm);
  const sizeBadge = `${geometry.widthMm} × ${geometry.heightMm} mm`;
  const dateFirst = choices.feedStyle === 'date-first';
  const busy = status.state === 'printing';

  return (
    <>
      <div class="backdrop">
        <div ref={dialog} class="dialog print-dialog" role="dialog" aria-modal="true" aria-labelledby="print-dialog-title" data-testid="print-dialog">
          <header class="dialog-header">
            <Printer size={20} aria-hidden="true" />
            <h2 id="print-dialog-title">Print Cheque Preview ({template.name})</h2>
            <span class="chip" data-testid="print-size-badge">
              {sizeBadge}
            </span>
            <button type="button" class="button button-icon dialog-close" aria-label="Close" title="Close" onClick={props.onClose}>
              <X size={18} aria-hidden="true" />
            </button>
          </header>

          <div class="dialog-body">
            <div class="print-preview-panel">
              <div class="print-preview-row">
                <span class="feed-pill" data-testid="feed-pill">
                  <RotateCw size={14} aria-hidden="true" />
                  {dateFirst
                    ? 'Date First (270° — 90mm Narrow Edge enters first)'
                    : 'Horizontal (180mm Wide Edge enters first)'}
                </span>
                <span class="chip">{sizeBadge}</span>
              </div>
              <div class="insert-banner" data-testid="insert-banner">
                <ArrowDown size={16} aria-hidden="true" />
                <span>
                  {dateFirst
                    ? 'INSERT DATE EDGE FIRST INTO PRINTER (90MM NARROW EDGE)'
                    : 'INSERT TOP EDGE FIRST INTO PRINTER (180MM WIDE EDGE)'}
                </span>
                <ArrowDown size={16} aria-hidden="true" />
              </div>
              <div class="insert-pointer" aria-hidden="true" />
              <TurnedPreview
                data={props.data}
                template={template}
                calibration={props.calibration}
                feedStyle={dateFirst ? 'date-first' : 'horizontal'}
              />
            </div>

            <div class="print-cards">
              <section class="print-card">
                <div class="print-card-head">
                  <span class="print-card-title">PRINTER</span>
                  <RefreshPrintersButton setup={setup} />
                </div>
                <PrinterSelect setup={setup} class="text-field" testId="printer-select" />
              </section>
              <section class="print-card">
                <span class="print-card-title">TRAY FEED ORIENTATION</span>
                <div class="choice-buttons">
                  {FEEDS.map(({ style, label }) => (
                    <button
                      key={style}
                      type="button"
                      class={choices.feedStyle === style ? 'choice selected' : 'choice'}
                      aria-pressed={choices.feedStyle === style}
                      onClick={() => setup.change({ feedStyle: style })}
                    >
                      {label}
                    </button>
                  ))}
                </div>
              </section>
              <section class="print-card print-card-wide">
                <span class="print-card-title">TRAY GUIDE ALIGNMENT</span>
                <div class="choice-buttons">
                  {ALIGNMENTS.map(({ alignment, label, tip }) => (
                    <button
                      key={alignment}
                      type="button"
                      title={tip}
                      class={choices.trayAlignment === alignment ? 'choice selected' : 'choice'}
                      aria-pressed={choices.trayAlignment === alignment}
                      onClick={() => setup.change({ trayAlignment: alignment })}
                    >
                      {label}
                    </button>
                  ))}
                </div>
              </section>
            </div>

            {status.state !== 'idle' && (
              <div class={`print-status print-status-${status.state}`} role="status" data-testid="print-status">
                {status.state === 'printing' && <Loader2 size={16} class="spin" aria-hidden="true" />}
                {status.state === 'success' && <CheckCircle2 size={16} aria-hidden="true" />}
                {status.state === 'error' && <AlertCircle size={16} aria-hidden="true" />}
                <span>{status.message}</span>
              </div>
            )}
          </div>

          <footer class="dialog-footer">
            <div class="footer-group">
              <button
                type="button"
                class="button button-ghost"
                title="Print alignment outline on cheque leaf"
                disabled={busy}
                onClick={() => void run('testSheet')}
              >
                <FileText size={16} aria-hidden="true" />
                Test Sheet
              </button>
              <button
                type="button"
                class="button button-ghost"
                title="Print 180x90mm ruler outline on plain A4 paper to verify 1:1 scale"
                disabled={busy}
                onClick={() => void run('rulerTest')}
              >
                <Ruler size={16} aria-hidden="true" />
                A4 Ruler Test
              </button>
              <button
                type="button"
                class="button button-ghost"
                title="Open cheque in native viewer / print dialog with Actual Size (1:1)"
                disabled={busy}
                onClick={() => void run('printDialog')}
              >
                <Printer size={16} aria-hidden="true" />
                Print Dialog
              </button>
            </div>
            <div class="footer-group">
              <button type="button" class="button button-ghost" onClick={props.onClose}>
                Cancel
              </button>
              <button
                type="button"
                class="button button-primary"
                data-testid="print-now"
                disabled={busy}
                onClick={() => void run('printCheque')}
              >
                {busy ? <Loader2 size={16} class="spin" aria-hidden="true" /> : <Printer size={16} aria-hidden="true" />}
                {busy ? 'Printing...' : 'Print Cheque Now'}
              </button>
            </div>
          </footer>
        </div>
      </div>
      {question && (
        <PrintQuestion
          question={question.text}
          onAnswer={(yes) => {
            setQuestion(null);
            question.answer(yes);
          }}
        />
      )}
    </>
  );
}
