// Cheque books in Chromium: the form numbered from a book, a used leaf
// refused, the leaf audit with its CSV, and the reminder of a book running out.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, screenshot } from './harness.mjs';
import {
  addBook,
  auditDialog,
  auditRows,
  bookRows,
  booksDialog,
  button,
  chequeNumber,
  downloadedText,
  fillCheque,
  printCheque,
} from './cheque-steps.mjs';

const TODAY = '2026-12-15';
const TEMPLATE = 'sri-lanka-cts-standard';

describe('cheque books', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('numbers the form from a book, refuses a used leaf and audits a skipped one', async () => {
    const app = await openApp(browser, { now: TODAY });
    try {
      const { page, context } = app;
      await page.locator('[data-testid="open-cheque-books"]').click();
      await booksDialog(page).waitFor();

      // A refused book says why and adds nothing.
      await addBook(page, { 'First Leaf': '000101', 'Last Leaf': '000100' });
      assert.equal(await page.locator('[data-testid="add-book-error"]').innerText(), 'The last leaf number comes before the first.');
      assert.equal(await bookRows(page).then((rows) => rows.length), 0);

      await addBook(page, { 'Account Name': 'Perera Traders', 'First Leaf': '000101', 'Last Leaf': '000150' });
      assert.deepEqual(await bookRows(page), [['Perera Traders', '000101–000150', '0', '50', 'In use']]);
      assert.equal(await page.locator('[data-testid="add-book-error"]').count(), 0);

      // The keyboard stays in the dialog, and Escape closes it.
      for (let i = 0; i < 12; i += 1) await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => !!document.activeElement?.closest('[data-testid="cheque-books-dialog"]')), true);
      await page.keyboard.press('Escape');
      assert.equal(await booksDialog(page).count(), 0);
      assert.equal(await chequeNumber(page).inputValue(), '000101');

      await fillCheque(page, 'Nimal Perera', '2500');
      await printCheque(page);
      // The leaf is used: the form starts the next cheque on the next leaf.
      assert.equal(await chequeNumber(page).inputValue(), '000102');
      assert.equal(await page.locator('#payee').inputValue(), '');

      // Typing the used number again is refused, for saving and for printing.
      const notice = 'Cheque number 000101 was already used by the cheque to Nimal Perera dated 2026-12-15.';
      await fillCheque(page, 'Kamal Silva', '100', '000101');
      assert.equal(await page.locator('[data-testid="used-leaf-notice"]').innerText(), notice);
      await page.locator('[data-testid="save-cheque"]').click();
      await page.locator('[data-testid="toast"]', { hasText: notice }).waitFor();
      await page.locator('[data-testid="toolbar-print"]').click();
      const tabsBefore = context.pages().length;
      await button(page.locator('[data-testid="print-dialog"]'), 'Print Cheque Now').click();
      assert.equal(await page.locator('[data-testid="print-status"]').innerText(), notice);
      assert.equal(context.pages().length, tabsBefore, 'no file was opened');
      await screenshot(page, 'cheque-books-used-leaf');
      await page.keyboard.press('Escape');
      assert.equal((await readRegister(page)).length, 1);

      // A cheque printed one leaf further on leaves 000102 missing.
      await fillCheque(page, 'Kamal Silva', '100', '000103');
      await printCheque(page);
      assert.equal(await chequeNumber(page).inputValue(), '000102');

      await page.locator('[data-testid="open-cheque-books"]').click();
      assert.deepEqual(await bookRows(page), [['Perera Traders', '000101–000150', '2', '48', 'In use']]);
      await button(booksDialog(page), 'Leaf Audit').click();
      await auditDialog(page).waitFor();
      const leaves = await auditRows(page);
      assert.equal(leaves.length, 50);
      assert.deepEqual(leaves.slice(0, 4), [
        ['000101', 'printed', 'Nimal Perera', TODAY],
        ['000102', 'missing', '', ''],
        ['000103', 'printed', 'Kamal Silva', TODAY],
        ['000104', 'unused', '', ''],
      ]);
      assert.deepEqual(leaves.at(-1), ['000150', 'unused', '', '']);
      await screenshot(page, 'cheque-books-leaf-audit');

      const [download] = await Promise.all([page.waitForEvent('download'), button(auditDialog(page), 'Export CSV').click()]);
      assert.equal(download.suggestedFilename(), 'leaf_audit_000101-000150.csv');
      const csv = (await downloadedText(download)).split('\n');
      assert.equal(csv[0], 'Leaf No,Outcome,Record ID,Payee,Date');
      assert.match(csv[1], /^000101,printed,rec-\d+,"Nimal Perera",2026-12-15$/);
      assert.match(csv[2], /^000102,missing,/);
      assert.equal(csv.length, 51);

      // Escape closes the audit first, then the books.
      await page.keyboard.press('Escape');
      assert.equal(await auditDialog(page).count(), 0);
      assert.equal(await booksDialog(page).count(), 1);
      await page.keyboard.press('Escape');
      assert.equal(await booksDialog(page).count(), 0);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('reminds the user once five leaves or fewer are left', async () => {
    const book = { id: 'book-1', templateId: TEMPLATE, firstLeaf: '000101', lastLeaf: '000150', startedOn: '2026-12-01', closed: false };
    // 44 of the 50 leaves printed already.
    const records = Array.from({ length: 44 }, (_, i) => ({
      id: `rec-${i}`,
      bankId: TEMPLATE,
      chequeType: 'account_payee',
      chequeNumber: String(101 + i).padStart(6, '0'),
      date: '2026-12-01',
      payee: `Payee ${i}`,
      amount: 100,
      amountInWords: '',
      status: 'printed',
      createdAt: '2026-12-01T08:00:00.000Z',
      printedAt: '2026-12-01T08:00:00.000Z',
    }));
    const app = await openApp(browser, {
      now: TODAY,
      storage: { cheque_desktop_books: JSON.stringify([book]), cheque_desktop_records: JSON.stringify(records) },
    });
    try {
      const { page } = app;
      await page.waitForFunction(() => document.querySelector('#cheque-number')?.value === '000145');
      const reminder = page.locator('[data-testid="book-reminder"]');
      assert.equal(await reminder.count(), 0);

      await fillCheque(page, 'Nimal Perera', '2500');
      await printCheque(page);
      assert.equal(await reminder.innerText(), '5 leaves left in this cheque book');
      assert.equal(await chequeNumber(page).inputValue(), '000146');
      await screenshot(page, 'cheque-books-reminder');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
