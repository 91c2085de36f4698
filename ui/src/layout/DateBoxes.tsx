// The eight date boxes, D D M M Y Y Y Y, over the leaf's printed boxes or as
// drawn boxes of the plain form, and the digits where the page prints them.

import type { ChequeLayout } from '../core/layout-types';
import { mmPercent } from './positions';
import { printedFont, printedLineStyle } from './print-faces';

const BOX_LETTERS = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'] as const;

export interface DateBoxesProps {
  layout: ChequeLayout;
  /** With a scanned leaf the boxes are already printed on it. */
  drawForm: boolean;
}

/** The date boxes in the middle layer, and each printed digit at its place on the page. */
export function DateBoxes({ layout, drawForm }: DateBoxesProps) {
  const { date, widthMm, heightMm } = layout;
  return (
    <>
      {BOX_LETTERS.map((letter, index) => {
        // A scanned leaf shows its own pre-printed digits.
        const preprinted = drawForm ? date.preprintedYear[index] || undefined : undefined;
        return (
          <div
            key={index}
            class={drawForm ? 'cheque-date-box cheque-date-box--framed' : 'cheque-date-box'}
            data-testid="preview-date-box"
            style={{
              left: mmPercent(date.xMm + index * date.pitchMm, widthMm),
              top: mmPercent(date.yMm, heightMm),
              width: mmPercent(date.boxWidthMm, widthMm),
              height: mmPercent(date.boxHeightMm, heightMm),
            }}
          >
            {drawForm && (
              <span class="cheque-date-box__letter" data-testid="preview-date-letter">
                {letter}
              </span>
            )}
            {preprinted !== undefined && (
              <span
                class="cheque-date-box__digit cheque-date-box__digit--preprinted"
                data-testid="preview-date-preprinted"
                style={{ fontSize: printedFont(date, layout).fontSize }}
              >
                {preprinted}
              </span>
            )}
          </div>
        );
      })}
      {date.lines.map((digit) => (
        <span
          key={digit.box}
          class="cheque-data cheque-data--date"
          data-testid="preview-date-digit"
          data-box={digit.box}
          style={printedLineStyle(date, digit, layout)}
        >
          {digit.text}
        </span>
      ))}
    </>
  );
}
