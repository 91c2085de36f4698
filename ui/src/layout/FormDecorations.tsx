// The plain cheque form drawn for a template without a scanned background: the
// parts a real leaf carries pre-printed, in grey, so the data has something to
// stand on.

import type { ChequeLayout, FormPart } from '../core/layout-types';
import type { ChequeTemplate } from '../core/types';
import { mmPercent } from './positions';

const CODE_LINE = '⑆ 001234 ⑈ 7010 012 ⑆ 0012345678 ⑈ 24';

/** The bottom layer: tinted ground, inner frame, and the labels and rules of the payee and words lines. */
export function FormGround({ layout }: { layout: ChequeLayout }) {
  const { form, widthMm, heightMm } = layout;
  const at = (part: FormPart) => ({ left: mmPercent(part.xMm, widthMm), top: mmPercent(part.yMm, heightMm) });
  return (
    <>
      <div class="cheque-form__ground" />
      <div class="cheque-form__frame" data-testid="preview-frame" />
      <div class="cheque-form__pay-label" data-testid="preview-pay-label" style={at(form.payLabel)}>
        Pay
      </div>
      <div class="cheque-form__payee-line" data-testid="preview-payee-line" style={at(form.payeeLine)}>
        <span class="cheque-form__bearer">Or Bearer</span>
      </div>
      <div class="cheque-form__rupees-label" data-testid="preview-rupees-label" style={at(form.rupeesLabel)}>
        Rupees
      </div>
      <div
        class="cheque-form__words-lines"
        data-testid="preview-words-lines"
        style={{ ...at(form.wordsLines), width: mmPercent(form.wordsLines.widthMm, widthMm) }}
      >
        <div class="cheque-form__words-line cheque-form__words-line--first" />
        <div class="cheque-form__words-line cheque-form__words-line--second" />
      </div>
    </>
  );
}

/** A part the core sizes, as CSS shares of the cheque. */
function boxStyle(part: FormPart, layout: ChequeLayout) {
  return {
    left: mmPercent(part.xMm, layout.widthMm),
    top: mmPercent(part.yMm, layout.heightMm),
    width: mmPercent(part.widthMm, layout.widthMm),
    height: mmPercent(part.heightMm, layout.heightMm),
  };
}

/** The middle layer's pre-printed parts: bank heading, currency label, amount box, signature and code line. */
export function FormMarkings({ template, layout }: { template: ChequeTemplate; layout: ChequeLayout }) {
  const { form } = layout;
  return (
    <>
      <div class="cheque-form__heading" data-testid="preview-bank-heading">
        <div class="cheque-form__bank-name">{template.bankName || template.name}</div>
        <div class="cheque-form__standard">LankaPay CTS Standard • Sri Lanka</div>
      </div>
      <div class="cheque-form__currency" data-testid="preview-currency-label" style={boxStyle(form.currencyLabel, layout)}>
        Rs.
      </div>
      <div class="cheque-form__amount-box" data-testid="preview-amount-box" style={boxStyle(form.amountBox, layout)} />
      <div class="cheque-form__signature" data-testid="preview-signature">
        Authorized Signatory
      </div>
      <div class="cheque-form__code-line" data-testid="preview-code-line">
        {CODE_LINE}
      </div>
    </>
  );
}
