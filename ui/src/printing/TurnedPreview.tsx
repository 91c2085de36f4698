import type { CalibrationSettings, ChequeData, ChequeTemplate } from '../core/types';
import { ChequePreview } from '../layout/ChequePreview';
import { placementOf } from '../layout/positions';

interface TurnedPreviewProps {
  data: ChequeData;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  feedStyle: 'horizontal' | 'date-first';
}

const numberOr = (value: unknown, fallback: number) => (typeof value === 'number' ? value : fallback);
const flagOr = (value: unknown, fallback: boolean) => (typeof value === 'boolean' ? value : fallback);

/**
 * The cheque as it travels through the printer: at the template's own
 * positions with the print offsets, turned a quarter counter-clockwise when
 * the date edge enters first. The red bar marks the edge that goes in first.
 */
export function TurnedPreview({ data, template, calibration, feedStyle }: TurnedPreviewProps) {
  const date = placementOf(template, 'date');
  const amount = placementOf(template, 'amount');
  const crossing = placementOf(template, 'crossing');
  return (
    <div class="turned-stage">
      <div class={`turned-cheque turned-${feedStyle}`} data-testid="turned-cheque" data-feed={feedStyle}>
        <ChequePreview
          data={data}
          template={template}
          skipPreprintedYear={flagOr(calibration.skipPreprintedYear, true)}
          dateStartX={date.x}
          dateStartY={date.y}
          dateBoxWidth={template.dateBoxPitch}
          amountX={amount.x}
          amountY={amount.y}
          crossingX={crossing.x ?? 2.5}
          crossingY={crossing.y ?? 0}
          fontSizeScale={numberOr(calibration.fontSizeScale, 1)}
          addStarProtection={flagOr(calibration.addStarProtection, true)}
          horizontalOffset={numberOr(calibration.horizontalOffset, 0)}
          verticalOffset={numberOr(calibration.verticalOffset, 0)}
        />
        <div class="leading-edge" aria-hidden="true" />
      </div>
    </div>
  );
}
