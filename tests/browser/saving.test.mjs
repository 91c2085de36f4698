// In a plain browser the store is localStorage, with the register in
// IndexedDB: a write refused (quota) is never reported as saved, and typed
// texts stop at their limit.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, readStorage, waitForStartWrites } from './harness.mjs';

describe('saving in a plain browser', { timeout: 120000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  const text = (page, selector) => page.locator(selector).innerText();

  it('shows a full localStorage as an unsaved change, not a saved toast, until a retry succeeds', async () => {
    const app = await openApp(browser, { now: '2026-12-15' });
    try {
      const { page } = app;
      await waitForStartWrites(page);
      // Fill the origin's quota, down to the last few characters.
      await page.evaluate(() => {
        let index = 0;
        for (let size = 1 << 20; size >= 8; size >>= 1) {
          try {
            for (;;) localStorage.setItem(`filler-${index++}`, 'x'.repeat(size));
          } catch {
            // full at this size; go on with smaller pieces
          }
        }
      });
      await page.locator('#payee').fill('Lanka Hardware Stores');
      await page.locator('#amount').pressSequentially('4500.75');
      const save = page.locator('[data-testid="save-cheque"]');
      await save.click();

      const notice = page.locator('[data-testid="unsaved-notice"]');
      assert.match(
        await notice.locator('.unsaved-notice-text').innerText(),
        /^Changes not saved: Failed to execute 'setItem' on 'Storage': .* exceeded the quota\. They are kept in this window until saving succeeds\.$/,
      );
      assert.equal(await page.locator('[data-testid="toast"]').count(), 0);
      assert.equal(await save.innerText(), 'Retry Save');
      // The payee list did not fit (whether the register's database took the
      // row depends on how the browser shares its quota; the retry writes it).
      assert.equal((await readStorage(page)).cheque_desktop_payees, undefined);
      assert.equal(await text(page, '[data-testid="register-badge"]'), '1 Due');

      await page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith('filler-')) localStorage.removeItem(key);
      });
      await page.locator('[data-testid="retry-save-notice"]').click();
      await page.locator('[data-testid="toast"]', { hasText: 'All changes saved' }).waitFor();
      assert.equal(await notice.count(), 0);
      assert.equal(await save.innerText(), 'Update Saved Cheque');
      const stored = await readStorage(page);
      assert.deepEqual((await readRegister(page)).map((r) => r.payee), ['Lanka Hardware Stores']);
      assert.equal(stored.cheque_desktop_records, undefined);
      assert.equal(JSON.parse(stored.cheque_desktop_payees)[0], 'Lanka Hardware Stores');
      // The console heard of each refused write, and of nothing else.
      assert.ok(app.errors.length > 0);
      for (const error of app.errors) assert.match(error, /Saving cheque_desktop_(records|payees) failed: .*quota/i);
    } finally {
      await app.close();
    }
  });

  it('stops the payee, words and cheque number at 200 characters with a notice', async () => {
    const longName = 'Sri Lanka Ports Authority '.repeat(8).slice(0, 200);
    const storedLong = 'y'.repeat(1_000_000);
    const app = await openApp(browser, {
      now: '2026-12-15',
      storage: { cheque_desktop_payees: JSON.stringify([storedLong, 'Sri Lanka Telecom']) },
    });
    try {
      const { page } = app;
      const cases = [
        { field: '#payee', label: 'Payee Name' },
        { field: '#cheque-number', label: 'Cheque Number' },
        { field: '#amount-words', label: 'Amount in Words' },
      ];
      for (const { field, label } of cases) {
        await page.locator(field).fill(longName);
        await page.locator(field).press('End');
        await page.locator(field).pressSequentially('Z');
        assert.equal(await page.locator(field).inputValue(), longName, label);
        assert.equal(await text(page, '[data-testid="toast"]'), `${label} can have at most 200 characters.`);
      }
      // The million-character saved name was set aside: only the other one is offered.
      await page.locator('#payee').fill('');
      const suggestions = await page.locator('[data-testid="payee-suggestions"] .suggestion-name').allInnerTexts();
      assert.deepEqual(suggestions.map((s) => s.trim()), ['Sri Lanka Telecom']);
      assert.deepEqual(app.errors.map((e) => e.replace(/ \(.*\)$/, '')), [
        'console.error: Reading cheque_desktop_payees: set aside 1 name(s) longer than 200 characters',
      ]);
    } finally {
      await app.close();
    }
  });
});
