// A cheque composed in the real window, printed from the print dialog onto a
// private CUPS queue with the cups-pdf printer (tests/print/run.sh starts it).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, root, startHost, storedRecords } from '../host/harness.mjs';

const queue = process.env.LEDRIMO_CUPS_QUEUE;
const outFolder = process.env.LEDRIMO_CUPS_OUT;
const cli = join(root, 'build/bin/ledrimo-cli');

const printedFiles = () => readdirSync(outFolder).filter((name) => name.endsWith('.pdf')).sort();

/** The one new file cups-pdf wrote, once it is complete (it appears while still being written). */
async function waitForNewFile(before, driver) {
  let found = [];
  const complete = (file) => {
    try {
      execFileSync('pdfinfo', [file], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  };
  await driver.wait(
    async () => {
      found = printedFiles().filter((name) => !before.includes(name));
      return found.length === 1 && complete(join(outFolder, found[0]));
    },
    60000,
    'cups-pdf wrote no complete file',
  );
  return join(outFolder, found[0]);
}

/** The words of a PDF with their boxes in points, as poppler reads them. */
function wordsOf(pdf) {
  const html = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' });
  const words = [];
  for (const match of html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)) {
    words.push({ x: Number(match[1]), y: Number(match[2]), text: match[5].replaceAll('&amp;', '&') });
  }
  return words;
}

function pageSizeOf(pdf) {
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  return /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info).slice(1).map(Number);
}

// CUPS keeps each job's document, as submitted, in its spool (d<job>-<document>).
const spool = process.env.LEDRIMO_CUPS_SPOOL;
const queuedDocuments = () => readdirSync(spool).filter((name) => /^d\d+-\d+$/.test(name)).sort();

/** A PDF's page as grey pixels at 100 dpi. */
function greyPage(pdf) {
  const pgm = execFileSync('pdftoppm', ['-r', '100', '-gray', '-singlefile', pdf], { maxBuffer: 64 << 20 });
  const [header, width, height] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(pgm.subarray(0, 40).toString('latin1'));
  return { width: Number(width), height: Number(height), pixels: pgm.subarray(header.length) };
}

/** How many pixels of two one-page PDFs differ clearly (edges may shift by a shade). */
function differingPixels(a, b) {
  const [one, two] = [greyPage(a), greyPage(b)];
  assert.deepEqual([one.width, one.height], [two.width, two.height]);
  let count = 0;
  for (let i = 0; i < one.pixels.length; i += 1) if (Math.abs(one.pixels[i] - two.pixels[i]) > 96) count += 1;
  return { count, total: one.pixels.length };
}

const stored = async (driver) => (await inPage(driver, 'return window.__LEDRIMO_BRIDGE__.store.getAll();')).value;

describe('printing from the desktop window', { timeout: 300000 }, () => {
  let home;
  let work;
  before(() => {
    assert.ok(queue && outFolder, 'run through tests/print/run.sh, which starts the private cupsd');
    home = makeHome();
    work = mkdtempSync(join(tmpdir(), 'ledrimo-print-'));
  });
  after(() => {
    home.remove();
    rmSync(work, { recursive: true, force: true });
  });

  it('prints the cheque where the cheque PDF puts it, records it as printed, and prints both tests', async () => {
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await openInterface(driver);
      const css = (selector) => driver.findElement(By.css(selector));
      await driver.findElement(By.id('payee')).sendKeys('Lanka Hospitals PLC');
      await driver.findElement(By.id('amount')).sendKeys('48250.75');
      // A date three months ahead, chosen with the month grid beside the date field.
      await css('button[aria-label="Choose a date"]').click();
      for (let month = 0; month < 3; month += 1) await css('button[aria-label="Next month"]').click();
      await css('[data-testid="date-picker"] button.date-picker-day:nth-of-type(9)').click();
      const shownDate = await driver.findElement(By.id('cheque-date')).getAttribute('value');
      assert.match(shownDate, /^09\/\d{2}\/\d{4}$/, 'the field shows the date day first');
      const date = shownDate.split('/').reverse().join('-');
      await css('[data-testid="toolbar-print"]').click();

      const select = css('[data-testid="printer-select"]');
      await driver.wait(async () => (await select.getAttribute('value')) === queue, 20000, `${queue} not listed`);
      await driver.findElement(By.xpath('//button[normalize-space()="Horizontal"]')).click();
      assert.equal(await css('[data-testid="print-size-badge"]').getText(), '180 × 90 mm');

      const before = printedFiles();
      await css('[data-testid="print-now"]').click();
      const status = css('[data-testid="print-status"]');
      await driver.wait(async () => (await status.getText()).startsWith('Sent to printer'), 30000);
      assert.match(await status.getText(), new RegExp(`request id is ${queue}-\\d+`));
      assert.match(await status.getAttribute('class'), /print-status-success/);
      const output = await waitForNewFile(before, driver);

      // The register holds it as printed and the payee is remembered.
      const after = await stored(driver);
      const records = await storedRecords(driver);
      assert.equal(records.length, 1);
      assert.equal(records[0].status, 'printed');
      assert.ok(records[0].printedAt);
      assert.equal(JSON.parse(after.cheque_desktop_payees)[0], 'Lanka Hospitals PLC');
      const calibration = JSON.parse(after.cheque_desktop_calibration);
      assert.deepEqual([calibration.selectedPrinter, calibration.feedStyle, calibration.trayAlignment], [queue, 'horizontal', 'center']);

      // Our own cheque PDF for the same inputs: the printed page carries its
      // words at the same places.
      const { templates } = JSON.parse(after.cheque_desktop_templates);
      writeFileSync(join(work, 'cheque.json'), JSON.stringify(records[0]));
      writeFileSync(join(work, 'template.json'), JSON.stringify(templates[0]));
      writeFileSync(join(work, 'calibration.json'), after.cheque_desktop_calibration);
      const expectedPdf = join(work, 'expected.pdf');
      execFileSync(cli, ['render', '--cheque', join(work, 'cheque.json'), '--template', join(work, 'template.json'),
        '--calibration', join(work, 'calibration.json'), '-o', expectedPdf]);
      const expected = wordsOf(expectedPdf);
      const printed = wordsOf(output);
      for (const needle of ['Lanka', 'Hospitals', 'PLC', 'Forty', 'Seventy', '48,250.75']) {
        assert.ok(expected.some((word) => word.text.includes(needle)), `our PDF lacks ${needle}`);
      }
      // The crossing's turned text comes apart differently in each reading;
      // the data texts and date digits are what must land in place.
      const dataWords = new Set(
        `${records[0].payee} ${records[0].amountInWords} 48,250.75 ** 0 1 2 3 4 5 6 7 8 9`.split(' '),
      );
      const placed = expected.filter((word) => dataWords.has(word.text));
      assert.ok(placed.length >= 20, `only ${placed.length} data words in our PDF`);
      for (const word of placed) {
        const match = printed.find((candidate) => candidate.text === word.text && Math.abs(candidate.x - word.x) < 1 && Math.abs(candidate.y - word.y) < 1);
        assert.ok(match, `"${word.text}" at (${word.x}, ${word.y}) is not on the printed page`);
      }
      const digits = expected.filter((word) => /^\d$/.test(word.text)).map((word) => word.text).join('');
      const [year, month] = date.split('-');
      assert.equal(digits, `09${month}${year.slice(2)}`, 'the date digits, year boxes 5 and 6 left to the leaf');
      assert.deepEqual(pageSizeOf(output).map(Math.round), [595, 842]);

      // Both test prints land on the queue too; neither counts as a printed cheque.
      for (const [button, present, absent] of [
        ['Test Sheet', 'ALIGNMENT TEST:', 'PLACE YOUR PHYSICAL CHEQUE'],
        ['A4 Ruler Test', 'PLACE YOUR PHYSICAL CHEQUE', 'LANKA HOSPITALS'],
      ]) {
        const earlier = printedFiles();
        await driver.findElement(By.xpath(`//button[normalize-space()="${button}"]`)).click();
        await driver.wait(async () => (await status.getText()).startsWith('Sent to printer'), 30000, `${button}: ${await status.getText()}`);
        const sheet = await waitForNewFile(earlier, driver);
        const sheetText = execFileSync('pdftotext', [sheet, '-'], { encoding: 'utf8' }).toUpperCase();
        assert.ok(sheetText.includes(present) && !sheetText.includes(absent), `${button}: ${sheetText.slice(0, 300)}`);
      }
      assert.equal((await storedRecords(driver)).length, 1);
    } finally {
      await host.quit();
    }
  });

  // Sinhala and Tamil shaped from the embedded Noto subsets, "ā" from Liberation Sans.
  // cups-pdf turns every job into PostScript (pdftops) and back (Ghostscript),
  // which keeps the glyphs but drops the embedded fonts' ToUnicode maps, so its
  // file cannot be read back as text. What the window put on the queue is read
  // from CUPS's copy of the job; what came out must look exactly like it.
  for (const payee of ['ශ්‍රී ලංකා ටෙලිකොම්', 'இலங்கை வங்கி', 'Amāna Bank']) {
    it(`prints the payee "${payee}" onto the queue as typed`, async () => {
      const host = await startHost(home.env);
      try {
        const { driver } = host;
        await openInterface(driver);
        const css = (selector) => driver.findElement(By.css(selector));
        await driver.findElement(By.id('payee')).sendKeys(payee);
        assert.equal(await driver.findElement(By.id('payee')).getAttribute('value'), payee, 'typed into the form');
        await driver.findElement(By.id('amount')).sendKeys('1500');
        await css('[data-testid="toolbar-print"]').click();
        const select = css('[data-testid="printer-select"]');
        await driver.wait(async () => (await select.getAttribute('value')) === queue, 20000, `${queue} not listed`);

        const before = printedFiles();
        const jobsBefore = queuedDocuments();
        await css('[data-testid="print-now"]').click();
        const status = css('[data-testid="print-status"]');
        await driver.wait(async () => /^Sent to printer|error|fail|Cannot/i.test(await status.getText()), 30000);
        assert.match(await status.getText(), /^Sent to printer/);
        const output = await waitForNewFile(before, driver);
        const queued = queuedDocuments().filter((name) => !jobsBefore.includes(name));
        assert.equal(queued.length, 1, 'CUPS keeps one new job document');
        const sent = join(spool, queued[0]);

        const text = execFileSync('pdftotext', ['-enc', 'UTF-8', sent, '-'], { encoding: 'utf8' });
        const starred = text.split('\n').filter((line) => line.startsWith('** ') && line.endsWith(' **'));
        assert.ok(starred.includes(`** ${payee} **`), `pdftotext reads the queued job's payee lines as ${JSON.stringify(starred)}`);
        const differing = differingPixels(sent, output);
        assert.ok(differing.count < 50, `${differing.count} of ${differing.total} pixels of the printed page differ from the job`);
      } finally {
        await host.quit();
      }
    });
  }

  it('shows the print service\'s error in red and records nothing when the printer is gone', async () => {
    const env = { ...process.env };
    execFileSync('lpadmin', ['-p', 'GONEQ', '-E', '-v', 'cups-pdf:/', '-m', 'lsb/usr/cups-pdf/CUPS-PDF_opt.ppd'], { env });
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await openInterface(driver);
      const css = (selector) => driver.findElement(By.css(selector));
      const recordsBefore = await storedRecords(driver);
      await driver.findElement(By.id('payee')).sendKeys('Nobody Gets This');
      await driver.findElement(By.id('amount')).sendKeys('10');
      await css('[data-testid="print-bar-print"]').click();
      const select = css('[data-testid="printer-select"]');
      await driver.wait(async () => (await select.findElements(By.css('option[value="GONEQ"]'))).length === 1, 20000);
      await select.findElement(By.css('option[value="GONEQ"]')).click();
      execFileSync('lpadmin', ['-x', 'GONEQ'], { env });

      await css('[data-testid="print-now"]').click();
      const status = css('[data-testid="print-status"]');
      await driver.wait(async () => (await status.getText()).startsWith('lp error: '), 30000);
      assert.match(await status.getText(), /does not exist/);
      assert.match(await status.getAttribute('class'), /print-status-error/);
      assert.equal(await css('[data-testid="print-now"]').isEnabled(), true, 'the user may retry at once');
      assert.deepEqual(await storedRecords(driver), recordsBefore);
    } finally {
      await host.quit();
    }
  });
});
