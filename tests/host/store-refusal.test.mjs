// A save the store refuses is never called saved: with the disk full the
// window names the reason, keeps the cheque, offers to retry, and the retry
// lands on disk once there is room again.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { closeSync, mkdirSync, openSync, rmSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, Key, until } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, rowsLoaded, shownToast, startHost, storedRecords } from './harness.mjs';

const storedEntries = async (driver) =>
  (await inPage(driver, 'return await window.__LEDRIMO_BRIDGE__.store.getAll();')).value;

/** Writes a file until the file system has no room left. */
function fillUp(path) {
  const chunk = Buffer.alloc(16 * 1024, 1);
  const fd = openSync(path, 'w');
  try {
    for (;;) writeSync(fd, chunk);
  } catch (error) {
    if (error.code !== 'ENOSPC') throw error;
  } finally {
    closeSync(fd);
  }
}

/** A small file system of its own for the user's data folder, or null where mounting is not allowed. */
function mountSmallDisk(folder) {
  mkdirSync(folder, { recursive: true });
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=4m,mode=0700', 'tmpfs', folder], { stdio: 'pipe' });
    return () => execFileSync('umount', ['-l', folder], { stdio: 'pipe' });
  } catch {
    return null;
  }
}

describe('a store that refuses a write', { timeout: 180000 }, () => {
  let home;
  let unmount;
  before(() => {
    home = makeHome();
    unmount = mountSmallDisk(home.env.XDG_DATA_HOME);
  });
  after(() => {
    unmount?.();
    home.remove();
  });

  it('shows the reason and no saved toast, keeps the cheque, and saves it on retry', async (t) => {
    if (!unmount) {
      t.skip('mounting a small tmpfs needs root (CAP_SYS_ADMIN)');
      return;
    }
    const filler = join(home.env.XDG_DATA_HOME, 'filler');
    const first = await startHost(home.env);
    try {
      const { driver } = first;
      await openInterface(driver);
      // The write-back after start has landed before the disk fills up.
      await rowsLoaded(driver);
      await driver.wait(async () => 'cheque_desktop_templates' in (await storedEntries(driver)), 10000);
      fillUp(filler);

      await driver.findElement(By.id('payee')).sendKeys('Lanka Hardware Stores', Key.ESCAPE);
      await driver.findElement(By.id('amount')).sendKeys('1250.75');
      await driver.findElement(By.css('[data-testid="save-cheque"]')).click();

      const notice = await driver.wait(until.elementLocated(By.css('[data-testid="unsaved-notice"]')), 10000);
      const text = await notice.getText();
      assert.match(text, /Changes not saved: .*database or disk is full/);
      assert.match(text, /kept in this window until saving succeeds/);
      assert.equal((await driver.findElements(By.css('[data-testid="toast"]'))).length, 0);
      const save = driver.findElement(By.css('[data-testid="save-cheque"]'));
      assert.equal(await save.getText(), 'Retry Save');
      assert.deepEqual(await storedRecords(driver), []);
      // The cheque stays in the window and in the register shown there.
      assert.equal(await driver.findElement(By.id('payee')).getAttribute('value'), 'Lanka Hardware Stores');
      assert.equal(await driver.findElement(By.css('[data-testid="register-badge"]')).getText(), '1 Due');

      // Still full: the retry fails the same way and the notice stays.
      await save.click();
      // The store's answers come in order: once a later request is answered,
      // so is the retry; two frames later the window shows it.
      await storedEntries(driver);
      await inPage(driver, 'await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));');
      assert.equal((await driver.findElements(By.css('[data-testid="unsaved-notice"]'))).length, 1);
      assert.equal((await driver.findElements(By.css('[data-testid="toast"]'))).length, 0);

      rmSync(filler);
      await driver.findElement(By.css('[data-testid="save-cheque"]')).click();
      assert.equal(await shownToast(driver), 'All changes saved');
      assert.equal((await driver.findElements(By.css('[data-testid="unsaved-notice"]'))).length, 0);
      assert.equal(await driver.findElement(By.css('[data-testid="save-cheque"]')).getText(), 'Update Saved Cheque');
      const stored = await storedRecords(driver);
      assert.deepEqual(stored.map((r) => r.payee), ['Lanka Hardware Stores']);
    } finally {
      first.kill();
    }

    const second = await startHost(home.env);
    try {
      const { driver } = second;
      await openInterface(driver);
      const records = await storedRecords(driver);
      assert.deepEqual(
        records.map((r) => [r.payee, r.amount, r.status]),
        [['Lanka Hardware Stores', 1250.75, 'saved']],
      );
      assert.equal(
        JSON.parse((await storedEntries(driver)).cheque_desktop_payees)[0],
        'Lanka Hardware Stores',
      );
    } finally {
      await second.quit();
    }
  });
});
