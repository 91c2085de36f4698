import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { PRINT_TEXT_FAMILY, SCREEN_FACES } from './print-faces';

// The files the build ships (vite.config.ts copies them from here).
const FONTS = '/usr/share/fonts/truetype/liberation';

/** A TrueType file's ascender and descender (hhea) in font sizes. */
function verticalMetrics(path: string) {
  const data = new DataView(readFileSync(path).buffer.slice(0));
  const tables = new Map<string, number>();
  for (let i = 0; i < data.getUint16(4); i += 1) {
    const entry = 12 + 16 * i;
    const tag = String.fromCharCode(...[0, 1, 2, 3].map((k) => data.getUint8(entry + k)));
    tables.set(tag, data.getUint32(entry + 8));
  }
  const unitsPerEm = data.getUint16(tables.get('head')! + 18);
  const hhea = tables.get('hhea')!;
  return { ascent: data.getInt16(hhea + 4) / unitsPerEm, descent: -data.getInt16(hhea + 6) / unitsPerEm };
}

describe('the print faces on screen', () => {
  // The baseline of every data text is placed with these numbers: they must be the shipped files' own.
  it.each([
    ['Helvetica', 'LiberationSans-Regular.ttf'],
    ['Helvetica-Bold', 'LiberationSans-Bold.ttf'],
    ['Courier-Bold', 'LiberationMono-Bold.ttf'],
  ] as const)('%s is drawn with %s and its vertical metrics', (font, file) => {
    const { ascent, descent } = SCREEN_FACES[font];
    expect(verticalMetrics(`${FONTS}/${file}`)).toEqual({ ascent, descent });
    expect(readFileSync(new URL('./fonts.css', import.meta.url), 'utf8')).toContain(`@print-fonts/${file}`);
  });

  // The form and the register edit and list the same texts the preview draws (CSS), in the same faces.
  it('gives the form and the register the preview stack, over the Sinhala and Tamil files the PDF embeds', () => {
    const css = readFileSync(new URL('./fonts.css', import.meta.url), 'utf8');
    expect(css).toContain(`--print-text-family: ${PRINT_TEXT_FAMILY}, sans-serif;`);
    for (const [family, file] of [
      ['Sinhala', 'NotoSansSinhala-Regular.ttf'],
      ['Sinhala', 'NotoSansSinhala-Bold.ttf'],
      ['Tamil', 'NotoSansTamil-Regular.ttf'],
      ['Tamil', 'NotoSansTamil-Bold.ttf'],
    ]) {
      expect(PRINT_TEXT_FAMILY).toContain(`'Ledrimo Print ${family}'`);
      expect(css).toMatch(new RegExp(`font-family: 'Ledrimo Print ${family}';[^}]*@noto-fonts/${file}`));
    }
  });
});
