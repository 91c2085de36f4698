// The crossing at the cheque's top-left corner: two parallel strokes, and for an
// account-payee cheque the words between them.

import type { ChequeType } from '../core/types';

// A type alias rather than an interface, so it passes as an inline style unchanged.
/** A rectangle on the cheque as CSS lengths of its containing box. */
export type PlacedBox = {
  left: string;
  top: string;
  width: string;
  height: string;
};

export interface CrossingMarkProps {
  chequeType: ChequeType;
  box: PlacedBox;
}

/** Draws the crossing into its box; nothing for a cheque that is not crossed. */
export function CrossingMark({ chequeType, box }: CrossingMarkProps) {
  if (chequeType === 'not_crossed') return null;
  // The 100 × 70 drawing is stretched to the box on each axis on its own, so the
  // strokes land where the printed ones do whatever the leaf's proportions.
  return (
    <svg
      class="crossing-mark"
      data-testid="crossing-mark"
      data-cheque-type={chequeType}
      style={box}
      viewBox="0 0 100 70"
      preserveAspectRatio="none"
      overflow="visible"
      aria-hidden="true"
    >
      <line x1="0" y1="38" x2="51" y2="0" stroke="black" stroke-width="1.4" stroke-linecap="butt" />
      <line x1="0" y1="53" x2="72" y2="0" stroke="black" stroke-width="1.4" stroke-linecap="butt" />
      {chequeType === 'account_payee' && (
        <text
          x="26"
          y="26.5"
          fill="black"
          font-family="Arial, sans-serif"
          font-weight="bold"
          font-size="6.5"
          letter-spacing="0.4"
          text-anchor="middle"
          dominant-baseline="central"
          transform="rotate(-37.6 26 26.5)"
        >
          A/C PAYEE ONLY
        </text>
      )}
    </svg>
  );
}
