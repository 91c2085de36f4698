// The dialog's four actions: build the file, hand it to the desktop's print
// service (or, in a plain browser, open it in a new tab), and say what
// happened in the words the status line shows.

import type { LedrimoCore, PrintedText, RenderResult } from '../core/core';
import type { BatchLeaf, CalibrationSettings, ChequeData, ChequeTemplate, PrintDocument } from '../core/types';
import { nativeBridge, printPdfDialog, printPdfDirect } from '../bridge/native';
import type { PrintChoices } from '../core/core';
import { ensurePrintFonts, type FontFetcher } from '../core/print-fonts';

export type PrintState = 'idle' | 'printing' | 'success' | 'error';

export interface PrintStatus {
  state: PrintState;
  message: string;
}

export type PrintAction = 'printCheque' | 'printDialog' | 'testSheet' | 'rulerTest';

export interface PrintInputs {
  core: LedrimoCore;
  data: ChequeData;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  choices: PrintChoices;
}

interface ActionTexts {
  busy: (printer: string) => string;
  nativeDone: string;
  browserDone: string;
  failed: string;
}

const TEXTS: Record<PrintAction, ActionTexts> = {
  printCheque: {
    busy: (printer) => `Sending cheque to ${printer || 'printer'}...`,
    nativeDone: 'Cheque dispatched to printer successfully.',
    browserDone: 'PDF opened for printing in browser.',
    failed: 'Printing failed. Please check printer connection.',
  },
  printDialog: {
    busy: () => 'Opening in system preview & print viewer...',
    nativeDone: 'Print dialog opened.',
    browserDone: 'Preview opened in browser tab.',
    failed: 'Failed to open preview.',
  },
  testSheet: {
    busy: () => 'Generating cheque alignment test sheet...',
    nativeDone: 'Calibration test sheet sent to printer.',
    browserDone: 'Test sheet opened in browser tab.',
    failed: 'Failed to print test sheet.',
  },
  rulerTest: {
    busy: () => 'Generating 1:1 ruler calibration test for A4 paper...',
    nativeDone: 'A4 calibration test sheet sent to printer.',
    browserDone: 'Test sheet opened in browser tab.',
    failed: 'Failed to print test sheet.',
  },
};

/** The status shown while an action runs. */
export function busyStatus(action: PrintAction, printer: string): PrintStatus {
  return { state: 'printing', message: TEXTS[action].busy(printer) };
}

const isTestSheet = (action: PrintAction) => action === 'testSheet' || action === 'rulerTest';

/** The texts of the action's file that the user typed, which alone may need more than the standard fonts. */
function typedTexts(action: PrintAction, { data, template }: PrintInputs): PrintedText[] {
  return isTestSheet(action)
    ? [{ field: 'templateName', text: template.name ?? '' }]
    : [
        { field: 'payee', text: data.payee ?? '' },
        { field: 'amountInWords', text: data.amountInWords ?? '' },
      ];
}

function render(action: PrintAction, inputs: PrintInputs): RenderResult {
  const { core, data, template, calibration, choices } = inputs;
  return isTestSheet(action)
    ? core.renderTestSheetPdf(template, calibration, choices.feedStyle, action === 'rulerTest', choices.trayAlignment)
    : core.renderChequePdf(data, template, calibration, choices.feedStyle, choices.trayAlignment);
}

/** Loads the fonts the typed texts need, then builds the file. */
async function buildFile(action: PrintAction, inputs: PrintInputs, fetchFont?: FontFetcher): Promise<PrintDocument> {
  await ensurePrintFonts(inputs.core, typedTexts(action, inputs), fetchFont);
  const result = render(action, inputs);
  if (!result.ok) throw new Error(result.error);
  return result.document;
}

/** A file ready to send, or the status that refuses the action before anything is sent. */
export type PreparedFile = { ok: true; file: PrintDocument } | { ok: false; status: PrintStatus };

/**
 * Builds the action's file from the inputs as they are now, once the fonts
 * its texts need are loaded. A file holding characters no print font can draw
 * is refused with the core's notice, so nothing ever prints "?" where the
 * screen shows the real text.
 */
export async function preparePrintFile(
  action: PrintAction,
  inputs: PrintInputs,
  fetchFont?: FontFetcher,
): Promise<PreparedFile> {
  try {
    const file = await buildFile(action, inputs, fetchFont);
    if (file.unprintableNotice) return { ok: false, status: { state: 'error', message: file.unprintableNotice } };
    return { ok: true, file };
  } catch (error) {
    return { ok: false, status: { state: 'error', message: failureText(error) || TEXTS[action].failed } };
  }
}

/**
 * A batch's rows as one file, a page each in their order, once the fonts
 * their texts need are loaded. A page holding characters no print font can
 * draw refuses the whole file, naming its row.
 */
export async function prepareBatchFile(
  leaves: readonly BatchLeaf[],
  inputs: Omit<PrintInputs, 'data'>,
  fetchFont?: FontFetcher,
): Promise<PreparedFile> {
  const { core, template, calibration, choices } = inputs;
  try {
    const texts = leaves.flatMap(({ cheque }) => typedTexts('printCheque', { ...inputs, data: cheque }));
    await ensurePrintFonts(core, texts, fetchFont);
    const cheques = leaves.map((leaf) => leaf.cheque);
    const result = core.renderChequesPdf(cheques, template, calibration, choices.feedStyle, choices.trayAlignment);
    if (!result.ok) throw new Error(result.error);
    const refused = result.pageNotices.findIndex((notice) => notice !== null);
    if (refused >= 0) {
      const leaf = leaves[refused]!;
      const message = `${leaf.rowName}: ${result.pageNotices[refused]}`;
      return { ok: false, status: { state: 'error', message } };
    }
    return { ok: true, file: result.document };
  } catch (error) {
    return { ok: false, status: { state: 'error', message: failureText(error) || TEXTS.printCheque.failed } };
  }
}

/** Opens a PDF in a new browser tab; the tab keeps its own copy of the file. */
export function openPdfInTab(bytes: Uint8Array): void {
  const url = URL.createObjectURL(new Blob([new Uint8Array(bytes)], { type: 'application/pdf' }));
  const tab = window.open(url, '_blank');
  // The new tab has read the file by then; the link is not needed any longer.
  window.setTimeout(() => URL.revokeObjectURL(url), 60_000);
  if (!tab) throw new Error('The browser blocked the new tab. Allow pop-ups for Ledrimo and try again.');
}

function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return '';
}

/**
 * Hands a prepared file to the desktop's print service (or opens it in a new
 * tab) and resolves with the final status (never rejects).
 */
export async function sendPrintFile(action: PrintAction, file: PrintDocument, choices: PrintChoices): Promise<PrintStatus> {
  const texts = TEXTS[action];
  try {
    if (!nativeBridge()) {
      openPdfInTab(file.bytes);
      return { state: 'success', message: texts.browserDone };
    }
    const answer =
      action === 'printDialog'
        ? await printPdfDialog(file.bytes, file.widthMm, file.heightMm)
        : await printPdfDirect({
            bytes: file.bytes,
            printerName: choices.printer,
            pageWidthMm: file.widthMm,
            pageHeightMm: file.heightMm,
          });
    return { state: 'success', message: typeof answer === 'string' && answer !== '' ? answer : texts.nativeDone };
  } catch (error) {
    return { state: 'error', message: failureText(error) || texts.failed };
  }
}
