// The WebAssembly core prints Sinhala, Tamil and Latin beyond Latin-1 exactly
// as the native programs do: same shaping, same subsets, same bytes.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import createLedrimoCore, { type RawCoreModule } from './generated/ledrimo-core.mjs';

const cli = fileURLToPath(new URL('../../../build/bin/ledrimo-cli', import.meta.url));
// The Debian packages' files, which the interface ships.
const fontPath = (file: string) =>
  join(file.startsWith('Liberation') ? '/usr/share/fonts/truetype/liberation' : '/usr/share/fonts/truetype/noto', file);

let raw: RawCoreModule;
let work: string;

beforeAll(async () => {
  const wasmBinary = readFileSync(fileURLToPath(new URL('./generated/ledrimo-core.wasm', import.meta.url)));
  raw = (await createLedrimoCore({ wasmBinary })) as RawCoreModule;
  work = mkdtempSync(join(tmpdir(), 'ledrimo-scripts-'));
});

afterAll(() => rmSync(work, { recursive: true, force: true }));

const chequeTemplate = {
  id: 'default',
  name: 'Amāna Bank',
  bankName: 'Amāna Bank',
  width: 180,
  height: 90,
  fields: {
    date: { x: 120.5, y: 7.5 },
    payee: { x: 18, y: 20.5 },
    amountInWords: { x: 18, y: 31, maxWidth: 90 },
    amount: { x: 125, y: 38 },
  },
};
const calibration = { feedStyle: 'horizontal', trayAlignment: 'center' };

const cheque = {
  bankId: 'default',
  chequeType: 'account_payee',
  date: '2026-12-16',
  payee: 'ශ්‍රී ලංකා ටෙලිකොම්',
  amount: 1250,
  amountInWords: 'இலங்கை வங்கி and Amāna Bank one thousand two hundred fifty only',
};

const printedMembers = [cheque.chequeType, cheque.date, cheque.payee, cheque.amount, cheque.amountInWords] as const;

describe('print fonts in the WebAssembly core', () => {
  it('refuses to print until the fonts a text needs are given, then names none', () => {
    const texts = JSON.stringify([cheque.payee, cheque.amountInWords]);
    const needed = JSON.parse(raw.printFontsNeeded(texts)) as string[];
    expect(needed).toEqual(['LiberationSans-Regular.ttf', 'NotoSansSinhala-Regular.ttf', 'NotoSansTamil-Regular.ttf']);

    // The payee is drawn first, so its font is the one named.
    const refused = raw.renderChequePdf(...printedMembers, '{}', '{}', 'horizontal', 'center');
    expect(refused.ok).toBe(false);
    if (!refused.ok) expect(refused.error).toBe('the print font NotoSansSinhala-Regular.ttf is not loaded');

    for (const file of needed) expect(raw.addPrintFont(file, readFileSync(fontPath(file)))).toBe('');
    expect(JSON.parse(raw.printFontsNeeded(texts))).toEqual([]);
  });

  it('writes the same bytes as the native program for a Sinhala cheque', () => {
    for (const file of JSON.parse(raw.printFontsNeeded(JSON.stringify([cheque.payee, cheque.amountInWords]))) as string[]) {
      raw.addPrintFont(file, readFileSync(fontPath(file)));
    }
    const result = raw.renderChequePdf(...printedMembers, JSON.stringify(chequeTemplate), JSON.stringify(calibration), '', '');
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.unprintableNotice).toBeNull();

    expect(existsSync(cli), 'the native build comes first').toBe(true);
    const inputs = { cheque, template: chequeTemplate, calibration };
    for (const [name, value] of Object.entries(inputs)) writeFileSync(join(work, `${name}.json`), JSON.stringify(value));
    const output = join(work, 'native.pdf');
    execFileSync(cli, ['render', '--cheque', join(work, 'cheque.json'), '--template', join(work, 'template.json'),
      '--calibration', join(work, 'calibration.json'), '-o', output]);
    const native = readFileSync(output);
    expect(Buffer.from(result.bytes).equals(native)).toBe(true);
    expect(execFileSync('pdftotext', [output, '-'], { encoding: 'utf8' })).toContain('** ශ්‍රී ලංකා ටෙලිකොම් **');
  });

  it('takes only the files the program was built with', () => {
    expect(raw.addPrintFont('Comic.ttf', new Uint8Array([1, 2, 3]))).toBe('"Comic.ttf" is not a print font');
    expect(raw.addPrintFont('NotoSansTamil-Bold.ttf', new Uint8Array([1, 2, 3]))).toBe(
      'the print font NotoSansTamil-Bold.ttf differs from the one this program was built with',
    );
    // A template name prints in bold.
    expect(JSON.parse(raw.printFontsNeeded(JSON.stringify([{ field: 'templateName', text: 'இலங்கை' }])))).toEqual(['NotoSansTamil-Bold.ttf']);
  });
});
