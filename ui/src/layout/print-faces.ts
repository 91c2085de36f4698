// The screen's faces for the print's fonts. The PDF names the standard
// Helvetica, Helvetica-Bold and Courier-Bold; Liberation Sans and Liberation
// Mono have the same advance widths, and the interface ships them (see
// fonts.css), so a text is as wide on screen as on paper and overflows where
// the paper's does. What Helvetica lacks the PDF draws with embedded Liberation
// Sans, Noto Sans Sinhala or Noto Sans Tamil, in that order; the screen's stack
// falls back through the same shipped files in the same order.

import type { ChequeLayout, LaidField, LaidText, PrintFont } from '../core/layout-types';
import { mmPercent, u } from './positions';

export interface ScreenFace {
  family: string;
  weight: number;
  /** The file's ascender and descender (hhea, in font sizes): where the view puts a line's baseline. */
  ascent: number;
  descent: number;
}

const SANS_ASCENT = 1854 / 2048;
const SANS_DESCENT = 434 / 2048;

/** The printed texts' stack; the first face's metrics place the line (fallback faces never move it). */
export const PRINT_TEXT_FAMILY = "'Ledrimo Print Sans', 'Ledrimo Print Sinhala', 'Ledrimo Print Tamil'";

export const SCREEN_FACES: Readonly<Record<PrintFont, ScreenFace>> = {
  Helvetica: { family: PRINT_TEXT_FAMILY, weight: 400, ascent: SANS_ASCENT, descent: SANS_DESCENT },
  'Helvetica-Bold': { family: PRINT_TEXT_FAMILY, weight: 700, ascent: SANS_ASCENT, descent: SANS_DESCENT },
  'Courier-Bold': { family: "'Ledrimo Print Mono'", weight: 700, ascent: 1705 / 2048, descent: 615 / 2048 },
};

/** The face, size and line box of a field's text, the line box exactly as tall as the face's glyph box. */
export function printedFont(field: LaidField, layout: ChequeLayout) {
  const face = SCREEN_FACES[field.font];
  return {
    fontFamily: face.family,
    fontWeight: face.weight,
    fontSize: u((field.fontSizeMm / layout.widthMm) * 100),
    lineHeight: face.ascent + face.descent,
  };
}

/**
 * Places one printed line where the page has it: the element's left edge at
 * the baseline's start and its top one ascent above the baseline, since a
 * line box as tall as the glyph box puts the baseline one ascent below its top.
 */
export function printedLineStyle(field: LaidField, line: LaidText, layout: ChequeLayout) {
  const face = SCREEN_FACES[field.font];
  return {
    ...printedFont(field, layout),
    left: mmPercent(line.xMm, layout.widthMm),
    top: mmPercent(line.baselineMm - face.ascent * field.fontSizeMm, layout.heightMm),
  };
}
