// The first tab: background image, names and the leaf's size.

import { useCore } from '../core/context';
import type { TemplateEditorControls } from '../core/core';
import type { ChequeTemplate } from '../core/types';
import { TemplateThumbnail } from './TemplateThumbnail';

interface DimensionsTabProps {
  copy: ChequeTemplate;
  controls: TemplateEditorControls;
  edit: (change: (copy: ChequeTemplate) => ChequeTemplate) => void;
}

function bankRowLabel(templateName: string, fileName: string): string {
  return fileName ? `${templateName} (${fileName})` : templateName;
}

export function DimensionsTab({ copy, controls, edit }: DimensionsTabProps) {
  const core = useCore();
  const banks = core.bankTemplates();
  const bgImage = typeof copy.bgImage === 'string' ? copy.bgImage : '';
  const scanned = bgImage !== '';
  return (
    <>
      <section class="editor-section">
        <div class="editor-section-head">
          <h3 class="editor-section-title">Cheque Background Image</h3>
          <span class={scanned ? 'chip chip-green' : 'chip'} data-testid="background-badge">
            {scanned ? 'Scanned Cheque Active' : 'Simulated CTS Paper'}
          </span>
        </div>
        <label class="editor-field">
          <span class="editor-label">Select Cheque Template Image (from bank templates folder)</span>
          <select
            class="text-field"
            data-testid="background-select"
            value={bgImage}
            onChange={(event) => {
              const chosen = event.currentTarget.value;
              edit((working) => core.templateWithBackground(working, chosen));
            }}
          >
            <option value="">None (Simulated CTS Paper Leaf)</option>
            {banks
              .filter((bank) => bank.bgImageUrl !== '')
              .map((bank) => (
                <option key={bank.id} value={bank.bgImageUrl}>
                  {bankRowLabel(bank.templateName, bank.fileName)}
                </option>
              ))}
          </select>
        </label>
        {scanned && <TemplateThumbnail key={bgImage} src={bgImage} alt={copy.name} testId="background-thumbnail" />}
      </section>

      <section class="editor-section">
        <h3 class="editor-section-title">Template Profile</h3>
        <label class="editor-field">
          <span class="editor-label">Template Display Name</span>
          <input
            class="text-field"
            type="text"
            value={copy.name}
            onInput={(event) => {
              const name = event.currentTarget.value;
              edit((working) => ({ ...working, name }));
            }}
          />
        </label>
        <label class="editor-field">
          <span class="editor-label">Bank Name (Watermark/Header)</span>
          <input
            class="text-field"
            type="text"
            value={copy.bankName ?? ''}
            onInput={(event) => {
              const bankName = event.currentTarget.value;
              edit((working) => ({ ...working, bankName }));
            }}
          />
        </label>
      </section>

      <section class="editor-section">
        <h3 class="editor-section-title">Physical Cheque Dimensions</h3>
        <SizeSlider
          label="Width (Horizontal Dimension)"
          value={copy.width}
          range={controls.width}
          hint={`Sri Lanka CTS: ${controls.standardWidthMm} mm`}
          testId="width"
          onInput={(width) => edit((working) => ({ ...working, width }))}
        />
        <SizeSlider
          label="Height (Vertical Dimension)"
          value={copy.height}
          range={controls.height}
          hint={`Sri Lanka CTS: ${controls.standardHeightMm} mm`}
          testId="height"
          onInput={(height) => edit((working) => ({ ...working, height }))}
        />
      </section>
    </>
  );
}

interface SizeSliderProps {
  label: string;
  value: number;
  range: TemplateEditorControls['width'];
  hint: string;
  testId: string;
  onInput: (value: number) => void;
}

function SizeSlider({ label, value, range, hint, testId, onInput }: SizeSliderProps) {
  return (
    <label class="editor-field">
      <span class="slider-line">
        <span class="editor-label">{label}</span>
        <span class="slider-value" data-testid={`${testId}-value`}>
          {value} mm
        </span>
      </span>
      <input
        type="range"
        class="editor-slider"
        aria-label={label}
        data-testid={`${testId}-slider`}
        min={range.min}
        max={range.max}
        step={range.step}
        value={value}
        onInput={(event) => onInput(Number(event.currentTarget.value))}
      />
      <span class="editor-hint">{hint}</span>
    </label>
  );
}
