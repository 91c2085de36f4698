// The plain cheque form drawn for a template without a scanned background: the
// parts a real leaf carries pre-printed, in grey, so the data has something to
// stand on.

import type { ChequeLayout } from '../core/layout-types';
import type { ChequeTemplate } from '../core/types';
import { mmPercent, percent } from './positions';

const CODE_LINE = '⑆ 001234 ⑈ 7010 012 ⑆ 0012345678 ⑈ 24';

/** The bottom layer: tinted ground, inner frame, and the labels and rules of the payee and words lines. */
export function FormGround({ layout }: { layout: ChequeLayout }) {
  const { payee, amountInWords, widthMm, heightMm } = layout;
  const payeeTop = mmPercent(payee.yMm, heightMm);
  const wordsTop = mmPercent(amountInWords.yMm, heightMm);
  const wordsLinesWidth = Math.min(81.5, (amountInWords.maxWidthMm / widthMm) * 100 + 4);
  // The labels and rules sit at fixed shares of the width: only their heights
  // follow the fields, as on a printed leaf whose columns never move.
  return (
    <>
      <div class="cheque-form__ground" />
      <div class="cheque-form__frame" data-testid="preview-frame" />
      <div class="cheque-form__pay-label" data-testid="preview-pay-label" style={{ left: '4.5%', top: payeeTop }}>
        Pay
      </div>
      <div class="cheque-form__payee-line" data-testid="preview-payee-line" style={{ left: '10.5%', top: payeeTop }}>
        <span class="cheque-form__bearer">Or Bearer</span>
      </div>
      <div class="cheque-form__rupees-label" data-testid="preview-rupees-label" style={{ left: '4.5%', top: wordsTop }}>
        Rupees
      </div>
      <div
        class="cheque-form__words-lines"
        data-testid="preview-words-lines"
        style={{ left: '12.5%', top: wordsTop, width: percent(wordsLinesWidth) }}
      >
        <div class="cheque-form__words-line cheque-form__words-line--first" />
        <div class="cheque-form__words-line cheque-form__words-line--second" />
      </div>
    </>
  );
}

/** The middle layer's pre-printed parts: bank heading, currency label, amount box, signature and code line. */
export function FormMarkings({ template, layout }: { template: ChequeTemplate; layout: ChequeLayout }) {
  const { widthMm: width, heightMm: height, amount } = layout;
  const bandTop = mmPercent(amount.yMm - 2.5, height);
  const bandHeight = mmPercent(11, height);
  return (
    <>
      <div class="cheque-form__heading" data-testid="preview-bank-heading">
        <div class="cheque-form__bank-name">{template.bankName || template.name}</div>
        <div class="cheque-form__standard">LankaPay CTS Standard • Sri Lanka</div>
      </div>
      <div
        class="cheque-form__currency"
        data-testid="preview-currency-label"
        style={{
          left: mmPercent(amount.xMm - 11, width),
          top: bandTop,
          width: mmPercent(8, width),
          height: bandHeight,
        }}
      >
        Rs.
      </div>
      <div
        class="cheque-form__amount-box"
        data-testid="preview-amount-box"
        style={{
          left: mmPercent(amount.xMm - 2.5, width),
          top: bandTop,
          width: mmPercent(45, width),
          height: bandHeight,
        }}
      />
      <div class="cheque-form__signature" data-testid="preview-signature">
        Authorized Signatory
      </div>
      <div class="cheque-form__code-line" data-testid="preview-code-line">
        {CODE_LINE}
      </div>
    </>
  );
}
