// Plain values of the core as the views see them.

export type ChequeType = 'account_payee' | 'crossed' | 'not_crossed';
export type NumberingScale = 'western' | 'indian';

export interface ChequeData {
  id?: string;
  chequeNumber?: string;
  bankId: string;
  chequeType: ChequeType;
  date: string;
  payee: string;
  amount: number | null;
  amountInWords: string;
}

/** The register's counts on a day, as a store counts its rows. */
export interface RecordCounts {
  due: number;
  postdated: number;
  printed: number;
  saved: number;
  total: number;
  /** Printed cheques gone stale (also counted as printed). */
  stale: number;
  spoiled: number;
}

/** One register record as a store keeps it: a row of its own, in the order of `position`. */
export interface StoredRow {
  position: number;
  id: string;
  status: string;
  date: string;
  /** The record's JSON. */
  text: string;
}

/** One page of the register's rows, read after the window's first draw. */
export interface RecordRowsPage {
  /** "[[position, record], …]", the records' JSON as stored. */
  rows: string;
  /** Position of the last row read, or null when there were none left. */
  last: number | null;
  /** Positions of rows whose text is not JSON; they stay in the store untouched. */
  unreadable: number[];
}

/**
 * Text storage by key, and the register one row per record: the host's
 * durable store in the desktop program, localStorage and IndexedDB in a
 * browser, a Map in tests.
 */
export interface KeyValueStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  /** True when setItem only sends the write and its outcome is reported later. */
  readonly confirmsLater?: boolean;
  /** Listens for those outcomes: error is null once the text is on disk. */
  onWriteSettled?(listener: (key: string, error: string | null) => void): void;
  /** The register's rows read at open, or null when they follow in pages (readRecordRows). */
  recordRows(): string | null;
  /** While the rows follow: the register's counts on today, from the store. */
  recordCounts?(today: string): RecordCounts | null;
  /** The page of rows after a position (from the first when null). */
  readRecordRows?(after: number | null): Promise<RecordRowsPage>;
  /** One operation's change of the rows (JSON); confirmed like setItem, under the register's key. */
  writeRecordRows(change: string): void;
}

export interface FieldPlacement {
  x: number;
  y: number;
  fontSize: number;
  fontFamily: string;
  fontWeight: string;
  alignment: string;
  maxWidth?: number;
  [unknown: string]: unknown;
}

export type FieldName = 'date' | 'payee' | 'amountInWords' | 'amount' | 'crossing';

export interface ChequeTemplate {
  id: string;
  name: string;
  bankName?: string;
  width: number;
  height: number;
  dateBoxPitch?: number;
  skipPreprintedYear?: boolean;
  bgImage: string;
  isCustom?: boolean;
  fields: Record<FieldName, FieldPlacement>;
  [unknown: string]: unknown;
}

export interface CalibrationSettings {
  horizontalOffset: number;
  verticalOffset: number;
  numberingScale: string;
  skipPreprintedYear: boolean;
  fontSizeScale: number;
  addStarProtection: boolean;
  selectedPrinter?: string;
  feedOrientation: string;
  feedStyle: string;
  trayAlignment: string;
  dateBoxWidth: number | null;
  dateStartX: number | null;
  dateStartY: number | null;
  amountX: number | null;
  amountY: number | null;
  crossingX: number | null;
  crossingY: number | null;
  [unknown: string]: unknown;
}

export type RecordStatus = 'saved' | 'printed' | 'cleared' | 'cancelled' | 'spoiled';

export interface ChequeRecord {
  id: string;
  chequeNumber?: string;
  bankId: string;
  bankName: string;
  chequeType: ChequeType;
  date: string;
  payee: string;
  amount: number;
  amountInWords: string;
  status: RecordStatus;
  createdAt: string;
  printedAt?: string;
  /** Why the leaf was spoiled. */
  spoiledReason?: string;
  /** The id of the spoiled record this one reprints. */
  replaces?: string;
  /** The id of the record that reprinted this spoiled leaf. */
  replacedBy?: string;
}

/** The records browser's filter tabs. */
export type RecordFilter = 'all' | 'due' | 'postdated' | 'printed' | 'saved' | 'stale' | 'spoiled';
/** The records browser's sort choices: key and direction. */
export type RecordSort = 'date-desc' | 'date-asc' | 'amount-desc' | 'amount-asc' | 'payee-asc';

export interface RegisterQuery {
  filter: RecordFilter;
  search: string;
  sort: RecordSort;
}

/** The register's counts with one day as today. */
export interface RecordCounts {
  total: number;
  due: number;
  postdated: number;
  printed: number;
  saved: number;
  /** Printed cheques gone stale (also counted as printed). */
  stale: number;
  spoiled: number;
}

/** The counts over all records, and the shown list's size and total amount. */
export interface RegisterSummary {
  counts: RecordCounts;
  shownCount: number;
  totalAmount: number;
}

/** A label and the name of its colour (green, grey, blue, amber, red, indigo). */
export interface StatusBadge {
  label: string;
  colour: string;
}

/** One shown record of the records browser with its due state. */
export interface RegisterRow {
  record: ChequeRecord;
  due: StatusBadge;
  /** A reprinted leaf's links: "Replaces 000101", "Replaced by 000102". */
  links?: string;
}

/** The calendar's status filter. */
export type CalendarFilter = 'all' | 'saved' | 'printed' | 'cleared';

export interface CalendarQuery {
  year: number;
  /** 0 January … 11 December. */
  month: number;
  today: string;
  selected: string;
  filter: CalendarFilter;
  search: string;
}

/** How many of a day's cheques each marker counts; postdated is 0 when either other marker shows. */
export interface CalendarMarkers {
  due: number;
  printed: number;
  postdated: number;
  /** Printed cheques gone stale (also counted in printed). */
  stale: number;
}

export interface CalendarCell {
  /** YYYY-MM-DD */
  date: string;
  day: number;
  inShownMonth: boolean;
  isToday: boolean;
  isSelected: boolean;
  /** The day's cheques that pass the filter and the search. */
  count: number;
  total: number;
  /** "Rs. 12,500"; empty unless the total is above 0. */
  totalText: string;
  markers: CalendarMarkers;
}

/** The shown month's figures over all its records, whatever the filter and search. */
export interface MonthFigures {
  monthTotal: number;
  monthCount: number;
  printedTotal: number;
  printedCount: number;
  due: number;
  postdated: number;
  stale: number;
  spoiled: number;
}

export interface CalendarMonth {
  cells: CalendarCell[];
  figures: MonthFigures;
}

/** Every record of one date, in list order, with the side panel's pill. */
export interface DayRecords {
  records: { record: ChequeRecord; pill: StatusBadge }[];
  total: number;
}

/** The calibration's flags as the main window shows them (positions come from the cheque's layout). */
export interface PreviewFlags {
  fontSizeScale: number;
  addStarProtection: boolean;
  skipPreprintedYear: boolean;
}

/** Everything the views draw from, except the register's list. */
export interface AppSnapshot {
  templates: ChequeTemplate[];
  activeTemplateId: string;
  activeTemplate: ChequeTemplate;
  calibration: CalibrationSettings;
  currentCheque: ChequeData;
  savedPayees: string[];
  isManualWords: boolean;
  templateEditorOpen: boolean;
  printDialogOpen: boolean;
  registerOpen: boolean;
  calendarOpen: boolean;
  toastMessage: string | null;
  templatePendingDelete: ChequeTemplate | null;
  cannotDeleteMessage: string | null;
  /** The form differs from the cheque last loaded, saved, printed or started. */
  hasUnsavedChanges: boolean;
  /** A load or new cheque waiting for the user's word, since it would drop unsaved changes. */
  formReplacement: FormReplacement | null;
  /** While a change is kept in memory only: why, for the lasting notice. */
  unsavedNotice: string | null;
  today: string;
  /** Printed cheques gone stale, and the due alert's line on them (null when none). */
  staleCount: number;
  staleNotice: string | null;
  dueCount: number;
  totalSavedCount: number;
  canPrint: boolean;
  /** The form's cheque can be saved to the register. */
  canSave: boolean;
  /** More than one template is left, so one may be deleted. */
  canDeleteTemplate: boolean;
  /** While the register's rows are still being read after the first draw. */
  recordsLoading: boolean;
  preview: PreviewFlags;
  /** The active template's cheque books. */
  chequeBooks: ChequeBooks;
  /** Why the form's cheque number may not be printed or saved (its leaf was used); null when it may. */
  usedLeafNotice: string | null;
  /** The batch being printed leaf by leaf; null when none is. */
  batchRun: BatchRun | null;
  /** The saved batches with a row still waiting to print, newest first. */
  batches: BatchSummary[];
}

/** A row of a batch under review: a checked cheque, and whether the user left it out. */
export type BatchRowInput = ChequeData & { leftOut?: boolean };

/** Where a batch's print run stands. */
export type BatchRunStep = 'ready' | 'failed' | 'stopped' | 'finished';

/** A batch's print run, worked out from the register whenever it moves. */
export interface BatchRun {
  batchId: string;
  /** The batch's template: its open cheque book numbers the leaves. */
  templateId: string;
  step: BatchRunStep;
  total: number;
  printedCount: number;
  /** The row next in line (its record id, its index in the saved list, its place from 1); null when finished. */
  rowId: string | null;
  rowIndex: number | null;
  rowNumber: number | null;
  /** The leaf the row prints on; null without a cheque book. */
  leafNumber: string | null;
  /** "Insert leaf 7 of 30" while the run waits for a leaf (ready or failed). */
  prompt: string | null;
  /** The row's cheque as it prints, its number the leaf's. */
  cheque: ChequeData | null;
  /** The error of a failed print, or why the run stopped or finished. */
  message: string | null;
}

/** A page of the one file a plain browser prints a batch from. */
export interface BatchLeaf {
  rowId: string;
  /** How messages name the row: "Row 7 (to Perera & Sons)". */
  rowName: string;
  /** The leaf the row prints on; null without a cheque book. */
  leafNumber: string|null;
  cheque: ChequeData;
}

/**
 * The run's rows from its next one on, on the leaves they will get, and why the list ends early.
 */
export interface BatchLeavesAhead {
  leaves: BatchLeaf[];
  /** What one file of these leaves holds: "30 cheques (rows 1 to 30 on leaves 000101 to 000130)". */
  contents: string;
  /**
   * The refusal of the row that has no leaf, where the list stops; null when it runs to the end.
   */
  stopMessage: string|null;
}

/** Several cheques in one file, a page each; pageNotices holds each page's unprintableNotice. */
export type ChequesRenderResult =|{
  ok: true;
  document: PrintDocument;
  pageNotices: (string|null)[]
}
|{
  ok: false;
  error: string
};

/** A saved batch with a row still waiting to print. */
export interface BatchSummary {
  batchId: string;
  templateId: string;
  createdAt: string;
  total: number;
  printedCount: number;
  waiting: number;
  /** No record of it used its leaf, so "Remove batch" may take it out. */
  removable: boolean;
}

/** The parts of a cheque a payment list's columns can give. */
export type BatchField = 'payee' | 'amount' | 'date' | 'crossing' | 'chequeNumber';
/** For each part the column (0-based) that holds it, or null. */
export type ColumnMappingChoice = Record<BatchField, number | null>;

/** One row of a payment list, checked as the entry form checks a cheque. */
export interface PaymentRow {
  /** The line of the file the row starts on. */
  line: number;
  /** The row's cells as read (or as edited). */
  fields: string[];
  /** The cheque when the row is accepted, with its amount in words; null when refused. */
  cheque: ChequeData | null;
  /** The parts the row left empty and that took the form's default. */
  defaulted: BatchField[];
  /** Why the row is refused, each naming its line; empty when accepted. */
  refusals: string[];
}

/** A payment list read for review; nothing of it is stored. */
export type PaymentReview =
  | { error: string }
  | {
      header: string[];
      mapping: ColumnMappingChoice;
      /** Why the rows cannot be read with this mapping (then no rows). */
      mappingProblem: string | null;
      /** The mapping kept from the last import could not be read. */
      keptMappingProblem: string | null;
      rows: PaymentRow[];
      /** How many accepted rows are not left out, and their total ("25,000.00"). */
      included: number;
      total: string;
      /** The line under the review: "3 cheques · Rs. 27,000.50 · 1 refused". */
      summary: string;
    };

/** What the review dialog asks the core to read the list with. */
export interface PaymentReviewRequest {
  /** The chosen mapping; null for the one kept from the last import, else the guess. */
  mapping: ColumnMappingChoice | null;
  /** Rows edited by the user, by the line they start on. */
  edits: { line: number; fields: string[] }[];
  /** The lines of the rows left out. */
  leftOut: number[];
}

/** A cheque book of the active template, its leaves counted against the register. */
export interface ChequeBookSummary {
  id: string;
  accountName: string | null;
  accountNumber: string | null;
  /** Leaf numbers as printed on the leaves, leading zeros kept. */
  firstLeaf: string;
  lastLeaf: string;
  startedOn: string;
  closed: boolean;
  /** The book the entry form takes its numbers from. */
  open: boolean;
  leaves: number;
  used: number;
  left: number;
  runningOut: boolean;
}

export interface ChequeBooks {
  books: ChequeBookSummary[];
  openBook: ChequeBookSummary | null;
  /** The toolbar's reminder while the open book runs out; null otherwise. */
  reminder: string | null;
  /** Why the stored books could not be read; null when they were. */
  problem: string | null;
}

/** What the user enters for a new book of the active template. */
export interface NewChequeBook {
  accountName: string;
  accountNumber: string;
  firstLeaf: string;
  lastLeaf: string;
  /** YYYY-MM-DD */
  startedOn: string;
}

export type LeafOutcome = 'printed' | 'cleared' | 'spoiled' | 'cancelled' | 'unused' | 'missing';

/** One leaf of a book and what became of it; the record fields are empty for an unused or missing leaf. */
export interface AuditedLeaf {
  number: string;
  outcome: LeafOutcome;
  recordId: string;
  payee: string;
  date: string;
}

export interface FormReplacement {
  kind: 'loadRecord' | 'printRecord' | 'newCheque';
  /** The payee of the record to load; empty for a new cheque. */
  payee: string;
  /** The record's date, or the new cheque's. */
  date: string;
}

export type AppView = 'templateEditor' | 'printDialog' | 'register' | 'calendar';

/** A generated print file: always an A4 page. */
export interface PrintDocument {
  bytes: Uint8Array;
  widthMm: number;
  heightMm: number;
  /** Characters the printer's standard fonts cannot show (printed as "?"). */
  unprintableCharacters: string[];
  /** The same characters by the field they stand in. */
  unprintableTexts: UnprintableText[];
  /** Why this file must not be printed (it holds characters no print font can draw); null when it may. */
  unprintableNotice: string | null;
}

/** The user's texts that reach the paper. */
export type PrintedField = 'payee' | 'amountInWords' | 'templateName';

/** A printed field holding characters the print cannot draw, each once. */
export interface UnprintableText {
  field: PrintedField;
  characters: string[];
}

/** A stretch of a field's text that the print draws as given, or cannot draw. */
export interface TextRun {
  text: string;
  printable: boolean;
}

/** The cheque's size as it travels through the printer. */
export interface PageGeometry {
  widthMm: number;
  heightMm: number;
}

export type RenderResult = { ok: true; document: PrintDocument } | { ok: false; error: string };
