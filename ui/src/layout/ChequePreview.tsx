// One cheque on screen as it will look on the leaf. A pure view: it draws its
// inputs and nothing else, so the main window can redraw it on every keystroke
// and the print dialog can turn and scale it.

import { useCore } from '../core/context';
import type { ChequeData, ChequeTemplate, FieldPlacement } from '../core/types';
import { BackgroundImage } from './BackgroundImage';
import { CrossingMark } from './CrossingMark';
import { DateBoxes } from './DateBoxes';
import { FormGround, FormMarkings } from './FormDecorations';
import { mmPercent, placementOf, resolvePositions, u, type OptionalMm } from './positions';
import { PrintableText } from './PrintableText';
import './preview.css';

export interface ChequePreviewProps {
  data: ChequeData;
  template: ChequeTemplate;
  /** Leave the first two year boxes to the leaf's pre-printed "20"; default true. */
  skipPreprintedYear?: boolean | null | undefined;
  /** Left edge of the first date box and top of the boxes (mm); default the template's date placement. */
  dateStartX?: OptionalMm;
  dateStartY?: OptionalMm;
  /** Distance from one date box to the next (mm); default the template's pitch. */
  dateBoxWidth?: OptionalMm;
  /** Position of the amount in figures (mm); default the template's amount placement. */
  amountX?: OptionalMm;
  amountY?: OptionalMm;
  /** Top-left corner of the crossing (mm); default the template's crossing placement. */
  crossingX?: OptionalMm;
  crossingY?: OptionalMm;
  /** Factor on the data texts and date digits; default 1. */
  fontSizeScale?: number | null | undefined;
  /** Wrap payee, words and amount in asterisks; default true. */
  addStarProtection?: boolean | null | undefined;
  /** Shift of every field (mm), as the print applies it; default 0. */
  horizontalOffset?: OptionalMm;
  verticalOffset?: OptionalMm;
}

// Share of the cheque the crossing fills, matching the printed strokes.
const CROSSING_WIDTH = '24%';
const CROSSING_HEIGHT = '35%';
// The amount sits in a band that starts above its anchor, the height of the form's amount box.
const AMOUNT_BAND_LEAD_MM = 2.5;
const AMOUNT_BAND_HEIGHT_MM = 11;

/** The font of a data text, from its placement (regular weight when none is stored). */
function textFont(placement: Partial<FieldPlacement>, sizeU: number, fontSizeScale: number) {
  return {
    fontSize: u(sizeU * fontSizeScale),
    fontFamily: placement.fontFamily ?? undefined,
    fontWeight: placement.fontWeight ?? 'normal',
    textAlign: placement.alignment ?? undefined,
  };
}

/** Draws the cheque: background, pre-printed form and date boxes, then crossing and data. */
export function ChequePreview(props: ChequePreviewProps) {
  const core = useCore();
  const { data, template } = props;
  const skipPreprintedYear = props.skipPreprintedYear ?? true;
  const fontSizeScale = props.fontSizeScale ?? 1;
  const stars = props.addStarProtection ?? true;
  const positions = resolvePositions(template, props);
  const { width, height } = template;
  const bgImage = template.bgImage ?? '';
  const drawForm = bgImage === '';

  const payeeText = core.applyStarProtection(data.payee, stars);
  const wordsText = core.applyStarProtection(data.amountInWords, stars);
  const amount = data.amount ?? null;
  const amountText = amount === null ? '' : core.applyStarProtection(core.formatAmount(amount), stars);
  const dateBoxes = core.dateDigitBoxes(data.date ?? '', skipPreprintedYear);

  return (
    <div
      class="cheque-preview"
      data-testid="cheque-preview"
      data-form={drawForm ? 'drawn' : 'image'}
      style={{ aspectRatio: `${width} / ${height}` }}
    >
      <div class="cheque-preview__layer">
        {drawForm ? (
          <FormGround template={template} positions={positions} />
        ) : (
          <BackgroundImage key={bgImage} src={bgImage} alt={template.bankName || template.name} />
        )}
      </div>
      <div class="cheque-preview__layer">
        {drawForm && <FormMarkings template={template} positions={positions} />}
        <DateBoxes
          template={template}
          positions={positions}
          boxes={dateBoxes}
          skipPreprintedYear={skipPreprintedYear}
          drawForm={drawForm}
          fontSizeScale={fontSizeScale}
        />
      </div>
      <div class="cheque-preview__layer">
        <CrossingMark
          chequeType={data.chequeType}
          box={{
            left: mmPercent(positions.crossingXMm, width),
            top: mmPercent(positions.crossingYMm, height),
            width: CROSSING_WIDTH,
            height: CROSSING_HEIGHT,
          }}
        />
        <div
          class="cheque-data cheque-data--payee"
          data-testid="preview-payee"
          style={{
            left: mmPercent(positions.payeeXMm, width),
            top: mmPercent(positions.payeeYMm, height),
            ...textFont(placementOf(template, 'payee'), 2.4, fontSizeScale),
          }}
        >
          <PrintableText field="payee" text={payeeText} />
        </div>
        <div
          class="cheque-data cheque-data--words"
          data-testid="preview-words"
          style={{
            left: mmPercent(positions.wordsXMm, width),
            top: mmPercent(positions.wordsYMm, height),
            maxWidth: mmPercent(positions.wordsWidthMm, width),
            ...textFont(placementOf(template, 'amountInWords'), 1.85, fontSizeScale),
          }}
        >
          <PrintableText field="amountInWords" text={wordsText} />
        </div>
        <div
          class="cheque-data cheque-data--amount"
          data-testid="preview-amount"
          style={{
            left: mmPercent(positions.amountXMm, width),
            top: mmPercent(positions.amountYMm - AMOUNT_BAND_LEAD_MM, height),
            height: mmPercent(AMOUNT_BAND_HEIGHT_MM, height),
            ...textFont(placementOf(template, 'amount'), 2.85, fontSizeScale),
          }}
        >
          {amountText}
        </div>
      </div>
    </div>
  );
}
