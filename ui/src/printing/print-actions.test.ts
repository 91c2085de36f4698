import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { BatchLeaf, ChequeData, PrintFontFile } from '../core/core';
import type { FontFetcher } from '../core/print-fonts';
import { loadCoreForTests, MapStore } from '../core/testing';
import { prepareBatchFile, preparePrintFile, type PrintAction } from './print-actions';

const work = mkdtempSync(join(tmpdir(), 'ledrimo-print-actions-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

/** The files the build ships, read from the Debian packages they come from; records what was asked. */
function packageFonts() {
  const asked: PrintFontFile[] = [];
  const fetchFont: FontFetcher = async (fileName) => {
    asked.push(fileName);
    const folder = fileName.startsWith('Noto') ? 'noto' : 'liberation';
    return new Uint8Array(await readFile(`/usr/share/fonts/truetype/${folder}/${fileName}`));
  };
  return { asked, fetchFont };
}

/** Inputs on a fresh core (no font loaded yet) for a cheque to `payee` on a template named `name`. */
async function inputsFor(payee: string, name: string) {
  const core = await loadCoreForTests();
  const snapshot = core.createAppState(new MapStore()).snapshot();
  const data = { ...core.newCheque(snapshot.activeTemplate.id), payee, amount: 100, amountInWords: 'One Hundred Rupees Only' };
  const choices = { printer: 'Q', feedStyle: 'horizontal', trayAlignment: 'center' };
  return { core, data, template: { ...snapshot.activeTemplate, name }, calibration: snapshot.calibration, choices };
}

const pdfText = (bytes: Uint8Array, name: string) => {
  const path = join(work, `${name}.pdf`);
  writeFileSync(path, bytes);
  return execFileSync('pdftotext', ['-enc', 'UTF-8', path, '-'], { encoding: 'utf8' });
};

describe('preparing a file loads the fonts it prints with', () => {
  it.each<[PrintAction, string, string, string, PrintFontFile]>([
    ['printCheque', 'இலங்கை வங்கி', 'Standard', '** இலங்கை வங்கி **', 'NotoSansTamil-Regular.ttf'],
    // The heading is bold: its bold face is the one loaded.
    ['testSheet', 'Lanka Hospitals', 'Amāna Bank', 'ALIGNMENT TEST: Amāna Bank', 'LiberationSans-Bold.ttf'],
    ['testSheet', 'Lanka Hospitals', 'ශ්‍රී ලංකා බැංකුව', 'ALIGNMENT TEST: ශ්‍රී ලංකා බැංකුව', 'NotoSansSinhala-Bold.ttf'],
  ])('%s with payee %s and template %s reads back as typed', async (action, payee, name, expected, face) => {
    const inputs = await inputsFor(payee, name);
    const { asked, fetchFont } = packageFonts();
    const prepared = await preparePrintFile(action, inputs, fetchFont);
    if (!prepared.ok) throw new Error(prepared.status.message);
    expect(asked, 'only the face the file prints with, once').toEqual([face]);
    expect(pdfText(prepared.file.bytes, `${action}-${name}`)).toContain(expected);
  });

  it('refuses with a message naming the font when it cannot be fetched', async () => {
    const inputs = await inputsFor('ශ්‍රී ලංකා ටෙලිකොම්', 'Standard');
    const prepared = await preparePrintFile('printCheque', inputs, () => Promise.reject(new Error('the disk is gone')));
    expect(prepared).toEqual({
      ok: false,
      status: { state: 'error', message: 'Could not load the print font NotoSansSinhala-Regular.ttf: the disk is gone' },
    });
  });
});

describe('a batch file', () => {
  const leavesOf = (payees: string[], data: ChequeData): BatchLeaf[] =>
    payees.map((payee, i) => ({ rowId: `rec-${i}`, rowName: `Row ${i + 3} (to ${payee})`, leafNumber: null, cheque: { ...data, payee } }));

  it('loads the fonts of every page and prints each row on its own page', async () => {
    const { data, ...inputs } = await inputsFor('', 'Standard');
    const { asked, fetchFont } = packageFonts();
    const leaves = leavesOf(['Alpha Traders', 'இலங்கை வங்கி', 'ශ්‍රී ලංකා ටෙලිකොම්'], data);
    const prepared = await prepareBatchFile(leaves, inputs, fetchFont);
    if (!prepared.ok) throw new Error(prepared.status.message);
    expect(asked.sort()).toEqual(['NotoSansSinhala-Regular.ttf', 'NotoSansTamil-Regular.ttf']);
    const pages = pdfText(prepared.file.bytes, 'batch').split('\f');
    expect(pages).toHaveLength(4); // pdftotext ends each page with a form feed
    leaves.forEach((leaf, i) => expect(pages[i]).toContain(`** ${leaf.cheque.payee} **`));
  });

  it('is refused whole, naming the first row it cannot print', async () => {
    const { data, ...inputs } = await inputsFor('', 'Standard');
    const { fetchFont } = packageFonts();
    const leaves = leavesOf(['Alpha Traders', '中文 Lanka'], data);
    const prepared = await prepareBatchFile(leaves, inputs, fetchFont);
    expect(prepared.ok).toBe(false);
    if (!prepared.ok) expect(prepared.status.message).toMatch(/^Row 4 \(to 中文 Lanka\): .*中/);
  });
});
