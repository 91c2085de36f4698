// Back Up… and Restore… in a plain browser: the file is made by the core from
// localStorage and IndexedDB, goes out as a download, and a restore replaces
// both stores only after the user confirms, the current data downloaded first.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, screenshot, waitForStartWrites } from './harness.mjs';
import { downloadedText, storedData, wipeStores } from './cheque-steps.mjs';

describe('backing up and restoring in a plain browser', { timeout: 180000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  const books = JSON.stringify([
    { id: 'book-1', templateId: 'sri-lanka-cts-standard', firstLeaf: '000101', lastLeaf: '000150', startedOn: '2026-12-01' },
  ]);

  it('restores a backup after a wipe to the very texts stored before; a damaged file and a cancel change nothing', async () => {
    const app = await openApp(browser, { now: '2026-12-15', storage: { cheque_desktop_books: books } });
    try {
      const { page } = app;
      await waitForStartWrites(page);

      // A template edit, a saved cheque and its payee.
      await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
      const editor = page.getByRole('dialog');
      await editor.getByRole('tab', { name: 'Field Positions' }).click();
      await editor.getByTestId('payee-x').fill('31');
      await editor.getByTestId('payee-x').press('Tab');
      await editor.getByRole('button', { name: 'Save', exact: true }).click();
      await page.locator('#payee').fill('Lanka Hardware Stores');
      await page.locator('#amount').pressSequentially('4500.75');
      await page.locator('[data-testid="save-cheque"]').click();
      await page.locator('[data-testid="toast"]', { hasText: 'Cheque for "Lanka Hardware Stores" saved to Register!' }).waitFor();

      const original = await storedData(page);
      assert.equal(JSON.parse(original.entries.cheque_desktop_templates).templates[0].fields.payee.x, 31);
      const payees = JSON.parse(original.entries.cheque_desktop_payees);
      assert.equal(payees[0], 'Lanka Hardware Stores');
      assert.equal(original.rows.length, 1);

      const openRegister = () => page.getByRole('button', { name: /^Cheques Register/ }).click();
      await openRegister();
      const [backup] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Back Up…' }).click(),
      ]);
      assert.equal(backup.suggestedFilename(), 'ledrimo-backup-2026-12-15.json');
      const backupText = await downloadedText(backup);
      const file = JSON.parse(backupText);
      assert.equal(file.format, 'ledrimo-backup');
      assert.deepEqual(file.content.entries, original.entries);

      await wipeStores(page);
      await app.reload();
      await waitForStartWrites(page);
      const fresh = await storedData(page);
      assert.notDeepEqual(fresh, original);

      const notice = page.getByTestId('backup-notice');
      const chooseFile = (text, name = 'ledrimo-backup-2026-12-15.json') =>
        page.getByTestId('restore-file').setInputFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });

      // The summary first; Cancel changes nothing.
      await openRegister();
      await chooseFile(backupText);
      await screenshot(page, 'backup-restore-confirmation');
      assert.deepEqual(await page.getByTestId('backup-summary').locator('div').allInnerTexts(), [
        `Made: ${file.madeAt}`,
        'Templates: 1',
        'Register: 1 cheque',
        `Saved payees: ${payees.length}`,
        'Cheque books: 1',
        'Calibration: yes',
        `Stored keys: ${Object.keys(original.entries).length}`,
      ]);
      await notice.getByRole('button', { name: 'Cancel' }).click();
      assert.equal(await notice.count(), 0);
      assert.deepEqual(await storedData(page), fresh);

      // One flipped byte: refused with the reason, nothing changed.
      const bytes = Buffer.from(backupText);
      bytes[bytes.indexOf('Lanka Hardware')] ^= 0x01;
      await chooseFile(bytes.toString());
      assert.equal(
        await page.getByTestId('backup-error').innerText(),
        'The backup file is damaged: its content does not match its checksum.',
      );
      assert.equal(await notice.getByRole('button', { name: 'Replace My Data' }).count(), 0);
      await notice.getByRole('button', { name: 'OK' }).click();
      // Another program's file is refused too.
      await chooseFile('{"name":"not a backup"}', 'other.json');
      assert.equal(await page.getByTestId('backup-error').innerText(), 'This file is not a Ledrimo backup.');
      await notice.getByRole('button', { name: 'OK' }).click();
      assert.deepEqual(await storedData(page), fresh);

      // Confirmed: the current data is downloaded first, then replaced.
      await chooseFile(backupText);
      const [automatic] = await Promise.all([
        page.waitForEvent('download'),
        notice.getByRole('button', { name: 'Replace My Data' }).click(),
      ]);
      const automaticName = automatic.suggestedFilename();
      assert.match(automaticName, /^ledrimo-before-restore-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json$/);
      assert.equal(
        await page.getByTestId('backup-where').innerText(),
        `The data it replaced was downloaded first as ${automaticName}.`,
      );
      const kept = JSON.parse(await downloadedText(automatic));
      assert.deepEqual(kept.content.entries, fresh.entries);
      assert.equal(kept.content.records.length, 0);

      await notice.getByRole('button', { name: 'Continue' }).click();
      await page.waitForFunction(() => !document.querySelector('[data-testid="backup-notice"]'));
      await page.locator('#payee').waitFor();
      await openRegister();
      assert.equal(await page.getByTestId('register-total').innerText(), '1 Total');
      assert.deepEqual(await storedData(page), original);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
