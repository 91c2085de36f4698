import { useEffect, useState } from 'preact/hooks';
import type { PrintedText } from '../core/core';
import { useCore } from '../core/context';
import { ensurePrintFonts } from '../core/print-fonts';

/**
 * Loads the print fonts the texts need into the core, and draws the caller
 * again once they are in: until then the core measures those runs roughly,
 * so the drawing never waits, and the redraw puts the words' line breaks and
 * the centring where the paper has them.
 */
export function usePrintFonts(texts: readonly PrintedText[]): void {
  const core = useCore();
  const [, setArrivals] = useState(0);
  // While a font is missing, every change of the texts asks again (a load
  // under way is shared), so a failed fetch is retried at the next keystroke.
  const asking = core.printFontsNeeded(texts).length > 0 ? JSON.stringify(texts) : null;
  useEffect(() => {
    if (asking === null) return;
    let shown = true;
    ensurePrintFonts(core, texts).then(
      () => shown && setArrivals((count) => count + 1),
      (error: unknown) => console.error(error instanceof Error ? error.message : error),
    );
    return () => {
      shown = false;
    };
    // `asking` stands for the texts.
  }, [core, asking]);
}
