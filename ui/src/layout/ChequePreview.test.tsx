import { beforeAll, describe, expect, it } from 'vitest';
import { CoreContext } from '../core/context';
import type { LedrimoCore } from '../core/core';
import { loadCoreForTests, MapStore } from '../core/testing';
import type { ChequeData, ChequeTemplate, ChequeType } from '../core/types';
import { afterImageError } from './BackgroundImage';
import { ChequePreview, type ChequePreviewProps } from './ChequePreview';
import { resolvePositions, type PositionInputs, type ResolvedPositions } from './positions';
import {
  allByTestId,
  byTestId,
  childElements,
  lengthValue,
  renderMarkup,
  styleOf,
  textOf,
  type MarkupElement,
} from './testing';

let core: LedrimoCore;
/** The built-in template as the application loads it (with its scanned leaf). */
let scanned: ChequeTemplate;
/** The same geometry without a background, so the plain form is drawn. */
let drawn: ChequeTemplate;

const cheque: ChequeData = {
  bankId: 'sri-lanka-cts-standard',
  chequeType: 'account_payee',
  date: '2026-03-05',
  payee: '  John Perera ',
  amount: 1234.5,
  amountInWords: 'One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only',
};

beforeAll(async () => {
  core = await loadCoreForTests();
  scanned = core.createAppState(new MapStore()).snapshot().activeTemplate;
  drawn = { ...scanned, bgImage: '' };
});

function render(props: Partial<ChequePreviewProps> = {}): MarkupElement {
  return renderMarkup(
    <CoreContext.Provider value={core}>
      <ChequePreview data={cheque} template={drawn} {...props} />
    </CoreContext.Provider>,
  );
}

/** Left, top, width and height of an element as percentages of the cheque (null where not set). */
function box(element: MarkupElement) {
  const style = styleOf(element);
  const read = (name: string) => (style[name] === undefined ? null : lengthValue(style[name]));
  return { left: read('left'), top: read('top'), width: read('width'), height: read('height') };
}

function expectNear(actual: number | null, expected: number | null, label: string) {
  if (expected === null) expect.soft(actual, label).toBeNull();
  else expect.soft(actual, label).toBeCloseTo(expected, 3);
}

const pctX = (mm: number) => (mm / 180) * 100;
const pctY = (mm: number) => (mm / 90) * 100;

function withFields(template: ChequeTemplate, change: (fields: Record<string, Record<string, unknown>>) => void) {
  const copy = structuredClone(template);
  change(copy.fields as unknown as Record<string, Record<string, unknown>>);
  return copy;
}

describe('resolvePositions', () => {
  const standard: ResolvedPositions = {
    dateXMm: 120.5,
    dateYMm: 6.5,
    datePitchMm: 6.2,
    crossingXMm: 2.5,
    crossingYMm: 0,
    amountXMm: 125,
    amountYMm: 38,
    payeeXMm: 18,
    payeeYMm: 20.5,
    wordsXMm: 18,
    wordsYMm: 31,
    wordsWidthMm: 90,
  };

  it.each<[string, () => ChequeTemplate, PositionInputs, Partial<ResolvedPositions>]>([
    ['the template as loaded', () => scanned, {}, {}],
    [
      'missing values (absent or null) fall back to the standard leaf',
      () => {
        const template = withFields(scanned, (fields) => {
          fields.date!.x = null;
          delete fields.date!.y;
          delete fields.crossing;
          fields.payee!.x = null;
          delete fields.amountInWords!.maxWidth;
          fields.amount!.y = null;
        });
        delete template.dateBoxPitch;
        return template;
      },
      { dateStartX: null, amountY: undefined, crossingX: null },
      { dateYMm: 7.5, crossingXMm: 2.5, crossingYMm: 0 },
    ],
    [
      'a zero is a position, not a missing value',
      () =>
        withFields(scanned, (fields) => {
          fields.payee!.x = 0;
          fields.amountInWords!.y = 0;
          fields.crossing!.x = 0;
        }),
      { dateStartX: 0, dateBoxWidth: 0, amountY: 0, crossingY: 0 },
      { dateXMm: 0, datePitchMm: 0, amountYMm: 0, payeeXMm: 0, wordsYMm: 0, crossingXMm: 0, crossingYMm: 0 },
    ],
    [
      "the caller's positions win over the template's",
      () => scanned,
      { dateStartX: 110, dateStartY: 4.5, dateBoxWidth: 6.3, amountX: 128, amountY: 35.5, crossingX: -1, crossingY: -1 },
      { dateXMm: 110, dateYMm: 4.5, datePitchMm: 6.3, amountXMm: 128, amountYMm: 35.5, crossingXMm: -1, crossingYMm: -1 },
    ],
    [
      'offsets move every anchor but not the pitch or the words width',
      () => scanned,
      { horizontalOffset: 2, verticalOffset: -1 },
      {
        dateXMm: 122.5,
        dateYMm: 5.5,
        crossingXMm: 4.5,
        crossingYMm: -1,
        amountXMm: 127,
        amountYMm: 37,
        payeeXMm: 20,
        payeeYMm: 19.5,
        wordsXMm: 20,
        wordsYMm: 30,
      },
    ],
  ])('%s', (_, template, inputs, changes) => {
    expect(resolvePositions(template(), inputs)).toEqual({ ...standard, ...changes });
  });
});

describe('ChequePreview layout', () => {
  it('places every field as a percentage of the cheque', () => {
    const root = render();
    const preview = byTestId(root, 'cheque-preview');
    expect(styleOf(preview)['aspect-ratio']).toBe('180 / 90');

    const dateBoxes = allByTestId(root, 'preview-date-box');
    expect(dateBoxes).toHaveLength(8);
    dateBoxes.forEach((dateBox, index) => {
      const placed = box(dateBox);
      expectNear(placed.left, pctX(120.5 + index * 6.2), `date box ${index} left`);
      expectNear(placed.top, pctY(6.5), `date box ${index} top`);
      expectNear(placed.width, pctX(5.8), `date box ${index} width`);
      expectNear(placed.height, pctY(7.5), `date box ${index} height`);
    });

    const expected: [string, number, number, number | null, number | null][] = [
      // test id, left, top, width, height (null: not set)
      ['crossing-mark', pctX(2.5), 0, 24, 35],
      ['preview-payee', pctX(18), pctY(20.5), null, null],
      ['preview-amount', pctX(125), pctY(35.5), null, pctY(11)],
      ['preview-currency-label', pctX(114), pctY(35.5), pctX(8), pctY(11)],
      ['preview-amount-box', pctX(122.5), pctY(35.5), pctX(45), pctY(11)],
      ['preview-pay-label', 4.5, pctY(20.5), null, null],
      ['preview-payee-line', 10.5, pctY(20.5), null, null],
      ['preview-rupees-label', 4.5, pctY(31), null, null],
      // the smaller of 81.5 % and words width + 4 %
      ['preview-words-lines', 12.5, pctY(31), pctX(90) + 4, null],
    ];
    for (const [testId, left, top, width, height] of expected) {
      const placed = box(byTestId(root, testId));
      expectNear(placed.left, left, `${testId} left`);
      expectNear(placed.top, top, `${testId} top`);
      expectNear(placed.width, width, `${testId} width`);
      expectNear(placed.height, height, `${testId} height`);
    }
    expect(lengthValue(styleOf(byTestId(root, 'preview-words'))['max-width'])).toBeCloseTo(50, 3);

    const wide = withFields(drawn, (fields) => {
      fields.amountInWords!.maxWidth = 160;
    });
    expect(box(byTestId(render({ template: wide }), 'preview-words-lines')).width).toBe(81.5);
  });

  it('draws a zero coordinate at the edge of the cheque', () => {
    const template = withFields(drawn, (fields) => {
      fields.payee!.x = 0;
    });
    const root = render({ template, dateStartX: 0, crossingX: 0, crossingY: 0, amountY: 0 });
    expect(box(byTestId(root, 'preview-payee')).left).toBe(0);
    expect(box(allByTestId(root, 'preview-date-box')[0]!).left).toBe(0);
    expect(box(byTestId(root, 'crossing-mark'))).toMatchObject({ left: 0, top: 0 });
    expectNear(box(byTestId(root, 'preview-amount')).top, pctY(-2.5), 'amount band top');
  });

  it("moves the fields by the print dialog's offsets, and the form's labels only with their lines", () => {
    const still = render();
    const moved = render({ horizontalOffset: 2, verticalOffset: -1 });
    // test id, expected shift across and down in mm
    const shifts: [string, number, number][] = [
      ['preview-date-box', 2, -1],
      ['crossing-mark', 2, -1],
      ['preview-payee', 2, -1],
      ['preview-words', 2, -1],
      ['preview-amount', 2, -1],
      ['preview-currency-label', 2, -1],
      ['preview-amount-box', 2, -1],
      ['preview-pay-label', 0, -1],
      ['preview-payee-line', 0, -1],
      ['preview-rupees-label', 0, -1],
      ['preview-words-lines', 0, -1],
    ];
    for (const [testId, across, down] of shifts) {
      const before = allByTestId(still, testId);
      const after = allByTestId(moved, testId);
      expect(after).toHaveLength(before.length);
      before.forEach((element, index) => {
        const from = box(element);
        const to = box(after[index]!);
        expectNear(to.left! - from.left!, pctX(across), `${testId} across`);
        expectNear(to.top! - from.top!, pctY(down), `${testId} down`);
      });
    }
    for (const testId of ['preview-bank-heading', 'preview-signature', 'preview-code-line']) {
      expect(byTestId(moved, testId)).toEqual(byTestId(still, testId));
    }
  });
});

describe('ChequePreview date boxes', () => {
  const digitsOf = (root: MarkupElement) =>
    allByTestId(root, 'preview-date-box').map((dateBox) => {
      const shown = childElements(dateBox).filter((child) => child.attributes['data-testid'] !== 'preview-date-letter');
      return shown.map((child) => (child.attributes['data-testid'] === 'preview-date-preprinted' ? `(${textOf(child)})` : textOf(child))).join('');
    });

  it.each<[string, 'drawn' | 'scanned', string, boolean, string[]]>([
    // "(2)" is the light-grey stand-in for a pre-printed digit
    ['skip-year on the drawn form', 'drawn', '2026-03-05', true, ['0', '5', '0', '3', '(2)', '(0)', '2', '6']],
    ['skip-year on a scanned leaf', 'scanned', '2026-03-05', true, ['0', '5', '0', '3', '', '', '2', '6']],
    ['skip-year off on the drawn form', 'drawn', '2026-03-05', false, ['0', '5', '0', '3', '2', '0', '2', '6']],
    ['skip-year off on a scanned leaf', 'scanned', '2026-03-05', false, ['0', '5', '0', '3', '2', '0', '2', '6']],
    ['no date on the drawn form', 'drawn', '', true, ['', '', '', '', '', '', '', '']],
    ['no date on a scanned leaf', 'scanned', '', true, ['', '', '', '', '', '', '', '']],
  ])('%s', (_, kind, date, skipPreprintedYear, expected) => {
    const template = kind === 'drawn' ? drawn : scanned;
    const root = render({ template, data: { ...cheque, date }, skipPreprintedYear });
    expect(digitsOf(root)).toEqual(expected);
    const letters = allByTestId(root, 'preview-date-letter').map(textOf);
    expect(letters).toEqual(kind === 'drawn' ? ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'] : []);
  });
});

describe('ChequePreview crossing', () => {
  it.each<[ChequeType, number, string | null]>([
    ['not_crossed', 0, null],
    ['crossed', 2, null],
    ['account_payee', 2, 'A/C PAYEE ONLY'],
  ])('%s', (chequeType, lineCount, text) => {
    const root = render({ data: { ...cheque, chequeType } });
    const marks = allByTestId(root, 'crossing-mark');
    expect(marks).toHaveLength(lineCount === 0 ? 0 : 1);
    if (lineCount === 0) return;
    const mark = marks[0]!;
    expect(mark.attributes).toMatchObject({ viewBox: '0 0 100 70', preserveAspectRatio: 'none', overflow: 'visible' });
    const lines = childElements(mark).filter((child) => child.tag === 'line');
    expect(lines.map((line) => line.attributes)).toEqual([
      { x1: '0', y1: '38', x2: '51', y2: '0', stroke: 'black', 'stroke-width': '1.4', 'stroke-linecap': 'butt' },
      { x1: '0', y1: '53', x2: '72', y2: '0', stroke: 'black', 'stroke-width': '1.4', 'stroke-linecap': 'butt' },
    ]);
    const texts = childElements(mark).filter((child) => child.tag === 'text');
    if (text === null) {
      expect(texts).toEqual([]);
      return;
    }
    expect(texts).toHaveLength(1);
    expect(textOf(texts[0]!)).toBe(text);
    expect(texts[0]!.attributes).toMatchObject({
      x: '26',
      y: '26.5',
      'text-anchor': 'middle',
      'dominant-baseline': 'central',
      transform: 'rotate(-37.6 26 26.5)',
      'font-size': '6.5',
      'font-weight': 'bold',
      'font-family': 'Arial, sans-serif',
      'letter-spacing': '0.4',
    });
  });
});

describe('ChequePreview texts', () => {
  it.each<[string, Partial<ChequePreviewProps>, Partial<ChequeData>, [string, string, string]]>([
    [
      'stars by default',
      {},
      {},
      ['** John Perera **', `** ${cheque.amountInWords} **`, '** 1,234.50 **'],
    ],
    [
      'stars off strips typed asterisks',
      { addStarProtection: false },
      { payee: '** John Perera **' },
      ['John Perera', cheque.amountInWords, '1,234.50'],
    ],
    ['no amount shows nothing', {}, { amount: null, payee: '', amountInWords: '' }, ['', '', '']],
  ])('%s', (_, props, data, [payee, words, amount]) => {
    const root = render({ ...props, data: { ...cheque, ...data } });
    expect(textOf(byTestId(root, 'preview-payee'))).toBe(payee);
    expect(textOf(byTestId(root, 'preview-words'))).toBe(words);
    expect(textOf(byTestId(root, 'preview-amount'))).toBe(amount);
  });

  it('takes the defaults when the caller passes nothing', () => {
    const explicit = render({
      skipPreprintedYear: true,
      fontSizeScale: 1,
      addStarProtection: true,
      horizontalOffset: 0,
      verticalOffset: 0,
    });
    expect(render()).toEqual(explicit);
    expect(render({ skipPreprintedYear: null, fontSizeScale: null, addStarProtection: null })).toEqual(explicit);
  });

  it("scales the data texts and date digits by fontSizeScale, never the form's labels or box letters", () => {
    const normal = render();
    const large = render({ fontSizeScale: 1.5 });
    const sizeOf = (element: MarkupElement) => lengthValue(styleOf(element)['font-size']);
    const scaled: [string, number][] = [
      ['preview-payee', 2.4],
      ['preview-words', 1.85],
      ['preview-amount', 2.85],
      ['preview-date-digit', 2.8],
      ['preview-date-preprinted', 2.8],
    ];
    for (const [testId, sizeU] of scaled) {
      const before = allByTestId(normal, testId);
      const after = allByTestId(large, testId);
      expect(before.length).toBeGreaterThan(0);
      before.forEach((element, index) => {
        expect.soft(sizeOf(element), testId).toBeCloseTo(sizeU, 4);
        expect.soft(sizeOf(after[index]!), testId).toBeCloseTo(sizeU * 1.5, 4);
      });
    }
    const fixed = [
      'preview-pay-label',
      'preview-rupees-label',
      'preview-currency-label',
      'preview-date-letter',
      'preview-bank-heading',
      'preview-payee-line',
    ];
    for (const testId of fixed) {
      expect(allByTestId(large, testId), testId).toEqual(allByTestId(normal, testId));
    }
  });

  it('uses the placements for family, weight and alignment, regular weight when none is stored', () => {
    const template = withFields(drawn, (fields) => {
      fields.amount!.fontFamily = 'Georgia, serif';
      fields.amount!.alignment = 'center';
      delete fields.payee!.fontWeight;
    });
    const root = render({ template });
    expect(styleOf(byTestId(root, 'preview-amount'))).toMatchObject({
      'font-family': 'Georgia, serif',
      'font-weight': 'bold',
      'text-align': 'center',
    });
    expect(styleOf(byTestId(root, 'preview-payee'))['font-weight']).toBe('normal');
  });
});

describe('ChequePreview background', () => {
  const formParts = ['preview-frame', 'preview-pay-label', 'preview-bank-heading', 'preview-amount-box', 'preview-code-line'];

  it('shows the scanned leaf instead of the drawn form, in the bottom layer', () => {
    const root = render({ template: scanned });
    const layers = childElements(byTestId(root, 'cheque-preview'));
    expect(layers).toHaveLength(3);
    const image = byTestId(layers[0]!, 'preview-background');
    expect(image.attributes).toMatchObject({ src: '/bank-templates/CTS.jpeg', alt: 'SRILANKA' });
    expect(allByTestId(layers[1]!, 'preview-date-box')).toHaveLength(8);
    for (const testId of ['crossing-mark', 'preview-payee', 'preview-words', 'preview-amount']) {
      expect(allByTestId(layers[2]!, testId), testId).toHaveLength(1);
    }
    for (const testId of formParts) expect(allByTestId(root, testId), testId).toEqual([]);

    const unnamed = render({ template: { ...scanned, bankName: '' } });
    expect(byTestId(unnamed, 'preview-background').attributes.alt).toBe(scanned.name);
  });

  it('draws the form without a background image', () => {
    const root = render({ template: drawn });
    expect(allByTestId(root, 'preview-background')).toEqual([]);
    for (const testId of formParts) expect(allByTestId(root, testId), testId).toHaveLength(1);
    expect(textOf(byTestId(root, 'preview-bank-heading'))).toContain('SRILANKA');
  });

  it.each([
    ['a rooted path is retried once without its "/"', '/bank-templates/BOC.jpeg', ['bank-templates/BOC.jpeg', null]],
    ['a retried path that begins with "/" again is not retried twice', '//x.jpeg', ['/x.jpeg', null]],
    ['a relative path is given up at once', 'bank-templates/BOC.jpeg', [null]],
  ])('%s', (_, src, expected) => {
    let attempt = { src: src as string | null, retried: false };
    const seen: (string | null)[] = [];
    for (let failures = 0; failures < expected.length; failures += 1) {
      attempt = afterImageError(attempt);
      seen.push(attempt.src);
    }
    expect(seen).toEqual(expected);
    // Once given up, further errors change nothing.
    expect(afterImageError(attempt).src).toBeNull();
  });
});
