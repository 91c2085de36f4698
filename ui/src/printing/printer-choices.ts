// The printer, feed and tray alignment a dialog prints with, shared by the
// print dialog and the batch run. They live in the calibration; the dialog
// holds a copy so that a choice shows before the window has redrawn.

import { useEffect, useRef, useState } from 'preact/hooks';
import { getSystemPrinters, nativeBridge } from '../bridge/native';
import { useCore } from '../core/context';
import type { PrintChoices } from '../core/core';
import type { CalibrationSettings } from '../core/types';

export interface PrinterChoices {
  /** The choices as last drawn. */
  choices: PrintChoices;
  /** The printers the list offers. */
  printers: string[];
  /** True while the system is asked for its printers. */
  loading: boolean;
  /** The choices of this moment, with any change not yet drawn: for work that ends after a redraw. */
  current: () => PrintChoices;
  /** Changes some choices and writes them to the calibration. */
  change: (changes: Partial<PrintChoices>) => void;
  /** Asks the system for its printers again. */
  loadPrinters: () => Promise<void>;
}

/**
 * Opening starts from the calibration's choices (another dialog may have
 * changed them meanwhile) and loads the printer list.
 */
export function usePrinterChoices(
  isOpen: boolean,
  calibration: CalibrationSettings,
  onChangeCalibration: (calibration: CalibrationSettings) => void,
): PrinterChoices {
  const core = useCore();
  const [choices, setChoices] = useState<PrintChoices>(() => core.initialPrintChoices(calibration));
  const [printers, setPrinters] = useState<string[]>([]);
  const [loading, setLoading] = useState(false);

  // Taken before the first frame is drawn, so stale choices never flash up.
  let drawn = choices;
  const [shownOpen, setShownOpen] = useState(false);
  if (isOpen !== shownOpen) {
    setShownOpen(isOpen);
    if (isOpen) {
      drawn = core.initialPrintChoices(calibration);
      setChoices(drawn);
    }
  }

  // A printer list may arrive after a redraw, or after the dialog closed.
  const latest = useRef({ calibration, onChangeCalibration, choices: drawn });
  latest.current = { calibration, onChangeCalibration, choices: drawn };

  const keep = (next: PrintChoices) => {
    latest.current.choices = next;
    setChoices(next);
  };

  const write = (next: PrintChoices) => {
    keep(next);
    const { calibration: now, onChangeCalibration: onChange } = latest.current;
    onChange(core.calibrationWithPrintChoices(now, next));
  };

  const loadPrinters = async () => {
    setLoading(true);
    let systemPrinters: unknown = null;
    if (nativeBridge()) {
      try {
        systemPrinters = await getSystemPrinters();
      } catch (error) {
        console.error('Could not load native printers:', error);
      }
    }
    const current = latest.current.choices;
    const list = core.printerListAfterLoading(systemPrinters, current.printer);
    setPrinters(list.printers);
    // Only a printer the system named is worth remembering; a fixed list's
    // first entry stays a suggestion.
    if (list.fromSystem) write({ ...current, printer: list.selected });
    else if (list.selected !== current.printer) keep({ ...current, printer: list.selected });
    setLoading(false);
  };

  useEffect(() => {
    if (isOpen) void loadPrinters();
    // Only opening reloads the list.
  }, [isOpen]);

  return {
    choices: drawn,
    printers,
    loading,
    current: () => latest.current.choices,
    change: (changes) => write({ ...latest.current.choices, ...changes }),
    loadPrinters,
  };
}
