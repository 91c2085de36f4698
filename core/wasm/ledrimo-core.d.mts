// Types of the module emscripten builds from the bindings in core/wasm/.
// Written by hand (Debian's emscripten emits no typings) and held to the built
// module by ui/src/core/typings.test.ts: names, parameter kinds and void
// results must match. Only ui/src/core imports it; views use its typed wrapper.

export interface RawStore {
  getItem(key: string): string | null;
  /** Returns empty text when stored, else the error text. */
  setItem(key: string, value: string): string;
  /** True when accepted writes are confirmed later through onWriteSettled. */
  confirmsLater?: boolean;
  /** The register's rows as "[[position, record], …]", or null when they follow later. */
  recordRows(): string | null;
  /** The register's counts on today, while its rows are still to come. */
  recordCounts(today: string): RawRecordCounts | null;
  /** Writes one change of the register's rows; empty text when done, else the error text. */
  writeRecordRows(change: string): string;
}

export interface RawRecordCounts {
  due: number;
  postdated: number;
  printed: number;
  saved: number;
  total: number;
  stale: number;
  spoiled: number;
}

export interface RawAppStateOptions {
  now?: () => number;
  log?: (message: string) => void;
}

/** The application state; operations take plain texts or JSON text. */
export interface RawAppState {
  snapshot(): string;
  records(): string;
  writeBackAfterStart(): void;
  addRecordRows(rows: string): void;
  finishRecordRows(): void;
  /** positions: a JSON list of the rows the store could not hand over. */
  setAsideRecordRows(positions: string): void;
  onOpenSettings(): void;
  onPrintClick(): void;
  onOpenRecords(): void;
  onOpenCalendar(): void;
  onSwitchToCalendar(): void;
  onOpenRegister(): void;
  onClose(view: string): void;
  onChange(chequeJson: string): void;
  setIsManualWords(manual: boolean): void;
  onToggleSkipYear(skip: boolean): void;
  onSaveCheque(): void;
  onResetForm(): void;
  onDeleteSavedPayee(name: string): void;
  onPrinted(): void;
  /** The question before printing the form's cheque again; empty when it was not printed. */
  reprintQuestion(): string;
  onSelectTemplate(id: string): void;
  onSaveTemplate(templateJson: string): void;
  onCreateTemplate(name: string, bankName: string, bgImage: string): void;
  onDeleteTemplate(id: string): void;
  confirmDeleteTemplate(): void;
  cancelDeleteTemplate(): void;
  dismissCannotDelete(): void;
  onResetTemplate(): void;
  onChangeCalibration(calibrationJson: string): void;
  onSelectRecord(id: string): void;
  onDeleteRecord(id: string): void;
  onUpdateRecordStatus(id: string, status: string): void;
  onSpoilRecord(id: string, reason: string): void;
  onPrintOnNextLeaf(id: string): void;
  onDirectPrint(id: string): void;
  onCreateForDate(date: string): void;
  confirmFormReplacement(): void;
  cancelFormReplacement(): void;
  showToast(text: string): void;
  dismissToast(): void;
  /** The store's answer to the oldest unconfirmed write of key: empty error text when on disk. */
  onWriteSettled(key: string, error: string): void;
  onRetrySave(): void;
  /** entryJson: {accountName, accountNumber, firstLeaf, lastLeaf, startedOn}; the reason the book is refused, empty when added. */
  onAddChequeBook(entryJson: string): string;
  onSetChequeBookClosed(id: string, closed: boolean): void;
  /** JSON [{number, outcome, recordId, payee, date}] of every leaf of the book. */
  leafAudit(bookId: string): string;
  /** rowsJson: [{...cheque, leftOut}]; JSON {batchId} when saved, {error} when refused. */
  onSaveBatch(rowsJson: string): string;
  /** The reason the batch stays, empty when removed. */
  onRemoveBatch(batchId: string): string;
  onStartBatchRun(batchId: string): void;
  onBatchLeafPrinted(): void;
  /** JSON {leaves: [{rowId, rowName, leafNumber, cheque}], contents, stopMessage}: the run's rows ahead on their leaves. */
  batchLeavesAhead(): string;
  /** leavesJson: [{rowId, leafNumber}] of a file's printed pages, in page order. */
  onBatchLeavesPrinted(leavesJson: string): void;
  onBatchLeafFailed(errorText: string): void;
  onBatchSpoilAndRetry(reason: string): void;
  onStopBatchRun(): void;
  onCloseBatchRun(): void;
  /**
   * The payment list's bytes read for review. mappingJson: {payee, amount, date, crossing, chequeNumber}
   * columns, or null for the kept mapping; editsJson: [{line, fields}]; leftOutJson: [line]. JSON {error},
   * or {header, mapping, mappingProblem, keptMappingProblem, rows, included, total, summary}. The bytes may also be
   * handed over as a Uint8Array (embind copies them unchanged), so text that is not UTF-8 is refused.
   */
  reviewPaymentList(bytes: string, mappingJson: string, editsJson: string, leftOutJson: string): string;
  /** Keeps the confirmed mapping for the next import: the reason it was not kept, empty when it was. */
  onKeepImportMapping(mappingJson: string, headerJson: string): string;
  /** The book's leaf audit as CSV text. */
  leafAuditCsv(bookId: string): string;
  /** Goes up at every change of the records. */
  recordsVersion(): number;
  /** JSON {counts, shownCount, totalAmount}; keeps the shown positions for registerRows. */
  queryRegister(filter: string, search: string, sort: string, today: string): string;
  /** JSON [{record, due: {label, colour}}] of the last query's shown positions [offset, offset + count). */
  registerRows(offset: number, count: number, today: string): string;
  /** The whole register as CSV text. */
  registerCsv(): string;
  /** JSON {cells: [...], figures: {...}} of one month (month0: 0 January … 11 December). */
  calendarMonth(year: number, month0: number, today: string, selected: string, filter: string, search: string): string;
  /** JSON {records: [{record, pill: {label, colour}}], total} of every record on a date. */
  recordsOnDate(date: string, today: string): string;
  delete(): void;
}

export type RawDocumentResult =
  | {
      ok: true;
      bytes: Uint8Array;
      widthMm: number;
      heightMm: number;
      unprintableCharacters: string[];
      unprintableTexts: { field: 'payee' | 'amountInWords' | 'templateName'; characters: string[] }[];
      unprintableNotice: string | null;
    }
  | { ok: false; error: string };

export interface RawAmountEntry {
  verdict: 'accepted' | 'refused' | 'tooLong';
  text: string;
  amount: number | null;
  message: string;
}

export interface RawDateEntry {
  verdict: 'accepted' | 'incomplete' | 'impossible' | 'refused';
  text: string;
  date: string;
  message: string;
}

export interface RawGridDay {
  date: string;
  day: number;
  inShownMonth: boolean;
}

/** A month as the calendar and the date picker show it (month 0 January … 11 December). */
export interface RawShownMonth {
  year: number;
  month: number;
  title: string;
}

export interface RawPrintChoices {
  printer: string;
  feedStyle: string;
  trayAlignment: string;
}

export interface RawPrinterList {
  printers: string[];
  selected: string;
  fromSystem: boolean;
}

/** A row of the built-in list of bank backgrounds. */
export interface RawBankTemplate {
  id: string;
  bankName: string;
  templateName: string;
  fileName: string;
  bgImageUrl: string;
}

export interface RawNewTemplateRequest {
  name: string;
  bankName: string;
  bgImage: string;
}

/** A slider of the template editor: where it stands and what it offers. */
export interface RawEditorSlider {
  value: number;
  min: number;
  max: number;
  step: number;
}

/** The numbers the template editor's tabs show for a working copy and calibration. */
export interface RawTemplateEditorControls {
  width: Omit<RawEditorSlider, 'value'>;
  height: Omit<RawEditorSlider, 'value'>;
  standardWidthMm: number;
  standardHeightMm: number;
  dateBoxPitch: RawEditorSlider;
  dateX: RawEditorSlider;
  dateY: RawEditorSlider;
  /** The field-position entries by section, in the tab's order; shown is null for an empty entry. */
  fieldSections: {
    field: 'payee' | 'amountInWords' | 'amount' | 'crossing';
    entries: { key: 'x' | 'y' | 'fontSize' | 'maxWidth'; shown: number | null; step: number }[];
  }[];
  horizontalShift: RawEditorSlider;
  verticalShift: RawEditorSlider;
  addStarProtection: boolean;
}

export type RawBackupFileText = { ok: true; text: string } | { ok: false; error: string };

export type RawBackupRead =
  | {
      ok: true;
      madeAt: string;
      /** "Made: …" then one line per kind of data. */
      summary: string;
      /** {"key": "text", …}, every text as stored. */
      entriesJson: string;
      /** [{position, id, status, date, text}, …] in register order. */
      rowsJson: string;
    }
  | { ok: false; error: string };

export interface RawCoreModule {
  // templateJson and calibrationJson: "" stands for the text the last of these
  // three calls took (the core holds it parsed); after a call that threw, send
  // both again. The cheque comes as its printed members: chequeType as it is
  // (left out or null for the default type), "" for a missing text, NaN for
  // no amount. An optional argument left out (undefined) is the core's default.
  renderChequePdf(
    chequeType: unknown,
    date: string,
    payee: string,
    amount: number,
    amountInWords: string,
    templateJson: string,
    calibrationJson: string,
    feedStyle: string,
    trayAlignment: string,
  ): RawDocumentResult;
  /** chequesJson: a JSON list of cheques; pageNotices: per page, the notice of texts it cannot print, or null. */
  renderChequesPdf(
    chequesJson: string,
    templateJson: string,
    calibrationJson: string,
    feedStyle: string,
    trayAlignment: string,
  ): RawDocumentResult & { pageNotices?: (string | null)[] };
  renderTestSheetPdf(templateJson: string, calibrationJson: string, feedStyle: string, rulerTest: boolean | undefined, trayAlignment: string): RawDocumentResult;
  /** Left out (undefined): horizontal, the standard leaf's size. */
  pageGeometry(feedStyle: string | undefined, widthMm: number | undefined, heightMm: number | undefined): { widthMm: number; heightMm: number };
  printableRuns(field: string, text: string): { text: string; printable: boolean }[];
  /** JSON of the cheque as the PDF lays it out, with the previews' form (print shift only when applyShift). */
  chequeLayout(
    chequeType: unknown,
    date: string,
    payee: string,
    amount: number,
    amountInWords: string,
    templateJson: string,
    calibrationJson: string,
    applyShift: boolean,
  ): string;
  /**
   * The print fonts the texts need that the core has not been given yet, as a
   * JSON list of file names ("NotoSansSinhala-Regular.ttf"). textsJson is a
   * JSON list whose items are {"field": "payee" | "amountInWords" |
   * "templateName", "text": string} (printed in that field's font) or bare
   * strings (printed in Helvetica).
   */
  printFontsNeeded(textsJson: string): string;
  /** Hands a print font's file to the core: "" when taken, else the reason. */
  addPrintFont(fileName: string, bytes: Uint8Array): string;
  initialPrintChoices(calibrationJson: string): RawPrintChoices;
  calibrationWithPrintChoices(calibrationJson: string, printer: string, feedStyle: string, trayAlignment: string): string;
  printerListAfterLoading(systemPrinters: unknown, selected: string): RawPrinterList;
  bankTemplates(): RawBankTemplate[];
  calibrationAfterTemplateSave(calibrationJson: string, templateJson: string): string;
  templateWithFieldEntry(templateJson: string, field: string, key: string, typed: string): string;
  templateWithBackground(templateJson: string, bgImage: string): string;
  newTemplateRequest(typedName: string, bankId: string): RawNewTemplateRequest;
  templateEditorControls(templateJson: string, calibrationJson: string): RawTemplateEditorControls;
  AppState: new (store: RawStore, options: RawAppStateOptions) => RawAppState;
  amountToWords(amount: number | null, scale: string | undefined): string;
  dateDigitBoxes(date: string, skipYear: boolean | undefined): string[];
  applyStarProtection(text: string, on: boolean | undefined): string;
  formatAmount(amount: number | null): string;
  readAmountEntry(previousText: string, typedText: string): RawAmountEntry;
  amountFieldText(text: string, amount: number | null): string;
  readDateEntry(typed: string): RawDateEntry;
  dateFieldText(typed: string, date: string): string;
  monthGrid(year: number, month0: number): RawGridDay[];
  todayText(): string;
  shownMonth(year: number, month0: number): RawShownMonth;
  monthOfDate(date: string, otherwise: string): RawShownMonth;
  weekdayNames(): string[];
  skipYearLabelDigits(date: string): string;
  /** The rows of a register under the old single key (JSON), or empty text when it is not a list. */
  legacyRecordRows(legacyText: string): string;
  longDate(date: string): string;
  newCheque(templateId: string): string;
  loadSavedPayees(store: RawStore): string[];
  rememberPayee(payees: string[], payee: string): string[] | null;
  deleteSavedPayee(payees: string[], name: string): string[] | null;
  storeSavedPayees(store: RawStore, payees: string[]): string;
  /** Bytes of the heap held by live allocations (for benchmarks). */
  heapInUse(): number;
  /**
   * The backup file's text of what the stores hold: entriesJson {"key": "text", …},
   * rowsJson [{position, text}, …] in register order.
   */
  backupFileText(entriesJson: string, rowsJson: string, madeAt: string): RawBackupFileText;
  /** What a backup file holds, or why it is refused (texts for the user). */
  readBackupFile(fileText: string): RawBackupRead;
  /** The whole linear memory; its length is the heap's size. */
  HEAP8: Int8Array;
}

export interface ModuleOptions {
  wasmBinary?: ArrayBuffer | Uint8Array;
  locateFile?: (path: string, prefix: string) => string;
}

declare function createLedrimoCore(options?: ModuleOptions): Promise<RawCoreModule>;
export default createLedrimoCore;
