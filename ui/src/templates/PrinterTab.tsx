// The print shift and the star protection. They belong to the calibration,
// not the template, so they are written at once and outlast "Cancel".

import type { TemplateEditorControls } from '../core/core';
import type { CalibrationSettings } from '../core/types';

interface PrinterTabProps {
  calibration: CalibrationSettings;
  controls: TemplateEditorControls;
  onChangeCalibration: (calibration: CalibrationSettings) => void;
}

type ShiftKey = 'horizontalOffset' | 'verticalOffset';

const SHIFTS: readonly { key: ShiftKey; control: 'horizontalShift' | 'verticalShift'; label: string; testId: string }[] = [
  { key: 'horizontalOffset', control: 'horizontalShift', label: 'Horizontal Print Shift', testId: 'horizontal-shift' },
  { key: 'verticalOffset', control: 'verticalShift', label: 'Vertical Print Shift', testId: 'vertical-shift' },
];

/** "+1.5 mm", "+0 mm", "-2 mm". */
function shiftText(value: number): string {
  return `${value >= 0 ? '+' : ''}${value} mm`;
}

export function PrinterTab({ calibration, controls, onChangeCalibration }: PrinterTabProps) {
  return (
    <section class="editor-section">
      {SHIFTS.map(({ key, control, label, testId }) => {
        const { value, min, max, step } = controls[control];
        return (
          <label key={key} class="editor-field">
            <span class="slider-line">
              <span class="editor-label">{label}</span>
              <span class="slider-value" data-testid={`${testId}-value`}>
                {shiftText(value)}
              </span>
            </span>
            <input
              type="range"
              class="editor-slider"
              aria-label={label}
              data-testid={`${testId}-slider`}
              min={min}
              max={max}
              step={step}
              value={value}
              onInput={(event) => onChangeCalibration({ ...calibration, [key]: Number(event.currentTarget.value) })}
            />
          </label>
        );
      })}
      <label class="editor-check">
        <input
          type="checkbox"
          checked={controls.addStarProtection}
          onChange={(event) => onChangeCalibration({ ...calibration, addStarProtection: event.currentTarget.checked })}
        />
        Security Stars Protection (** Name **)
      </label>
    </section>
  );
}
