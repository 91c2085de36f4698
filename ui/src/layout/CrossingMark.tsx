// The crossing at the cheque's top-left corner: the two printed strokes, and
// for an account-payee cheque the words between them, drawn in millimetres of
// the cheque exactly as the page has them.

import type { ChequeLayout } from '../core/layout-types';
import type { ChequeType } from '../core/types';
import { SCREEN_FACES } from './print-faces';

export interface CrossingMarkProps {
  chequeType: ChequeType;
  layout: ChequeLayout;
}

/** Draws the crossing over the whole cheque; nothing for a cheque that is not crossed. */
export function CrossingMark({ chequeType, layout }: CrossingMarkProps) {
  const { crossing } = layout;
  if (crossing === null) return null;
  const words = crossing.words;
  const face = SCREEN_FACES[words.font];
  return (
    <svg
      class="crossing-mark"
      data-testid="crossing-mark"
      data-cheque-type={chequeType}
      viewBox={`0 0 ${layout.widthMm} ${layout.heightMm}`}
      preserveAspectRatio="none"
      aria-hidden="true"
    >
      {crossing.strokes.map((stroke, index) => (
        <line
          key={index}
          x1={stroke.x1Mm}
          y1={stroke.y1Mm}
          x2={stroke.x2Mm}
          y2={stroke.y2Mm}
          stroke="black"
          stroke-width={crossing.lineWidthMm}
          stroke-linecap="butt"
        />
      ))}
      {words.lines.map((line, index) => (
        // The page turns the text about the start of its baseline.
        <text
          key={index}
          class="crossing-mark__words"
          x={line.xMm}
          y={line.baselineMm}
          fill="black"
          font-family={face.family}
          font-weight={face.weight}
          font-size={words.fontSizeMm}
          transform={`rotate(${-line.angleDeg} ${line.xMm} ${line.baselineMm})`}
        >
          {line.text}
        </text>
      ))}
    </svg>
  );
}
