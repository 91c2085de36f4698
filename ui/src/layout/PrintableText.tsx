import { useCore } from '../core/context';
import type { PrintedField } from '../core/types';
import './printable-text.css';

/**
 * A data text of the preview with the characters the print cannot draw
 * marked, so the screen never shows a name the paper would print as "?".
 */
export function PrintableText({ field, text }: { field: PrintedField; text: string }) {
  const core = useCore();
  if (text === '') return null;
  const runs = core.printableRuns(field, text);
  if (runs.every((run) => run.printable)) return <>{text}</>;
  // One inline box, so a flex container lays the text out as one line.
  return (
    <span>
      {runs.map((run, index) =>
        run.printable ? (
          run.text
        ) : (
          <mark key={index} class="unprintable" data-testid="unprintable" title="The print cannot draw this">
            {run.text}
          </mark>
        ),
      )}
    </span>
  );
}
