// The cheque as the PDF lays it out, as the core hands it to the previews.
// Every position is in millimetres of the cheque frame (from the leaf's
// top-left corner, y downward), every fallback already resolved.

/** Whether the calibration's print shift moves the fields (the print dialog) or not (the main window). */
export type PrintShift = 'shifted' | 'unshifted';

/** The standard PDF font a text prints in. */
export type PrintFont = 'Helvetica' | 'Helvetica-Bold' | 'Courier-Bold';

/** One printed line: where its baseline starts (before any turn) and how far it advances. */
export interface LaidText {
  text: string;
  xMm: number;
  baselineMm: number;
  widthMm: number;
  angleDeg: number;
}

/** A printed field: its anchor (also when empty), its font and its lines. */
export interface LaidField {
  xMm: number;
  yMm: number;
  font: PrintFont;
  fontSizePt: number;
  fontSizeMm: number;
  lines: LaidText[];
}

export interface LaidStroke {
  x1Mm: number;
  y1Mm: number;
  x2Mm: number;
  y2Mm: number;
}

export interface LaidCrossing {
  xMm: number;
  yMm: number;
  lineWidthMm: number;
  strokes: LaidStroke[];
  /** "A/C PAYEE ONLY" for an account-payee cheque; no lines otherwise. */
  words: LaidField;
}

/** The date boxes: first box's left edge and top, pitch, the eight box texts; lines are the printed digits. */
export interface LaidDate extends LaidField {
  pitchMm: number;
  /** The size the preview draws each box. */
  boxWidthMm: number;
  boxHeightMm: number;
  boxes: string[];
  /** Per box, the digit a real leaf has pre-printed where the skip-year rule leaves it blank; empty elsewhere. */
  preprintedYear: string[];
  lines: (LaidText & { box: number })[];
}

/** A part of the plain form the preview draws; a size the style sheet gives is 0. */
export interface FormPart {
  xMm: number;
  yMm: number;
  widthMm: number;
  heightMm: number;
}

/** The plain form drawn for a template without a scanned background, placed against the fields. */
export interface PreviewForm {
  payLabel: FormPart;
  payeeLine: FormPart;
  rupeesLabel: FormPart;
  wordsLines: FormPart;
  currencyLabel: FormPart;
  amountBox: FormPart;
}

export interface ChequeLayout {
  widthMm: number;
  heightMm: number;
  fontSizeScale: number;
  skipPreprintedYear: boolean;
  /** Null for a cheque that is not crossed. */
  crossing: LaidCrossing | null;
  date: LaidDate;
  payee: LaidField;
  amountInWords: LaidField & { maxWidthMm: number; lineStepMm: number };
  amount: LaidField;
  form: PreviewForm;
}
