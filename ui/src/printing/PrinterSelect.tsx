// The printer list and its refresh button, as the print dialog and the batch
// run show them; each dialog places them in its own layout.

import { RefreshCw } from 'lucide-preact';
import type { PrinterChoices } from './printer-choices';

interface PrinterSelectProps {
  setup: PrinterChoices;
  class?: string;
  testId: string;
}

export function PrinterSelect({ setup, class: className, testId }: PrinterSelectProps) {
  const { choices, printers } = setup;
  return (
    <select
      class={className}
      data-testid={testId}
      aria-label="Printer"
      value={choices.printer}
      onChange={(event) => setup.change({ printer: event.currentTarget.value })}
    >
      {/* A stored printer the list does not name stays chosen, and shown. */}
      {!printers.includes(choices.printer) && <option value={choices.printer}>{choices.printer}</option>}
      {printers.map((name) => (
        <option key={name} value={name}>
          {name}
        </option>
      ))}
    </select>
  );
}

export function RefreshPrintersButton({ setup }: { setup: PrinterChoices }) {
  return (
    <button
      type="button"
      class="button button-icon"
      title="Refresh printer list"
      aria-label="Refresh printer list"
      onClick={() => void setup.loadPrinters()}
    >
      <RefreshCw size={14} class={setup.loading ? 'spin' : ''} aria-hidden="true" />
    </button>
  );
}
