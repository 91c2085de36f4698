// The date boxes' pitch and the first box's corner.

import type { TemplateEditorControls } from '../core/core';
import type { ChequeTemplate } from '../core/types';
import { withDateStart } from './working-copy';

interface DateBoxesTabProps {
  controls: TemplateEditorControls;
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
}

type DateControl = 'dateBoxPitch' | 'dateX' | 'dateY';

interface DateSlider {
  label: string;
  testId: string;
  control: DateControl;
  write: (template: ChequeTemplate, value: number) => ChequeTemplate;
}

const SLIDERS: readonly DateSlider[] = [
  {
    label: 'Date Box Pitch / Spacing',
    testId: 'date-pitch',
    control: 'dateBoxPitch',
    write: (template, dateBoxPitch) => ({ ...template, dateBoxPitch }),
  },
  {
    label: 'Start X (Left Edge)',
    testId: 'date-x',
    control: 'dateX',
    write: (template, x) => withDateStart(template, 'x', x),
  },
  {
    label: 'Start Y (Top Edge)',
    testId: 'date-y',
    control: 'dateY',
    write: (template, y) => withDateStart(template, 'y', y),
  },
];

export function DateBoxesTab({ controls, edit }: DateBoxesTabProps) {
  return (
    <section class="editor-section">
      {SLIDERS.map((slider) => {
        // Where the slider stands: the copy's value, or the editor's own while the copy lacks it.
        const { value, min, max, step } = controls[slider.control];
        return (
          <label key={slider.testId} class="editor-field">
            <span class="slider-line">
              <span class="editor-label">{slider.label}</span>
              <span class="slider-value" data-testid={`${slider.testId}-value`}>
                {value.toFixed(1)} mm
              </span>
            </span>
            <input
              type="range"
              class="editor-slider"
              aria-label={slider.label}
              data-testid={`${slider.testId}-slider`}
              min={min}
              max={max}
              step={step}
              value={value}
              onInput={(event) => {
                const next = Number(event.currentTarget.value);
                edit((working) => slider.write(working, next));
              }}
            />
          </label>
        );
      })}
    </section>
  );
}
