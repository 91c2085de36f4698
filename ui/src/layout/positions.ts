// How a millimetre of the cheque frame becomes a share of the drawn cheque.
// The positions themselves come laid out from the core (the PDF's own
// layout), so nothing here decides where a field goes.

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
