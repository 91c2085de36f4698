// The date boxes' pitch and the first box's corner.

import type { ChequeTemplate } from '../core/types';
import { placementNumber, withDateStart } from './working-copy';

interface DateBoxesTabProps {
  copy: ChequeTemplate;
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
}

interface DateSlider {
  label: string;
  testId: string;
  min: number;
  max: number;
  step: number;
  /** Shown, and where the slider stands, while the template lacks the value. */
  shownWhenMissing: number;
  read: (template: ChequeTemplate) => number | undefined;
  write: (template: ChequeTemplate, value: number) => ChequeTemplate;
}

const SLIDERS: readonly DateSlider[] = [
  {
    label: 'Date Box Pitch / Spacing',
    testId: 'date-pitch',
    min: 5,
    max: 10,
    step: 0.1,
    shownWhenMissing: 6.3,
    read: (template) => (typeof template.dateBoxPitch === 'number' ? template.dateBoxPitch : undefined),
    write: (template, dateBoxPitch) => ({ ...template, dateBoxPitch }),
  },
  {
    label: 'Start X (Left Edge)',
    testId: 'date-x',
    min: 90,
    max: 150,
    step: 0.5,
    shownWhenMissing: 116.2,
    read: (template) => placementNumber(template, 'date', 'x'),
    write: (template, x) => withDateStart(template, 'x', x),
  },
  {
    label: 'Start Y (Top Edge)',
    testId: 'date-y',
    min: 2,
    max: 25,
    step: 0.5,
    shownWhenMissing: 2.8,
    read: (template) => placementNumber(template, 'date', 'y'),
    write: (template, y) => withDateStart(template, 'y', y),
  },
];

export function DateBoxesTab({ copy, edit }: DateBoxesTabProps) {
  return (
    <section class="editor-section">
      {SLIDERS.map((slider) => {
        const value = slider.read(copy) ?? slider.shownWhenMissing;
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
              min={slider.min}
              max={slider.max}
              step={slider.step}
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
