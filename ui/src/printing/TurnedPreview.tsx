import type { CalibrationSettings, ChequeData, ChequeTemplate } from '../core/types';
import { ChequePreview } from '../layout/ChequePreview';

interface TurnedPreviewProps {
  data: ChequeData;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  feedStyle: 'horizontal' | 'date-first';
}

/**
 * The cheque as it travels through the printer: laid out as the PDF prints
 * it, print offsets included, turned a quarter counter-clockwise when
 * the date edge enters first. The red bar marks the edge that goes in first.
 */
export function TurnedPreview({ data, template, calibration, feedStyle }: TurnedPreviewProps) {
  return (
    <div class="turned-stage">
      <div class={`turned-cheque turned-${feedStyle}`} data-testid="turned-cheque" data-feed={feedStyle}>
        <ChequePreview data={data} template={template} calibration={calibration} shift="shifted" />
        <div class="leading-edge" aria-hidden="true" />
      </div>
    </div>
  );
}
