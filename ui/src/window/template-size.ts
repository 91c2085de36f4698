import type { ChequeTemplate } from '../core/types';

/** "180 × 90 mm": the template's size with its numbers as stored. */
export function templateSizeText(template: ChequeTemplate): string {
  return `${template.width} × ${template.height} mm`;
}
