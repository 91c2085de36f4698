// Batches in Chromium: a payment list imported, reviewed, edited and saved
// into the register, removed again, and printed from a cheque book as a
// plain browser prints it (one PDF in a new tab, its printed pages counted).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, screenshot } from './harness.mjs';
import { button, chequeNumber } from './cheque-steps.mjs';

const TODAY = '2026-12-15';
const TEMPLATE = 'sri-lanka-cts-standard';
const SINHALA = 'සුනිල් ස්ටෝර්ස්';

const importDialog = (page) => page.locator('[data-testid="import-payments-dialog"]');
const batchesDialog = (page) => page.locator('[data-testid="batches-dialog"]');
const runDialog = (page) => page.locator('[data-testid="batch-run-dialog"]');
const rowAt = (page, line) => importDialog(page).locator(`[data-testid="batch-row"][data-line="${line}"]`);

/** Picks the file through "Import Payments…" as a user would. */
async function importFile(page, name, text) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('[data-testid="import-payments"]').click()]);
  await chooser.setFiles({ name, mimeType: 'text/csv', buffer: Buffer.from(text, 'utf8') });
  await importDialog(page).waitFor();
}

/** The review's rows: line, then payee, amount, words, date, crossing and number, or the refusals. */
function reviewRows(page) {
  return importDialog(page)
    .locator('[data-testid="batch-row"]')
    .evaluateAll((rows) =>
      rows.map((row) => [...row.querySelectorAll('td')].slice(1, -1).map((cell) => cell.innerText.trim())),
    );
}

describe('batches', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('imports a list, shows refused rows with their lines, saves only what the user kept and removes it again', async () => {
    const app = await openApp(browser, { now: TODAY });
    try {
      const { page } = app;
      const csv =
        '\uFEFFPayee;Amount;Date;Crossing;Name on Cheque\r\n' +
        'Perera;"25,000.00";31/12/2026;A/C Payee;Perera Traders (Pvt) Ltd\r\n' +
        `Sunil;"1,250.50";2026-12-20;Crossed;${SINHALA}\r\n` +
        'Bad;abc;31/12/2026;;Bad Amount Ltd\r\n' +
        'Left;500;;;Left Out Co\r\n';
      await importFile(page, 'december.csv', csv);

      assert.equal(await importDialog(page).locator('[data-testid="column-payee"]').inputValue(), '0');
      // The keyboard stays in the review.
      for (let i = 0; i < 30; i += 1) await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => !!document.activeElement?.closest('[data-testid="import-payments-dialog"]')), true);
      let rows = await reviewRows(page);
      assert.equal(rows.length, 4, 'no row dropped');
      assert.deepEqual(rows[0], ['2', 'Perera', '25,000.00', 'Twenty Five Thousand Rupees and Zero Cents Only', '2026-12-31', 'A/C Payee', '']);
      assert.deepEqual(rows[1].slice(0, 3), ['3', 'Sunil', '1,250.50']);
      assert.equal(rows[1][5], 'Crossed');
      assert.equal(rows[2][0], '4');
      assert.match(rows[2][1], /^Line 4: .*abc/);
      // An empty date takes today's, as the form does.
      assert.equal(rows[3][4], TODAY);

      // The names to print are in another column.
      await importDialog(page).locator('[data-testid="column-payee"]').selectOption({ label: 'Name on Cheque' });
      rows = await reviewRows(page);
      assert.deepEqual(
        rows.filter((row) => row.length > 2).map((row) => row[1]),
        ['Perera Traders (Pvt) Ltd', SINHALA, 'Left Out Co'],
      );
      assert.match(rows[2][1], /^Line 4: /, 'the refused row stays refused');

      // One row left out, the refused one mended.
      await rowAt(page, 5).locator('[data-testid="batch-include"]').uncheck();
      await rowAt(page, 4).locator('[data-testid="batch-edit"]').click();
      const editor = importDialog(page).locator('[data-testid="batch-row-editor"]');
      await editor.locator('input[name="amount"]').fill('750');
      await button(editor, 'Check Row').click();
      rows = await reviewRows(page);
      assert.deepEqual(rows[2].slice(0, 4), ['4', 'Bad Amount Ltd', '750.00', 'Seven Hundred Fifty Rupees and Zero Cents Only']);
      assert.equal(await importDialog(page).locator('[data-testid="batch-total"]').innerText(), '3 cheques · Rs. 27,000.50');
      await screenshot(page, 'batch-review');
      assert.deepEqual(await readRegister(page), [], 'nothing stored while reviewing');

      await button(importDialog(page), 'Save Batch').click();
      await batchesDialog(page).waitFor();
      assert.equal(await importDialog(page).count(), 0);
      const saved = await readRegister(page);
      assert.deepEqual(
        saved.map((record) => [record.payee, record.amount, record.status, record.bankId]),
        [
          ['Perera Traders (Pvt) Ltd', 25000, 'saved', TEMPLATE],
          [SINHALA, 1250.5, 'saved', TEMPLATE],
          ['Bad Amount Ltd', 750, 'saved', TEMPLATE],
        ],
      );
      assert.equal(new Set(saved.map((record) => record.batchId)).size, 1);
      assert.equal(await batchesDialog(page).locator('[data-testid="batch-summary"]').count(), 1);

      await button(batchesDialog(page), 'Remove batch').click();
      await page.waitForFunction(() => !document.querySelector('[data-testid="batch-summary"]'));
      assert.deepEqual(await readRegister(page), []);
      await page.keyboard.press('Escape');
      assert.equal(await batchesDialog(page).count(), 0);
      assert.equal(await page.locator('[data-testid="open-batches"]').count(), 0);

      // The chosen columns are kept for the next list.
      await importFile(page, 'january.csv', 'Payee,Amount,Date,Crossing,Name on Cheque\nX,10,,,Kept Column Ltd\n');
      assert.equal((await reviewRows(page))[0][1], 'Kept Column Ltd');
      await page.keyboard.press('Escape');
      assert.equal(await importDialog(page).count(), 0);
      assert.deepEqual(await readRegister(page), []);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('moves the preview from cheque to cheque with the arrow keys, passing over refused rows and scrolling along', async () => {
    const app = await openApp(browser, { now: TODAY });
    try {
      const { page } = app;
      const more = Array.from({ length: 30 }, (_, i) => `More ${i + 1},${i + 1}\n`).join('');
      await importFile(page, 'keys.csv', `Payee,Amount\nFirst Ltd,100\nBad,abc\nSecond Ltd,200\n${more}`);
      const previewPayee = () => importDialog(page).locator('[data-testid="batch-preview"] [data-testid="preview-payee"]').innerText();
      const focusedLine = () =>
        page.evaluate(() => {
          const focused = document.activeElement;
          return focused instanceof HTMLElement && focused.dataset.testid === 'batch-row' ? focused.dataset.line : null;
        });
      /** The lines marked as chosen: for assistive technology, and on screen. */
      const marked = async () => [
        await importDialog(page).locator('[data-testid="batch-row"][aria-selected="true"]').evaluateAll((rows) => rows.map((row) => row.dataset.line)),
        await importDialog(page).locator('[data-testid="batch-row"].batch-shown').evaluateAll((rows) => rows.map((row) => row.dataset.line)),
      ];

      // Tab reaches the review at the row shown.
      for (let i = 0; i < 20 && (await focusedLine()) === null; i += 1) await page.keyboard.press('Tab');
      assert.equal(await focusedLine(), '2');
      assert.equal(await previewPayee(), '** First Ltd **');
      assert.deepEqual(await marked(), [['2'], ['2']]);

      await page.keyboard.press('ArrowUp');
      assert.equal(await focusedLine(), '2', 'nothing above the first row');

      await page.keyboard.press('ArrowDown');
      assert.equal(await focusedLine(), '4', 'the refused row has no cheque to show');
      assert.equal(await previewPayee(), '** Second Ltd **');
      assert.deepEqual(await marked(), [['4'], ['4']]);
      assert.equal(await rowAt(page, 3).getAttribute('aria-selected'), null);

      await page.keyboard.press('ArrowUp');
      assert.equal(await focusedLine(), '2');
      assert.equal(await previewPayee(), '** First Ltd **');
      assert.deepEqual(await marked(), [['2'], ['2']]);

      // Down to the last row: the review scrolls along and the preview stays in sight.
      for (let i = 0; i < 40; i += 1) await page.keyboard.press('ArrowDown');
      assert.equal(await focusedLine(), '34');
      assert.equal(await previewPayee(), '** More 30 **');
      const inSight = (locator) =>
        locator.evaluate((element) => {
          const body = element.closest('.dialog-body').getBoundingClientRect();
          const box = element.getBoundingClientRect();
          return box.top >= body.top && box.bottom <= body.bottom;
        });
      assert.equal(await rowAt(page, 34).evaluate((row) => row.closest('.dialog-body').scrollTop > 0), true);
      assert.equal(await inSight(rowAt(page, 34)), true);
      assert.equal(await inSight(importDialog(page).locator('[data-testid="batch-preview"]')), true);
      await screenshot(page, 'batch-review-keys');

      // Tab still stays in the review, and Escape still closes it.
      for (let i = 0; i < 5; i += 1) await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => !!document.activeElement?.closest('[data-testid="import-payments-dialog"]')), true);
      await page.keyboard.press('Escape');
      assert.equal(await importDialog(page).count(), 0);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('prints a 30-row batch as one PDF, recording only the pages the user counts, a jammed leaf spoiled between', async () => {
    const book = { id: 'book-1', templateId: TEMPLATE, firstLeaf: '000101', lastLeaf: '000150', startedOn: '2026-12-01', closed: false };
    const app = await openApp(browser, { now: TODAY, storage: { cheque_desktop_books: JSON.stringify([book]) } });
    const work = mkdtempSync(join(tmpdir(), 'ledrimo-batch-'));
    try {
      const { page, context } = app;
      const payees = Array.from({ length: 30 }, (_, i) => (i === 9 ? SINHALA : `Supplier ${i + 1} (Pvt) Ltd`));
      const csv = 'Payee,Amount,Date\n' + payees.map((payee, i) => `${payee},"${(i + 1) * 1000}.00",31/12/2026`).join('\n') + '\n';
      await importFile(page, 'month-end.csv', csv);
      assert.equal((await reviewRows(page)).length, 30);
      await button(importDialog(page), 'Save Batch').click();
      await batchesDialog(page).waitFor();
      await button(batchesDialog(page), 'Print Batch').click();
      await runDialog(page).waitFor();
      assert.equal(await runDialog(page).locator('[data-testid="batch-prompt"]').innerText(), 'Insert leaf 1 of 30');
      // The form moves past the leaf the run waits for.
      assert.equal(await chequeNumber(page).inputValue(), '000102');

      /** Opens the rows still waiting as one file; its pages' texts as pdftotext reads them. */
      const openFile = async (name) => {
        const [tab] = await Promise.all([context.waitForEvent('page'), button(runDialog(page), 'Open as one PDF').click()]);
        const bytes = await page.evaluate(async (address) => [...new Uint8Array(await (await fetch(address)).arrayBuffer())], tab.url());
        await tab.close();
        const pdf = join(work, name);
        writeFileSync(pdf, Uint8Array.from(bytes));
        return execFileSync('pdftotext', ['-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' }).split('\f').slice(0, -1);
      };
      const opened = () => runDialog(page).locator('[data-testid="batch-opened"]');

      let pages = await openFile('first.pdf');
      assert.equal(pages.length, 30);
      pages.forEach((text, i) => assert.ok(text.includes(`** ${payees[i]} **`), `page ${i + 1} is row ${i + 1}:\n${text}`));
      assert.match(await opened().innerText(), /The PDF of 30 cheques \(rows 1 to 30 on leaves 000101 to 000130\) opened/);
      // Nothing is recorded, nor can the dialog be left, before the pages are counted.
      assert.equal((await readRegister(page)).filter((record) => record.status === 'printed').length, 0);
      await page.keyboard.press('Escape');
      assert.equal(await opened().count(), 1);
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'batch-count-input');

      // Page 7 jammed: six printed.
      await page.keyboard.type('31');
      assert.equal(await button(runDialog(page), 'Record').isDisabled(), true, 'more pages than the file has');
      await runDialog(page).locator('[data-testid="batch-count-input"]').fill('6');
      await button(runDialog(page), 'Record').click();
      await runDialog(page).locator('[data-testid="batch-prompt"]', { hasText: 'Insert leaf 7 of 30' }).waitFor();
      assert.match(await runDialog(page).locator('[data-testid="batch-run-cheque"]').innerText(), /^Leaf 000107: Supplier 7 /);
      await button(runDialog(page), 'Spoil and retry').click();
      await page.locator('[data-testid="spoil-reason"]').fill('Jammed in the printer');
      await button(page.locator('[data-testid="spoil-dialog"]'), 'Mark Spoiled').click();
      await runDialog(page).locator('[data-testid="batch-run-cheque"]', { hasText: 'Leaf 000108: Supplier 7 ' }).waitFor();

      pages = await openFile('rest.pdf');
      assert.equal(pages.length, 24);
      assert.ok(pages[0].includes('** Supplier 7 (Pvt) Ltd **'));
      assert.ok(pages[3].includes(`** ${SINHALA} **`));
      assert.match(await opened().innerText(), /rows 7 to 30 on leaves 000108 to 000131/);
      await page.keyboard.press('Enter');
      await runDialog(page).locator('[data-testid="batch-run-message"]', { hasText: 'Batch finished: 30 of 30 cheques printed.' }).waitFor();
      await screenshot(page, 'batch-run-finished');

      const records = await readRegister(page);
      const printed = records.filter((record) => record.status === 'printed');
      assert.equal(records.length, 31, 'each row recorded once, and the spoiled leaf');
      assert.deepEqual(
        printed.map((record) => record.payee).sort(),
        [...payees].sort(),
        'every row printed exactly once',
      );
      const numbers = printed.map((record) => Number(record.chequeNumber)).sort((a, b) => a - b);
      assert.deepEqual(numbers, [...Array.from({ length: 6 }, (_, i) => 101 + i), ...Array.from({ length: 24 }, (_, i) => 108 + i)]);
      const spoiled = records.filter((record) => record.status === 'spoiled');
      assert.deepEqual(
        spoiled.map((record) => [record.chequeNumber, record.payee, record.spoiledReason]),
        [['000107', 'Supplier 7 (Pvt) Ltd', 'Jammed in the printer']],
      );
      assert.equal(printed.find((record) => record.payee === 'Supplier 7 (Pvt) Ltd').chequeNumber, '000108');

      await page.keyboard.press('Escape');
      assert.equal(await runDialog(page).count(), 0);
      assert.equal(await page.locator('[data-testid="open-batches"]').count(), 0, 'no batch waits any more');
      assert.equal(await chequeNumber(page).inputValue(), '000132');
      assert.deepEqual(app.errors, []);
    } finally {
      rmSync(work, { recursive: true, force: true });
      await app.close();
    }
  });
});
