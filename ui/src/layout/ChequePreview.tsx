// One cheque on screen as it will look on the leaf. A pure view: it draws the
// core's layout of the cheque (the one the PDF prints from) and nothing else,
// so the main window can redraw it on every keystroke and the print dialog
// can turn and scale it.

import { useCore } from '../core/context';
import type { ChequeLayout, LaidField, PrintShift } from '../core/layout-types';
import type { CalibrationSettings, ChequeData, ChequeTemplate } from '../core/types';
import { BackgroundImage } from './BackgroundImage';
import { CrossingMark } from './CrossingMark';
import { DateBoxes } from './DateBoxes';
import { FormGround, FormMarkings } from './FormDecorations';
import { mmPercent } from './positions';
import { printedLineStyle } from './print-faces';
import { PrintableText } from './PrintableText';
import { usePrintFonts } from './use-print-fonts';
import './fonts.css';
import './preview.css';

export interface ChequePreviewProps {
  data: ChequeData;
  template: ChequeTemplate;
  calibration: CalibrationSettings;
  /** The print dialog shows the print shift, as the paper gets it; the main window shows the template's positions. */
  shift: PrintShift;
}

/** A one-line field where the page prints it; an empty one stays at its anchor, showing nothing. */
function fieldStyle(field: LaidField, layout: ChequeLayout) {
  const line = field.lines[0];
  if (line) return printedLineStyle(field, line, layout);
  return { left: mmPercent(field.xMm, layout.widthMm), top: mmPercent(field.yMm, layout.heightMm) };
}

/** Draws the cheque: background, pre-printed form and date boxes, then crossing and data. */
export function ChequePreview({ data, template, calibration, shift }: ChequePreviewProps) {
  const core = useCore();
  usePrintFonts([
    { field: 'payee', text: data.payee },
    { field: 'amountInWords', text: data.amountInWords },
  ]);
  const layout = core.chequeLayout(data, template, calibration, shift);
  const { payee, amountInWords, amount } = layout;
  const bgImage = template.bgImage ?? '';
  const drawForm = bgImage === '';

  const payeeText = payee.lines[0]?.text ?? '';
  const amountText = amount.lines[0]?.text ?? '';

  return (
    <div
      class="cheque-preview"
      data-testid="cheque-preview"
      data-form={drawForm ? 'drawn' : 'image'}
      style={{ aspectRatio: `${layout.widthMm} / ${layout.heightMm}` }}
    >
      <div class="cheque-preview__layer">
        {drawForm ? (
          <FormGround layout={layout} />
        ) : (
          <BackgroundImage key={bgImage} src={bgImage} alt={template.bankName || template.name} />
        )}
      </div>
      <div class="cheque-preview__layer">
        {drawForm && <FormMarkings template={template} layout={layout} />}
        <DateBoxes layout={layout} drawForm={drawForm} />
      </div>
      <div class="cheque-preview__layer">
        <CrossingMark chequeType={data.chequeType} layout={layout} />
        <div class="cheque-data cheque-data--payee" data-testid="preview-payee" style={fieldStyle(payee, layout)}>
          <PrintableText field="payee" text={payeeText} />
        </div>
        <div class="cheque-data-lines" data-testid="preview-words">
          {amountInWords.lines.map((line, index) => (
            <div
              key={index}
              class="cheque-data cheque-data--words"
              data-testid="preview-words-line"
              style={printedLineStyle(amountInWords, line, layout)}
            >
              <PrintableText field="amountInWords" text={line.text} />
            </div>
          ))}
        </div>
        <div class="cheque-data cheque-data--amount" data-testid="preview-amount" style={fieldStyle(amount, layout)}>
          {amountText}
        </div>
      </div>
    </div>
  );
}
