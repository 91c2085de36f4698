// The eight date boxes, D D M M Y Y Y Y, over the leaf's printed boxes or as
// drawn boxes of the plain form.

import type { ChequeTemplate } from '../core/types';
import { mmPercent, u, type ResolvedPositions } from './positions';

const BOX_LETTERS = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'] as const;
/** What a real leaf has pre-printed in the two year boxes the skip-year rule leaves blank. */
const PREPRINTED_YEAR: Readonly<Record<number, string>> = { 4: '2', 5: '0' };
const BOX_GAP_MM = 0.4;
const BOX_HEIGHT_MM = 7.5;

export interface DateBoxesProps {
  template: ChequeTemplate;
  positions: ResolvedPositions;
  /** The eight characters from the core's dateDigitBoxes. */
  boxes: readonly string[];
  skipPreprintedYear: boolean;
  /** With a scanned leaf the boxes are already printed on it. */
  drawForm: boolean;
  fontSizeScale: number;
}

/** The date boxes in the middle layer; every digit is centred in its box. */
export function DateBoxes({ template, positions, boxes, skipPreprintedYear, drawForm, fontSizeScale }: DateBoxesProps) {
  const { dateXMm, dateYMm, datePitchMm } = positions;
  // A pitch under the gap would give a negative width, which CSS drops for "auto".
  const boxWidthMm = Math.max(0, datePitchMm - BOX_GAP_MM);
  const digitSize = u(2.8 * fontSizeScale);
  return (
    <>
      {BOX_LETTERS.map((letter, index) => {
        const character = boxes[index] ?? '';
        // The core marks a skipped year box with a space, an absent digit with empty text.
        const skipped = skipPreprintedYear && character === ' ' && index in PREPRINTED_YEAR;
        const preprinted = skipped && drawForm ? PREPRINTED_YEAR[index] : undefined;
        const digit = character.trim();
        return (
          <div
            key={index}
            class={drawForm ? 'cheque-date-box cheque-date-box--framed' : 'cheque-date-box'}
            data-testid="preview-date-box"
            style={{
              left: mmPercent(dateXMm + index * datePitchMm, template.width),
              top: mmPercent(dateYMm, template.height),
              width: mmPercent(boxWidthMm, template.width),
              height: mmPercent(BOX_HEIGHT_MM, template.height),
            }}
          >
            {drawForm && (
              <span class="cheque-date-box__letter" data-testid="preview-date-letter">
                {letter}
              </span>
            )}
            {preprinted !== undefined ? (
              <span
                class="cheque-date-box__digit cheque-date-box__digit--preprinted"
                data-testid="preview-date-preprinted"
                style={{ fontSize: digitSize }}
              >
                {preprinted}
              </span>
            ) : (
              digit !== '' && (
                <span class="cheque-date-box__digit" data-testid="preview-date-digit" style={{ fontSize: digitSize }}>
                  {digit}
                </span>
              )
            )}
          </div>
        );
      })}
    </>
  );
}
