// A large register in the real window: moved from its old single key into
// rows at start, and a cheque saved into it survives a kill of the window's
// whole process group the moment the window calls it saved.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, rowsLoaded, seedOldRegister, shownToast, startHost, storedRecords } from './harness.mjs';
import { makeRecords } from './register-records.mjs';

const storedKeys = async (driver) =>
  Object.keys((await inPage(driver, 'return window.__LEDRIMO_BRIDGE__.store.getAll();')).value);

describe('a register of 10,000 cheques in the desktop host', { timeout: 300000 }, () => {
  let home;
  const records = makeRecords(10000);
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('is moved into rows at start and loses nothing saved before a kill of the process group', async () => {
    await seedOldRegister(home.env, records);

    const first = await startHost(home.env);
    try {
      const { driver } = first;
      await openInterface(driver);
      // The old key is gone and the rows hold the same records, in order.
      assert.ok(!(await storedKeys(driver)).includes('cheque_desktop_records'));
      assert.deepEqual(await storedRecords(driver), records);

      await rowsLoaded(driver);
      await driver.findElement(By.id('payee')).sendKeys('Lanka Hardware Stores', Key.ESCAPE);
      await driver.findElement(By.id('amount')).sendKeys('98765.40');
      await driver.findElement(By.css('[data-testid="save-cheque"]')).click();
      assert.equal(await shownToast(driver), 'Cheque for "Lanka Hardware Stores" saved to Register!');
      // The host and its web processes go down together, nothing flushed after the toast.
      const programs = first.groupPrograms();
      assert.ok(programs.includes('ledrimo') && programs.some((name) => name.startsWith('WebKitWebProc')), programs.join(', '));
    } finally {
      first.kill();
    }

    const second = await startHost(home.env);
    try {
      const { driver } = second;
      await openInterface(driver);
      const stored = await storedRecords(driver);
      assert.equal(stored.length, 10001);
      assert.deepEqual(
        [stored[0].payee, stored[0].amount, stored[0].status],
        ['Lanka Hardware Stores', 98765.4, 'saved'],
      );
      assert.deepEqual(stored.slice(1), records);
      assert.ok(!(await storedKeys(driver)).includes('cheque_desktop_records'));
    } finally {
      await second.quit();
    }
  });
});
