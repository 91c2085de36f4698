// The typed wrapper around the WebAssembly core: the only way views reach it.

import createLedrimoCore, { type RawCoreModule } from './generated/ledrimo-core.mjs';
import { AppState, type AppStateOptions } from './app-state';
import { rawStore } from './raw-store';
import type {StoredRow, CalibrationSettings, ChequeData, ChequesRenderResult, ChequeTemplate, FieldName, KeyValueStore, NumberingScale, PageGeometry, PrintedField, RenderResult, TextRun,} from './types';
import type { ChequeLayout, PrintShift } from './layout-types';
import type { RawAmountEntry, RawDocumentResult, RawPrintChoices, RawPrinterList } from './generated/ledrimo-core.mjs';
import type { RawDateEntry, RawGridDay, RawShownMonth } from './generated/ledrimo-core.mjs';
import type { RawBankTemplate, RawNewTemplateRequest, RawTemplateEditorControls } from './generated/ledrimo-core.mjs';

export type AmountEntry = RawAmountEntry;
/** One change of the date field: accepted with its date, incomplete, impossible (with why), or refused. */
export type DateEntry = RawDateEntry;
/** A day of a Monday-first month grid. */
export type GridDay = RawGridDay;
/** A month as the calendar and the date picker show it: year, month (0 January … 11 December) and title. */
export type ShownMonth = RawShownMonth;
/** The print dialog's printer, feed style and tray alignment. */
export type PrintChoices = RawPrintChoices;
/** The printers the dialog offers, the one selected, and whether the system listed them. */
export type PrinterList = RawPrinterList;
/** A row of the built-in list of bank backgrounds. */
export type BankTemplate = RawBankTemplate;
/** What the new-template form hands to onCreateTemplate. */
export type NewTemplateRequest = RawNewTemplateRequest;
/** The numbers the template editor's tabs show, with its defaults for missing values resolved. */
export type TemplateEditorControls = RawTemplateEditorControls;
/** A placement value the template editor's field-position entries edit. */
export type PlacementKey = 'x' | 'y' | 'fontSize' | 'maxWidth';

/** A font file the print embeds, loaded into the core only when a text needs it. */
export type PrintFontFile =
  | 'LiberationSans-Regular.ttf'
  | 'LiberationSans-Bold.ttf'
  | 'NotoSansSinhala-Regular.ttf'
  | 'NotoSansSinhala-Bold.ttf'
  | 'NotoSansTamil-Regular.ttf'
  | 'NotoSansTamil-Bold.ttf';

/** A text to print: a field's text prints in that field's font, a bare string in Helvetica. */
export type PrintedText = string | { field: PrintedField; text: string };

export type * from './types';
export { AppState, type AppStateOptions } from './app-state';

export interface LedrimoCore {
  /** The amount in words, e.g. "One Rupees and Ten Cents Only"; empty for none or negative. */
  amountToWords(amount: number | null, scale?: NumberingScale): string;
  /** The eight date boxes: day, day, month, month, year ×4. */
  dateDigitBoxes(date: string, skipYear?: boolean): string[];
  /** The text as printed on a star-protected line. */
  applyStarProtection(text: string | null | undefined, on?: boolean): string;
  /** The figures, e.g. "1,234.50"; "0.00" for none. */
  formatAmount(amount: number | null): string;
  /** One change of the amount field: accepted with its amount, refused, or refused as too long. */
  readAmountEntry(previousText: string, typedText: string): AmountEntry;
  /** The amount field's text once the amount changed (typed text that reads as the amount stays). */
  amountFieldText(text: string, amount: number | null): string;
  /** Reads the date field's text, day first (DD/MM/YYYY) whatever the locale. */
  readDateEntry(typed: string): DateEntry;
  /** The date field's text for a date: the typed text while it reads as that date, else DD/MM/YYYY. */
  dateFieldText(typed: string, date: string): string;
  /** The Monday-first grid of a month (month 0 January … 11 December), with the neighbouring months' days. */
  monthGrid(year: number, month: number): GridDay[];
  /** Today's local date as YYYY-MM-DD. */
  todayText(): string;
  /** The month `month` of `year`, rolled over into the neighbouring years (a view steps by adding one). */
  shownMonth(year: number, month: number): ShownMonth;
  /** The month of a YYYY-MM-DD date, else of `otherwise`, else of today. */
  monthOfDate(date: string, otherwise?: string): ShownMonth;
  /** The weekday names in the order of the month grid's columns, Monday first. */
  weekdayNames(): readonly string[];
  /** The year's digits the skip-year box's label shows for the form's date. */
  skipYearLabelDigits(date: string): string;
  /** The rows of a register under the old single key, each element's text as stored; null when it is not a list. */
  legacyRecordRows(legacyText: string): StoredRow[] | null;
  /** "Monday, March 3, 2025" for "2025-03-03"; the text itself when it is no real date. */
  longDate(date: string): string;
  /** A fresh cheque on a template, dated today. */
  newCheque(templateId: string): ChequeData;
  /** The saved payee names, newest first. */
  loadSavedPayees(store: KeyValueStore): string[];
  /** The list with a payee added in front, or null when it is not added. */
  rememberPayee(payees: readonly string[], payee: string): string[] | null;
  /** The list without the name, or null when it was not listed. */
  deleteSavedPayee(payees: readonly string[], name: string): string[] | null;
  /** Writes the list; returns the error text when the store refused it. */
  storeSavedPayees(store: KeyValueStore, payees: readonly string[]): string | null;
  /** The cheque as an A4 PDF page; feed style and tray alignment win over the calibration's. */
  renderChequePdf(
    cheque: ChequeData,
    chequeTemplate: ChequeTemplate,
    calibration: CalibrationSettings,
    feedStyle?: string,
    trayAlignment?: string,
  ): RenderResult;
  /** Several cheques in one A4 file, a page each, with each page's unprintable notice. */
  renderChequesPdf(
      cheques: readonly ChequeData[],
      chequeTemplate: ChequeTemplate,
      calibration: CalibrationSettings,
      feedStyle?: string,
      trayAlignment?: string,
      ): ChequesRenderResult;
  /** The alignment test sheet (rulerTest false) or the A4 ruler test (true). */
  renderTestSheetPdf(
    chequeTemplate: ChequeTemplate,
    calibration: CalibrationSettings,
    feedStyle?: string,
    rulerTest?: boolean,
    trayAlignment?: string,
  ): RenderResult;
  /** The font files these texts need that the core has not been given yet; empty when none is missing. */
  printFontsNeeded(texts: readonly PrintedText[]): PrintFontFile[];
  /** Hands a font file's bytes to the core; null when taken, else why not. */
  addPrintFont(fileName: PrintFontFile, bytes: Uint8Array): string | null;
  /** A field's text cut into what the print can and cannot draw (for marking it on screen). */
  printableRuns(field: PrintedField, text: string): TextRun[];
  /** The cheque's size as it travels through the printer; what is left out is the core's default. */
  pageGeometry(feedStyle?: string, widthMm?: number, heightMm?: number): PageGeometry;
  /** The cheque as the PDF lays it out, in the cheque frame; `shifted` applies the print offsets. */
  chequeLayout(
    cheque: ChequeData,
    chequeTemplate: ChequeTemplate,
    calibration: CalibrationSettings,
    shift: PrintShift,
  ): ChequeLayout;
  /** The print dialog's choices when the window starts. */
  initialPrintChoices(calibration: CalibrationSettings): PrintChoices;
  /** The calibration carrying the dialog's three choices. */
  calibrationWithPrintChoices(calibration: CalibrationSettings, choices: PrintChoices): CalibrationSettings;
  /** The list to offer after asking the system (`systemPrinters` as answered, or null when asking failed). */
  printerListAfterLoading(systemPrinters: unknown, selected: string): PrinterList;
  /** The 18 built-in bank backgrounds, in their fixed order. */
  bankTemplates(): readonly BankTemplate[];
  /** The calibration after the template editor saved `saved`: date boxes and amount follow the template. */
  calibrationAfterTemplateSave(calibration: CalibrationSettings, saved: ChequeTemplate): CalibrationSettings;
  /** The working copy after typing `typed` into a field-position entry (fallbacks for empty, unreadable or 0). */
  templateWithFieldEntry(working: ChequeTemplate, field: FieldName, key: PlacementKey, typed: string): ChequeTemplate;
  /** The working copy with another background; an empty bank name is taken from that background's bank. */
  templateWithBackground(working: ChequeTemplate, bgImage: string): ChequeTemplate;
  /** Name, bank name and background for the typed name and the chosen bank id ("custom" for none). */
  newTemplateRequest(typedName: string, bankId: string): NewTemplateRequest;
  /** Ranges, steps and shown values of the template editor's controls for the working copy and calibration. */
  templateEditorControls(working: ChequeTemplate, calibration: CalibrationSettings): TemplateEditorControls;
  /** Builds the application state from the store (nothing is written yet). */
  createAppState(store: KeyValueStore, options?: AppStateOptions): AppState;
  /** The backup file's text of everything the stores hold, or why it cannot be written. */
  backupFileText(entries: Readonly<Record<string, string>>, rows: readonly StoredRow[], madeAt: string): BackupFileText;
  /** What a backup file holds, or why it is refused (a text for the user). */
  readBackupFile(fileText: string): BackupRead;
}

export type BackupFileText = { ok: true; text: string } | { ok: false; error: string };

export type BackupRead =
  | {
      ok: true;
      /** "Made: …" then one line per kind of data. */
      summary: string;
      entries: Record<string, string>;
      rows: StoredRow[];
    }
  | { ok: false; error: string };

export interface LoadOptions {
  /** The module's bytes, for hosts without fetch (Node). */
  wasmBinary?: ArrayBuffer | Uint8Array;
}

function renderResult(raw: RawDocumentResult): RenderResult {
  if (!raw.ok) return { ok: false, error: raw.error };
  const { bytes, widthMm, heightMm, unprintableCharacters, unprintableTexts, unprintableNotice } = raw;
  return { ok: true, document: { bytes, widthMm, heightMm, unprintableCharacters, unprintableTexts, unprintableNotice } };
}

/**
 * Whether two values are plain JSON data that write the same JSON text: the
 * same members in the same order, the same texts, finite numbers and flags.
 * Anything else (a toJSON method, NaN, undefined members) counts as unequal,
 * which only costs a comparison of the texts.
 */
function sameJsonData(a: unknown, b: unknown): boolean {
  if (a === b) return a === null || typeof a === 'string' || typeof a === 'boolean' || (typeof a === 'number' && Number.isFinite(a));
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i += 1) if (!sameJsonData(a[i], b[i])) return false;
    return true;
  }
  if (Array.isArray(b) || Object.getPrototypeOf(a) !== Object.prototype || Object.getPrototypeOf(b) !== Object.prototype) {
    return false;
  }
  const keysA = Object.keys(a);
  const keysB = Object.keys(b);
  if (keysA.length !== keysB.length) return false;
  for (let i = 0; i < keysA.length; i += 1) {
    const key = keysA[i]!;
    if (key !== keysB[i] || !sameJsonData((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key])) return false;
  }
  return true;
}

/**
 * The JSON of one input the core holds parsed between calls (the template, the
 * calibration): sent only when it differs from what was sent last, else "".
 * A copy of what was sent is kept, so an input that is still the same data
 * (the usual case, also when changed in place and back) is not written out
 * again.
 */
class HeldInput {
  private lastSent: string | undefined;
  private lastData: unknown;

  text(value: unknown): string {
    if (this.lastSent !== undefined && sameJsonData(value, this.lastData)) return '';
    const text = JSON.stringify(value);
    if (text === this.lastSent) return '';
    this.lastSent = text;
    this.lastData = JSON.parse(text);
    return text;
  }

  forget(): void {
    this.lastSent = undefined;
    this.lastData = undefined;
  }
}

/**
 * The members of a cheque its print and layout read: the type as it is (the
 * core reads it), a text that is missing or no text is "", an amount that is
 * no number is none (NaN).
 */
function printedCheque(cheque: ChequeData): [unknown, string, string, number, string] {
  const text = (value: unknown): string => (typeof value === 'string' ? value : '');
  return [
    cheque.chequeType,
    text(cheque.date),
    text(cheque.payee),
    typeof cheque.amount === 'number' ? cheque.amount : NaN,
    text(cheque.amountInWords),
  ];
}

function wrap(raw: RawCoreModule): LedrimoCore {
  // The bank list and the weekday names never change while the program runs.
  let bankTemplateRows: readonly BankTemplate[] | undefined;
  let weekdays: readonly string[] | undefined;
  // The print and the preview hand the core the same template and
  // calibration call after call; it keeps them parsed (see HeldJson).
  const heldTemplate = new HeldInput();
  const heldCalibration = new HeldInput();
  const withHeld = <T>(call: (templateJson: string, calibrationJson: string) => T, template: unknown, calibration: unknown): T => {
    try {
      return call(heldTemplate.text(template), heldCalibration.text(calibration));
    } catch (error) {
      // The core may hold neither: the next call sends both.
      heldTemplate.forget();
      heldCalibration.forget();
      throw error;
    }
  };
  return {
    amountToWords: (amount, scale) => raw.amountToWords(amount, scale),
    dateDigitBoxes: (date, skipYear) => raw.dateDigitBoxes(date, skipYear),
    applyStarProtection: (text, on) => raw.applyStarProtection(text ?? '', on),
    formatAmount: (amount) => raw.formatAmount(amount),
    readAmountEntry: (previousText, typedText) => raw.readAmountEntry(previousText, typedText),
    amountFieldText: (text, amount) => raw.amountFieldText(text, amount),
    readDateEntry: (typed) => raw.readDateEntry(typed),
    dateFieldText: (typed, date) => raw.dateFieldText(typed, date),
    monthGrid: (year, month) => raw.monthGrid(year, month),
    todayText: () => raw.todayText(),
    shownMonth: (year, month) => raw.shownMonth(year, month),
    monthOfDate: (date, otherwise = '') => raw.monthOfDate(date, otherwise),
    weekdayNames: () => (weekdays ??= Object.freeze(raw.weekdayNames())),
    skipYearLabelDigits: (date) => raw.skipYearLabelDigits(date),
    legacyRecordRows: (legacyText) => {
      const rows = raw.legacyRecordRows(legacyText);
      return rows ? (JSON.parse(rows) as StoredRow[]) : null;
    },
    longDate: (date) => raw.longDate(date),
    newCheque: (templateId) => JSON.parse(raw.newCheque(templateId)) as ChequeData,
    loadSavedPayees: (store) => raw.loadSavedPayees(rawStore(store)),
    rememberPayee: (payees, payee) => raw.rememberPayee([...payees], payee),
    deleteSavedPayee: (payees, name) => raw.deleteSavedPayee([...payees], name),
    storeSavedPayees: (store, payees) => raw.storeSavedPayees(rawStore(store), [...payees]) || null,
    renderChequePdf: (cheque, chequeTemplate, calibration, feedStyle = '', trayAlignment = '') =>
        renderResult(
            withHeld(
                (templateJson, calibrationJson) => raw.renderChequePdf(
                    ...printedCheque(cheque), templateJson, calibrationJson, feedStyle,
                    trayAlignment),
                chequeTemplate,
                calibration,
                ),
            ),
    renderChequesPdf:
        (cheques, chequeTemplate, calibration, feedStyle = '', trayAlignment = '') => {
          const answer = withHeld(
              (templateJson, calibrationJson) => raw.renderChequesPdf(
                  JSON.stringify(cheques), templateJson, calibrationJson, feedStyle, trayAlignment),
              chequeTemplate,
              calibration,
          );
          const result = renderResult(answer);
          return result.ok ? {...result, pageNotices: answer.pageNotices ?? []} : result;
        },
    renderTestSheetPdf:
        (chequeTemplate, calibration, feedStyle = '', rulerTest, trayAlignment = '') =>
            renderResult(
                withHeld(
                    (templateJson, calibrationJson) => raw.renderTestSheetPdf(
                        templateJson, calibrationJson, feedStyle, rulerTest, trayAlignment),
                    chequeTemplate,
                    calibration,
                    ),
                ),
    pageGeometry: (feedStyle, widthMm, heightMm) => raw.pageGeometry(feedStyle, widthMm, heightMm),
    printFontsNeeded: (texts) =>
        JSON.parse(raw.printFontsNeeded(JSON.stringify(texts))) as PrintFontFile[],
    addPrintFont: (fileName, bytes) => raw.addPrintFont(fileName, bytes) || null,
    printableRuns: (field, text) => raw.printableRuns(field, text),
    chequeLayout: (cheque, chequeTemplate, calibration, shift) =>
        JSON.parse(
            withHeld(
                (templateJson, calibrationJson) => raw.chequeLayout(
                    ...printedCheque(cheque), templateJson, calibrationJson, shift === 'shifted'),
                chequeTemplate,
                calibration,
                ),
            ) as ChequeLayout,
    initialPrintChoices: (calibration) => raw.initialPrintChoices(JSON.stringify(calibration)),
    calibrationWithPrintChoices: (calibration, {printer, feedStyle, trayAlignment}) =>
        JSON.parse(
            raw.calibrationWithPrintChoices(
                JSON.stringify(calibration), printer, feedStyle, trayAlignment),
            ) as CalibrationSettings,
    printerListAfterLoading: (systemPrinters, selected) =>
        raw.printerListAfterLoading(systemPrinters, selected),
    bankTemplates: () => (bankTemplateRows ??= Object.freeze(raw.bankTemplates())),
    calibrationAfterTemplateSave: (calibration, saved) =>
        JSON.parse(raw.calibrationAfterTemplateSave(
            JSON.stringify(calibration), JSON.stringify(saved))) as CalibrationSettings,
    templateWithFieldEntry: (working, field, key, typed) =>
        JSON.parse(raw.templateWithFieldEntry(JSON.stringify(working), field, key, typed)) as
        ChequeTemplate,
    templateWithBackground: (working, bgImage) =>
        JSON.parse(raw.templateWithBackground(JSON.stringify(working), bgImage)) as ChequeTemplate,
    newTemplateRequest: (typedName, bankId) => raw.newTemplateRequest(typedName, bankId),
    templateEditorControls: (working, calibration) =>
        raw.templateEditorControls(JSON.stringify(working), JSON.stringify(calibration)),
    createAppState: (store, options) => new AppState(raw, store, options),
    backupFileText: (entries, rows, madeAt) => raw.backupFileText(
        JSON.stringify(entries),
        JSON.stringify(rows.map(({position, text}) => ({position, text}))),
        madeAt,
        ),
    readBackupFile: (fileText) => {
      const read = raw.readBackupFile(fileText);
      if (!read.ok) return { ok: false, error: read.error };
      return {
        ok: true,
        summary: read.summary,
        entries: JSON.parse(read.entriesJson) as Record<string, string>,
        rows: JSON.parse(read.rowsJson) as StoredRow[],
      };
    },
  };
}

/** Loads the WebAssembly core. In a page the .wasm file is fetched beside the script. */
export async function loadCore(options: LoadOptions = {}): Promise<LedrimoCore> {
  const wasmUrl = new URL('./generated/ledrimo-core.wasm', import.meta.url).href;
  const raw = await createLedrimoCore(
    options.wasmBinary ? { wasmBinary: options.wasmBinary } : { locateFile: () => wasmUrl },
  );
  return wrap(raw);
}
