// One cheque book of 50 leaves through its life in Chromium: numbered
// cheques printed, a jammed leaf spoiled and printed again on the next one,
// the leaf audit accounting for each, and the whole lot backed up, wiped and
// restored to the very same stored texts and the same audit.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, screenshot, waitForStartWrites } from './harness.mjs';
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
  storedData,
  wipeStores,
} from './cheque-steps.mjs';

const TODAY = '2026-12-15';

describe('a cheque book from first leaf to restored backup', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  const openRegister = (page) => page.getByRole('button', { name: /^Cheques Register/ }).click();
  const register = (page) => page.locator('[data-testid="records-browser"]');
  const closeRegister = (page) => button(register(page), 'Close Register').click();

  async function openAudit(page) {
    await page.locator('[data-testid="open-cheque-books"]').click();
    await booksDialog(page).waitFor();
    await button(booksDialog(page), 'Leaf Audit').click();
    await auditDialog(page).waitFor();
  }

  async function closeAudit(page) {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await booksDialog(page).waitFor({ state: 'detached' });
  }

  it('prints, spoils, reprints, audits, backs up and restores one book', async () => {
    const app = await openApp(browser, { now: TODAY });
    try {
      const { page } = app;
      await waitForStartWrites(page);
      await page.locator('[data-testid="open-cheque-books"]').click();
      await addBook(page, { 'Account Name': 'Perera Traders', 'First Leaf': '000101', 'Last Leaf': '000150' });
      await page.keyboard.press('Escape');

      assert.equal(await chequeNumber(page).inputValue(), '000101');
      await fillCheque(page, 'Nimal Perera', '2500');
      await printCheque(page);
      assert.equal(await chequeNumber(page).inputValue(), '000102');

      // Leaf 000101 jammed: spoiled with its reason, then printed again on the next leaf.
      await openRegister(page);
      const nimal = register(page).locator('[data-testid="record-row"]', { hasText: 'Nimal Perera' });
      await nimal.getByRole('combobox', { name: 'Status' }).selectOption('spoiled');
      await page.locator('[data-testid="spoil-reason"]').fill('Jammed in the printer');
      await page.locator('[data-testid="spoil-reason"]').press('Enter');
      await page.locator('[data-testid="toast"]', { hasText: 'Status updated to spoiled' }).waitFor();
      await nimal.getByRole('button', { name: 'Print again on the next leaf' }).click();
      const printDialog = page.locator('[data-testid="print-dialog"]');
      await printDialog.waitFor();
      await page.keyboard.press('Escape');
      await printDialog.waitFor({ state: 'detached' });
      assert.equal(await chequeNumber(page).inputValue(), '000102');
      assert.equal(await page.locator('#payee').inputValue(), 'Nimal Perera');
      await printCheque(page);
      assert.equal(await chequeNumber(page).inputValue(), '000103');

      await fillCheque(page, 'Kamal Silva', '100');
      await printCheque(page);
      assert.equal(await chequeNumber(page).inputValue(), '000104');

      // The spoiled leaf stays in the register and out of the totals.
      await openRegister(page);
      assert.match(
        await page.locator('[data-testid="register-footer"]').innerText(),
        /^Showing 3 cheques • Total Amount: Rs\. 2,600\.00$/,
      );
      await closeRegister(page);

      await openAudit(page);
      assert.deepEqual(await bookRows(page), [['Perera Traders', '000101–000150', '3', '47', 'In use']]);
      const audit = await auditRows(page);
      assert.equal(audit.length, 50);
      assert.deepEqual(audit.slice(0, 4), [
        ['000101', 'spoiled', 'Nimal Perera', TODAY],
        ['000102', 'printed', 'Nimal Perera', TODAY],
        ['000103', 'printed', 'Kamal Silva', TODAY],
        ['000104', 'unused', '', ''],
      ]);
      await closeAudit(page);

      // Backed up, wiped as a dead disk would leave it, restored.
      const before = await storedData(page);
      await openRegister(page);
      const [backup] = await Promise.all([page.waitForEvent('download'), button(register(page), 'Back Up…').click()]);
      const backupText = await downloadedText(backup);
      await wipeStores(page);
      await app.reload();
      await waitForStartWrites(page);
      assert.equal(await chequeNumber(page).inputValue(), '', 'no book is left to number from');

      await openRegister(page);
      await page.getByTestId('restore-file').setInputFiles({
        name: backup.suggestedFilename(),
        mimeType: 'application/json',
        buffer: Buffer.from(backupText),
      });
      const notice = page.getByTestId('backup-notice');
      assert.ok((await page.getByTestId('backup-summary').allInnerTexts())[0].includes('Register: 3 cheques'));
      await Promise.all([page.waitForEvent('download'), button(notice, 'Replace My Data').click()]);
      await button(notice, 'Continue').click();
      await page.waitForFunction(() => document.querySelector('#cheque-number')?.value === '000104');

      assert.deepEqual(await storedData(page), before);
      await openAudit(page);
      assert.deepEqual(await auditRows(page), audit);
      await screenshot(page, 'book-lifecycle-restored-audit');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
