import { beforeAll, describe, expect, it } from 'vitest';
import { CoreContext } from '../core/context';
import type { LedrimoCore } from '../core/core';
import type { ChequeLayout, LaidField, LaidText } from '../core/layout-types';
import { loadCoreForTests, MapStore } from '../core/testing';
import type { CalibrationSettings, ChequeData, ChequeTemplate, ChequeType } from '../core/types';
import { afterImageError } from './BackgroundImage';
import { ChequePreview, type ChequePreviewProps } from './ChequePreview';
import { SCREEN_FACES } from './print-faces';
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
/** The built-in template as the application loads it on a first start (with its scanned leaf). */
let scanned: ChequeTemplate;
/** The same geometry without a background, so the plain form is drawn. */
let drawn: ChequeTemplate;
/** The calibration of a first start (its stored screen positions are 110, 4.5, 6.3; 128, 35.5; −1, −1). */
let fresh: CalibrationSettings;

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
  const snapshot = core.createAppState(new MapStore()).snapshot();
  scanned = snapshot.activeTemplate;
  fresh = snapshot.calibration;
  drawn = { ...scanned, bgImage: '' };
});

function render(props: Partial<ChequePreviewProps> = {}): MarkupElement {
  return renderMarkup(
    <CoreContext.Provider value={core}>
      <ChequePreview data={cheque} template={drawn} calibration={fresh} shift="unshifted" {...props} />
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

/** The element of a printed line as it must be: baseline start, print face and size. */
function expectPrintedLine(element: MarkupElement, field: LaidField, line: LaidText, label: string) {
  const face = SCREEN_FACES[field.font];
  const placed = box(element);
  expectNear(placed.left, pctX(line.xMm), `${label} left`);
  expectNear(placed.top, pctY(line.baselineMm - face.ascent * field.fontSizeMm), `${label} top`);
  const style = styleOf(element);
  expect.soft(lengthValue(style['font-size']), `${label} size`).toBeCloseTo(pctX(field.fontSizeMm), 3);
  expect.soft(style['font-family'], `${label} face`).toBe(face.family);
  expect.soft(style['font-weight'], `${label} weight`).toBe(String(face.weight));
  expect.soft(textOf(element), `${label} text`).toBe(line.text);
}

function expectLaidOut(root: MarkupElement, layout: ChequeLayout) {
  expectPrintedLine(byTestId(root, 'preview-payee'), layout.payee, layout.payee.lines[0]!, 'payee');
  expectPrintedLine(byTestId(root, 'preview-amount'), layout.amount, layout.amount.lines[0]!, 'amount');
  const words = allByTestId(root, 'preview-words-line');
  expect(words).toHaveLength(layout.amountInWords.lines.length);
  words.forEach((element, index) =>
    expectPrintedLine(element, layout.amountInWords, layout.amountInWords.lines[index]!, `words ${index}`),
  );
  const digits = allByTestId(root, 'preview-date-digit');
  expect(digits).toHaveLength(layout.date.lines.length);
  digits.forEach((element, index) => expectPrintedLine(element, layout.date, layout.date.lines[index]!, `digit ${index}`));
  allByTestId(root, 'preview-date-box').forEach((dateBox, index) => {
    expectNear(box(dateBox).left, pctX(layout.date.xMm + index * layout.date.pitchMm), `date box ${index} left`);
    expectNear(box(dateBox).top, pctY(layout.date.yMm), `date box ${index} top`);
  });
}

describe('ChequePreview layout', () => {
  it("draws a first start's cheque at the template's printed positions, not the calibration's screen positions", () => {
    const root = render();
    const preview = byTestId(root, 'cheque-preview');
    expect(styleOf(preview)['aspect-ratio']).toBe('180 / 90');
    expectLaidOut(root, core.chequeLayout(cheque, drawn, fresh, 'unshifted'));

    const dateBoxes = allByTestId(root, 'preview-date-box');
    expect(dateBoxes).toHaveLength(8);
    dateBoxes.forEach((dateBox, index) => {
      const placed = box(dateBox);
      expectNear(placed.left, pctX(120.5 + index * 6.2), `date box ${index} left`);
      expectNear(placed.top, pctY(6.5), `date box ${index} top`);
      expectNear(placed.width, pctX(5.8), `date box ${index} width`);
      expectNear(placed.height, pctY(7.5), `date box ${index} height`);
    });
    // The amount prints with its top at 38, the payee at 20.5.
    expectNear(box(byTestId(root, 'preview-amount')).left, pctX(125), 'amount left');
    expectNear(box(byTestId(root, 'preview-payee')).left, pctX(18), 'payee left');

    const expected: [string, number, number, number | null, number | null][] = [
      // test id, left, top, width, height (null: not set)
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

    const wide = withFields(drawn, (fields) => {
      fields.amountInWords!.maxWidth = 160;
    });
    expect(box(byTestId(render({ template: wide }), 'preview-words-lines')).width).toBe(81.5);
  });

  it('follows the layout the PDF prints from, whatever the template and calibration hold', () => {
    const template = withFields(drawn, (fields) => {
      fields.payee!.x = 0; // prints at 18
      fields.date!.x = null; // prints at 120.5
      delete fields.crossing; // prints from (2, -5)
      fields.amount!.fontSize = 20;
    });
    const calibration = { ...fresh, fontSizeScale: 1.25, dateStartX: 0, amountX: 0, crossingX: 9 };
    const root = render({ template, calibration });
    const layout = core.chequeLayout(cheque, template, calibration, 'unshifted');
    expect(layout.payee.xMm).toBe(18);
    expect(layout.date.xMm).toBe(120.5);
    expect(layout.crossing).toMatchObject({ xMm: 2, yMm: -5 });
    expectLaidOut(root, layout);
  });

  it("moves the fields by the print dialog's offsets, and the form's labels only with their lines", () => {
    const calibration = { ...fresh, horizontalOffset: 2, verticalOffset: -1 };
    const still = render({ calibration });
    const moved = render({ calibration, shift: 'shifted' });
    expectLaidOut(moved, core.chequeLayout(cheque, drawn, calibration, 'shifted'));
    // test id, expected shift across and down in mm
    const shifts: [string, number, number][] = [
      ['preview-date-box', 2, -1],
      ['preview-date-digit', 2, -1],
      ['preview-payee', 2, -1],
      ['preview-words-line', 2, -1],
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
    const strokes = (root: MarkupElement) =>
      childElements(byTestId(root, 'crossing-mark'))
        .filter((child) => child.tag === 'line')
        .map((line) => [Number(line.attributes.x1), Number(line.attributes.y1)]);
    expect(strokes(moved)).toEqual(strokes(still).map(([x, y]) => [x! + 2, y! - 1]));
    for (const testId of ['preview-bank-heading', 'preview-signature', 'preview-code-line']) {
      expect(byTestId(moved, testId)).toEqual(byTestId(still, testId));
    }
  });
});

describe('ChequePreview date boxes', () => {
  const digitsOf = (root: MarkupElement) => {
    const shown = allByTestId(root, 'preview-date-box').map((dateBox) =>
      childElements(dateBox)
        .filter((child) => child.attributes['data-testid'] === 'preview-date-preprinted')
        .map((child) => `(${textOf(child)})`)
        .join(''),
    );
    for (const digit of allByTestId(root, 'preview-date-digit')) {
      shown[Number(digit.attributes['data-box'])] += textOf(digit);
    }
    return shown;
  };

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
    const root = render({ template, data: { ...cheque, date }, calibration: { ...fresh, skipPreprintedYear } });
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
    const data = { ...cheque, chequeType };
    const root = render({ data });
    const marks = allByTestId(root, 'crossing-mark');
    expect(marks).toHaveLength(lineCount === 0 ? 0 : 1);
    if (lineCount === 0) return;
    const mark = marks[0]!;
    // Drawn in millimetres of the cheque, as the page draws it from (2.5, 0).
    expect(mark.attributes).toMatchObject({ viewBox: '0 0 180 90', preserveAspectRatio: 'none' });
    const lines = childElements(mark).filter((child) => child.tag === 'line');
    expect(lines.map((line) => line.attributes)).toEqual([
      { x1: '2.5', y1: '17', x2: '24.5', y2: '0', stroke: 'black', 'stroke-width': '0.45', 'stroke-linecap': 'butt' },
      { x1: '2.5', y1: '24', x2: '33.5', y2: '0', stroke: 'black', 'stroke-width': '0.45', 'stroke-linecap': 'butt' },
    ]);
    const texts = childElements(mark).filter((child) => child.tag === 'text');
    if (text === null) {
      expect(texts).toEqual([]);
      return;
    }
    expect(texts).toHaveLength(1);
    expect(textOf(texts[0]!)).toBe(text);
    const words = core.chequeLayout(data, drawn, fresh, 'unshifted').crossing!.words;
    const line = words.lines[0]!;
    // The page turns the text about its baseline's start, 10.43 mm left of the anchor.
    expect(line.xMm).toBeCloseTo(2.5 + 16 - 10.43, 2);
    expect(texts[0]!.attributes).toMatchObject({
      x: String(line.xMm),
      y: String(line.baselineMm),
      transform: `rotate(-37.6 ${line.xMm} ${line.baselineMm})`,
      'font-size': String(words.fontSizeMm),
      'font-weight': '700',
      'font-family': SCREEN_FACES['Helvetica-Bold'].family,
    });
  });
});

describe('ChequePreview texts', () => {
  it.each<[string, Partial<CalibrationSettings>, Partial<ChequeData>, [string, string[], string]]>([
    [
      'stars by default, the words in the lines the page has',
      {},
      {},
      [
        '** John Perera **',
        ['** One Thousand Two Hundred Thirty Four Rupees', 'and Fifty Cents Only **'],
        '** 1,234.50 **',
      ],
    ],
    [
      'stars off strips typed asterisks',
      { addStarProtection: false },
      { payee: '** John Perera **' },
      ['John Perera', ['One Thousand Two Hundred Thirty Four Rupees', 'and Fifty Cents Only'], '1,234.50'],
    ],
    ['no amount shows nothing', {}, { amount: null, payee: '', amountInWords: '' }, ['', [], '']],
  ])('%s', (_, calibration, data, [payee, words, amount]) => {
    const root = render({ calibration: { ...fresh, ...calibration }, data: { ...cheque, ...data } });
    expect(textOf(byTestId(root, 'preview-payee'))).toBe(payee);
    expect(allByTestId(root, 'preview-words-line').map(textOf)).toEqual(words);
    expect(textOf(byTestId(root, 'preview-amount'))).toBe(amount);
  });

  it("scales the data texts and date digits by fontSizeScale, never the form's labels or box letters", () => {
    const normal = render();
    const large = render({ calibration: { ...fresh, fontSizeScale: 1.5 } });
    const sizeOf = (element: MarkupElement) => lengthValue(styleOf(element)['font-size']);
    // The print's sizes in points, as a share of the cheque's width.
    const scaled: [string, number][] = [
      ['preview-payee', 12.5],
      ['preview-words-line', 11],
      ['preview-amount', 13.5],
      ['preview-date-digit', 13],
      ['preview-date-preprinted', 13],
    ];
    for (const [testId, sizePt] of scaled) {
      const before = allByTestId(normal, testId);
      const after = allByTestId(large, testId);
      expect(before.length).toBeGreaterThan(0);
      const share = pctX((sizePt * 25.4) / 72);
      before.forEach((element, index) => {
        expect.soft(sizeOf(element), testId).toBeCloseTo(share, 3);
        expect.soft(sizeOf(after[index]!), testId).toBeCloseTo(share * 1.5, 3);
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

  it("uses the print's faces, whatever family and weight the placements store", () => {
    const template = withFields(drawn, (fields) => {
      fields.amount!.fontFamily = 'Georgia, serif';
      fields.amount!.alignment = 'center';
    });
    const root = render({ template });
    // The stored placements say bold Arial; the page has regular Helvetica.
    expect(styleOf(byTestId(root, 'preview-amount'))).toMatchObject({
      'font-family': "'Ledrimo Print Sans', 'Ledrimo Print Sinhala', 'Ledrimo Print Tamil'",
      'font-weight': '400',
    });
    expect(styleOf(byTestId(root, 'preview-amount'))['text-align']).toBeUndefined();
    expect(styleOf(byTestId(root, 'preview-payee'))['font-weight']).toBe('400');
    expect(styleOf(allByTestId(root, 'preview-date-digit')[0]!)).toMatchObject({
      'font-family': "'Ledrimo Print Mono'",
      'font-weight': '700',
    });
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
