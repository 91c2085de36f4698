// Where the preview draws each field, in millimetres of the cheque frame, and
// how a millimetre becomes a share of the drawn cheque.

import type { ChequeTemplate, FieldName, FieldPlacement } from '../core/types';

/** A millimetre value a caller may leave out; only undefined and null count as missing (0 is a position). */
export type OptionalMm = number | null | undefined;

/** The caller's overrides of the template's positions, and the shift of every field. */
export interface PositionInputs {
  dateStartX?: OptionalMm;
  dateStartY?: OptionalMm;
  dateBoxWidth?: OptionalMm;
  amountX?: OptionalMm;
  amountY?: OptionalMm;
  crossingX?: OptionalMm;
  crossingY?: OptionalMm;
  horizontalOffset?: OptionalMm;
  verticalOffset?: OptionalMm;
}

/** Every anchor of the preview, offsets applied (the pitch and the words width carry none). */
export interface ResolvedPositions {
  dateXMm: number;
  dateYMm: number;
  datePitchMm: number;
  crossingXMm: number;
  crossingYMm: number;
  amountXMm: number;
  amountYMm: number;
  payeeXMm: number;
  payeeYMm: number;
  wordsXMm: number;
  wordsYMm: number;
  wordsWidthMm: number;
}

/** The placement as stored; stored templates may lack a field (the crossing, in older data). */
export function placementOf(template: ChequeTemplate, field: FieldName): Partial<FieldPlacement> {
  const fields = template.fields as Partial<Record<FieldName, Partial<FieldPlacement> | null>> | undefined;
  return fields?.[field] ?? {};
}

/** The anchors the preview draws at: caller's value, else the template's, else the standard leaf's. */
export function resolvePositions(template: ChequeTemplate, inputs: PositionInputs = {}): ResolvedPositions {
  const h = inputs.horizontalOffset ?? 0;
  const v = inputs.verticalOffset ?? 0;
  const date = placementOf(template, 'date');
  const crossing = placementOf(template, 'crossing');
  const amount = placementOf(template, 'amount');
  const payee = placementOf(template, 'payee');
  const words = placementOf(template, 'amountInWords');
  return {
    dateXMm: (inputs.dateStartX ?? date.x ?? 120.5) + h,
    dateYMm: (inputs.dateStartY ?? date.y ?? 7.5) + v,
    datePitchMm: inputs.dateBoxWidth ?? template.dateBoxPitch ?? 6.2,
    crossingXMm: (inputs.crossingX ?? crossing.x ?? 2.5) + h,
    crossingYMm: (inputs.crossingY ?? crossing.y ?? 0) + v,
    amountXMm: (inputs.amountX ?? amount.x ?? 125) + h,
    amountYMm: (inputs.amountY ?? amount.y ?? 38) + v,
    payeeXMm: (payee.x ?? 18) + h,
    payeeYMm: (payee.y ?? 20.5) + v,
    wordsXMm: (words.x ?? 18) + h,
    wordsYMm: (words.y ?? 31) + v,
    wordsWidthMm: words.maxWidth ?? 90,
  };
}

/** A CSS percentage; rounded so styles stay short (1e-4 % of a leaf is far below a pixel). */
export function percent(value: number): string {
  return `${Number(value.toFixed(4))}%`;
}

/** Millimetres as a CSS percentage of a length of the cheque (its width or its height). */
export function mmPercent(mm: number, lengthMm: number): string {
  return percent((mm / lengthMm) * 100);
}

/** A size in u, one hundredth of the drawn cheque's width (the cheque box is the query container). */
export function u(size: number): string {
  return `${Number(size.toFixed(4))}cqw`;
}
