// The application state of the core, as the views use it: read the snapshot,
// call an operation, read the snapshot again.

import type { RawAppState, RawCoreModule } from './generated/ledrimo-core.mjs';
import type {AppSnapshot, AppView, CalendarMonth, CalendarQuery, CalibrationSettings, ChequeData, ChequeRecord, ChequeTemplate, DayRecords, KeyValueStore, RecordStatus, RegisterQuery, RegisterRow, RegisterSummary, AuditedLeaf, NewChequeBook, BatchLeaf, BatchLeavesAhead, BatchRowInput, ColumnMappingChoice, PaymentReview, PaymentReviewRequest,} from './types';
import { rawStore } from './raw-store';

export interface AppStateOptions {
  /** The clock, in milliseconds since 1970 (tests fix it). */
  now?: () => number;
  /** Where problems for the console go; console.error by default. */
  log?: (message: string) => void;
}

export class AppState {
  private readonly raw: RawAppState;

  constructor(module: RawCoreModule, store: KeyValueStore, options: AppStateOptions = {}) {
    this.raw = new module.AppState(rawStore(store), options);
  }

  snapshot(): AppSnapshot {
    return JSON.parse(this.raw.snapshot()) as AppSnapshot;
  }

  /** The whole register (the register views use queries instead). */
  records(): ChequeRecord[] {
    return JSON.parse(this.raw.records()) as ChequeRecord[];
  }

  writeBackAfterStart(): void {
    this.raw.writeBackAfterStart();
  }

  /** A page of the register's rows ("[[position, record], …]") read after the first draw. */
  addRecordRows(rows: string): void {
    this.raw.addRecordRows(rows);
  }
  /** Rows the store could not hand over: they stay stored, unread. */
  setAsideRecordRows(positions: number[]): void {
    this.raw.setAsideRecordRows(JSON.stringify(positions));
  }
  /** The register's rows are all in: what waited for them runs now. */
  finishRecordRows(): void {
    this.raw.finishRecordRows();
  }

  onOpenSettings(): void {
    this.raw.onOpenSettings();
  }
  onPrintClick(): void {
    this.raw.onPrintClick();
  }
  onOpenRecords(): void {
    this.raw.onOpenRecords();
  }
  onOpenCalendar(): void {
    this.raw.onOpenCalendar();
  }
  onSwitchToCalendar(): void {
    this.raw.onSwitchToCalendar();
  }
  onOpenRegister(): void {
    this.raw.onOpenRegister();
  }
  onClose(view: AppView): void {
    this.raw.onClose(view);
  }

  onChange(cheque: ChequeData): void {
    this.raw.onChange(JSON.stringify(cheque));
  }
  setIsManualWords(manual: boolean): void {
    this.raw.setIsManualWords(manual);
  }
  onToggleSkipYear(skip: boolean): void {
    this.raw.onToggleSkipYear(skip);
  }
  onSaveCheque(): void {
    this.raw.onSaveCheque();
  }
  onResetForm(): void {
    this.raw.onResetForm();
  }
  onDeleteSavedPayee(name: string): void {
    this.raw.onDeleteSavedPayee(name);
  }
  onPrinted(): void {
    this.raw.onPrinted();
  }
  /** The question to ask before printing the form's cheque again, or null when it was never printed. */
  reprintQuestion(): string | null {
    return this.raw.reprintQuestion() || null;
  }

  onSelectTemplate(id: string): void {
    this.raw.onSelectTemplate(id);
  }
  onSaveTemplate(template: ChequeTemplate): void {
    this.raw.onSaveTemplate(JSON.stringify(template));
  }
  onCreateTemplate(name: string, bankName = '', bgImage = ''): void {
    this.raw.onCreateTemplate(name, bankName, bgImage);
  }
  onDeleteTemplate(id: string): void {
    this.raw.onDeleteTemplate(id);
  }
  confirmDeleteTemplate(): void {
    this.raw.confirmDeleteTemplate();
  }
  cancelDeleteTemplate(): void {
    this.raw.cancelDeleteTemplate();
  }
  dismissCannotDelete(): void {
    this.raw.dismissCannotDelete();
  }
  onResetTemplate(): void {
    this.raw.onResetTemplate();
  }
  onChangeCalibration(calibration: CalibrationSettings): void {
    this.raw.onChangeCalibration(JSON.stringify(calibration));
  }

  onSelectRecord(id: string): void {
    this.raw.onSelectRecord(id);
  }
  onDeleteRecord(id: string): void {
    this.raw.onDeleteRecord(id);
  }
  onUpdateRecordStatus(id: string, status: RecordStatus): void {
    this.raw.onUpdateRecordStatus(id, status);
  }
  /** Marks a jammed or misprinted leaf spoiled, with the reason. */
  onSpoilRecord(id: string, reason: string): void {
    this.raw.onSpoilRecord(id, reason);
  }
  /** A spoiled leaf's cheque on the next leaf, linked to it, opened for printing. */
  onPrintOnNextLeaf(id: string): void {
    this.raw.onPrintOnNextLeaf(id);
  }
  onDirectPrint(id: string): void {
    this.raw.onDirectPrint(id);
  }
  onCreateForDate(date: string): void {
    this.raw.onCreateForDate(date);
  }
  /** Carries out the load or new cheque that waited for the user's word. */
  confirmFormReplacement(): void {
    this.raw.confirmFormReplacement();
  }
  cancelFormReplacement(): void {
    this.raw.cancelFormReplacement();
  }

  showToast(text: string): void {
    this.raw.showToast(text);
  }
  dismissToast(): void {
    this.raw.dismissToast();
  }
  /** The store's answer to the oldest unconfirmed write of key (null: on disk). */
  onWriteSettled(key: string, error: string | null): void {
    this.raw.onWriteSettled(key, error ?? '');
  }
  onRetrySave(): void {
    this.raw.onRetrySave();
  }

  /** Adds a book to the active template: the reason it is refused, or null when it was added. */
  onAddChequeBook(entry: NewChequeBook): string | null {
    return this.raw.onAddChequeBook(JSON.stringify(entry)) || null;
  }
  onSetChequeBookClosed(id: string, closed: boolean): void {
    this.raw.onSetChequeBookClosed(id, closed);
  }
  /** Every leaf of the book, first to last, with what became of it. */
  leafAudit(bookId: string): AuditedLeaf[] {
    return JSON.parse(this.raw.leafAudit(bookId)) as AuditedLeaf[];
  }
  /** The book's leaf audit as CSV text. */
  leafAuditCsv(bookId: string): string {
    return this.raw.leafAuditCsv(bookId);
  }

  /** Saves the included rows as saved records in one write: the batch's id, or why it was refused. */
  onSaveBatch(rows: BatchRowInput[]): { batchId: string } | { error: string } {
    return JSON.parse(this.raw.onSaveBatch(JSON.stringify(rows))) as { batchId: string } | { error: string };
  }
  /** "Remove batch": the reason the batch stays, or null when it was removed. */
  onRemoveBatch(batchId: string): string | null {
    return this.raw.onRemoveBatch(batchId) || null;
  }
  /** Starts (or starts again) the batch's run at its first row still waiting. */
  onStartBatchRun(batchId: string): void {
    this.raw.onStartBatchRun(batchId);
  }
  onBatchLeafPrinted(): void {
    this.raw.onBatchLeafPrinted();
  }
  /**
   * The run's rows from its next one on, each on the leaf it will get: the pages of a plain
   * browser's file.
   */
  batchLeavesAhead(): BatchLeavesAhead {
    return JSON.parse(this.raw.batchLeavesAhead()) as BatchLeavesAhead;
  }
  /**
   * Records a file's printed pages, in page order, while each is still the run's next row on that
   * leaf.
   */
  onBatchLeavesPrinted(leaves: readonly Pick<BatchLeaf, 'rowId'|'leafNumber'>[]): void {
    this.raw.onBatchLeavesPrinted(
        JSON.stringify(leaves.map(({rowId, leafNumber}) => ({rowId, leafNumber}))));
  }
  onBatchLeafFailed(errorText: string): void {
    this.raw.onBatchLeafFailed(errorText);
  }
  onBatchSpoilAndRetry(reason: string): void {
    this.raw.onBatchSpoilAndRetry(reason);
  }
  onStopBatchRun(): void {
    this.raw.onStopBatchRun();
  }
  onCloseBatchRun(): void {
    this.raw.onCloseBatchRun();
  }
  /** Reads a payment list's bytes for review, checked as the entry form checks; nothing is stored. */
  reviewPaymentList(bytes: Uint8Array, request: PaymentReviewRequest): PaymentReview {
    // embind copies a Uint8Array into the std::string byte for byte.
    const text = bytes as unknown as string;
    return JSON.parse(
      this.raw.reviewPaymentList(
        text,
        JSON.stringify(request.mapping),
        JSON.stringify(request.edits),
        JSON.stringify(request.leftOut),
      ),
    ) as PaymentReview;
  }
  /** Keeps the confirmed mapping for the next import: the reason it was not kept, or null. */
  onKeepImportMapping(mapping: ColumnMappingChoice, header: string[]): string | null {
    return this.raw.onKeepImportMapping(JSON.stringify(mapping), JSON.stringify(header)) || null;
  }

  /** Goes up at every change of the records: the register views ask again when it moves. */
  recordsVersion(): number {
    return this.raw.recordsVersion();
  }

  /** Filters, searches and sorts the register; registerRows then pages through the result. */
  queryRegister(query: RegisterQuery, today: string): RegisterSummary {
    return JSON.parse(this.raw.queryRegister(query.filter, query.search, query.sort, today)) as RegisterSummary;
  }

  /** Rows [offset, offset + count) of the last queryRegister, with their due state on `today`. */
  registerRows(offset: number, count: number, today: string): RegisterRow[] {
    return JSON.parse(this.raw.registerRows(offset, count, today)) as RegisterRow[];
  }

  /** Every record as CSV text, in list order. */
  registerCsv(): string {
    return this.raw.registerCsv();
  }

  /** One month of the calendar: the grid's cells and the month's figures. */
  calendarMonth(query: CalendarQuery): CalendarMonth {
    const { year, month, today, selected, filter, search } = query;
    return JSON.parse(this.raw.calendarMonth(year, month, today, selected, filter, search)) as CalendarMonth;
  }

  /** Every record dated `date`, whatever the calendar's filter and search. */
  recordsOnDate(date: string, today: string): DayRecords {
    return JSON.parse(this.raw.recordsOnDate(date, today)) as DayRecords;
  }
}
