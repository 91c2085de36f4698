// Backups in the desktop host: the daily backup in the data folder, Back Up…
// through the window's download, a damaged file refused by the host, and
// Restore… keeping the replaced data beside the store.

import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, until } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, shownToast, startHost } from './harness.mjs';

function localToday() {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** Every stored key and register row, as the host's store holds them. */
async function storedData(driver) {
  const read = await inPage(
    driver,
    `const store = window.__LEDRIMO_BRIDGE__.store;
     const page = await store.recordRows(null, 20000);
     return JSON.stringify({ entries: await store.getAll(), rows: page.rows });`,
  );
  if (!read.ok) throw new Error(`reading the store failed: ${read.error}`);
  return JSON.parse(read.value);
}

async function restore(driver, text) {
  return inPage(driver, `return window.__LEDRIMO_BRIDGE__.invoke('restore_store', { text: arguments[0] });`, text);
}

describe('backups in the desktop host', { timeout: 180000 }, () => {
  let home;
  let dataDir;
  before(() => {
    home = makeHome();
    dataDir = join(home.env.XDG_DATA_HOME, 'lk.ledrimo.Ledrimo');
  });
  after(() => home.remove());

  it('writes the daily backup, backs up and restores through the window', async () => {
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await openInterface(driver);

      // The daily backup is made at start, in a private folder beside the store.
      const daily = join(dataDir, 'backups', `ledrimo-backup-${localToday()}.json`);
      assert.ok(existsSync(daily), `${daily} was not written`);
      assert.equal(statSync(join(dataDir, 'backups')).mode & 0o777, 0o700);
      assert.equal(statSync(daily).mode & 0o777, 0o600);
      assert.equal(JSON.parse(readFileSync(daily, 'utf8')).format, 'ledrimo-backup');

      await driver.findElement(By.css('#payee')).sendKeys('Lanka Hardware Stores');
      await driver.findElement(By.css('#amount')).sendKeys('4500.75');
      await driver.findElement(By.css('[data-testid="save-cheque"]')).click();
      assert.equal(await shownToast(driver), 'Cheque for "Lanka Hardware Stores" saved to Register!');
      const original = await storedData(driver);
      assert.equal(JSON.parse(original.rows).length, 1);

      // Back Up… saves the host's backup of its store through the download.
      await driver.findElement(By.xpath('//button[starts-with(normalize-space(), "Cheques Register")]')).click();
      await driver.findElement(By.xpath('//button[normalize-space()="Back Up…"]')).click();
      const saved = join(home.home, 'Downloads', `ledrimo-backup-${localToday()}.json`);
      await driver.wait(async () => existsSync(saved) && readFileSync(saved, 'utf8').endsWith('}\n'), 10000);
      const backupText = readFileSync(saved, 'utf8');
      assert.deepEqual(JSON.parse(backupText).content.entries, original.entries);

      // The data changes after the backup; a damaged file changes nothing.
      const changed = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.set('cheque_desktop_payees', '["Someone Else"]');`);
      assert.ok(changed.ok, changed.error);
      const current = await storedData(driver);
      const flipped = Buffer.from(backupText);
      flipped[flipped.indexOf('Lanka Hardware')] ^= 0x01;
      const refused = await restore(driver, flipped.toString());
      assert.deepEqual(refused, {
        ok: false,
        error: 'The backup file is damaged: its content does not match its checksum.',
      });
      assert.deepEqual(await storedData(driver), current);
      assert.deepEqual(readdirSync(dataDir).filter((name) => name.includes('before-restore')), []);

      // Restore… in the window: the summary, then the data it replaces is
      // kept beside the store first, and the page starts again from the store.
      await driver.findElement(By.css('[data-testid="restore-file"]')).sendKeys(saved);
      const summary = await driver.wait(until.elementLocated(By.css('[data-testid="backup-summary"]')), 10000);
      assert.match(await summary.getText(), /Register: 1 cheque(?!s)/);
      await driver.findElement(By.xpath('//button[normalize-space()="Replace My Data"]')).click();
      const where = await driver.wait(until.elementLocated(By.css('[data-testid="backup-where"]')), 10000);
      const told = /^The data it replaced was saved first in (.+)\.$/.exec(await where.getText());
      assert.ok(told, await where.getText());
      const automatic = told[1];
      assert.match(automatic, /\/store\.sqlite3\.before-restore-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json$/);
      assert.ok(automatic.startsWith(`${dataDir}/`), automatic);
      assert.equal(statSync(automatic).mode & 0o777, 0o600);
      assert.deepEqual(JSON.parse(readFileSync(automatic, 'utf8')).content.entries, current.entries);
      assert.deepEqual(await storedData(driver), original);

      // Continue reloads the page. The old document is marked so that the wait
      // cannot pass on it in the moment between the click and the reload.
      await driver.executeScript('window.__beforeReload = true;');
      await driver.findElement(By.xpath('//button[normalize-space()="Continue"]')).click();
      await driver.wait(
        async () =>
          driver
            .executeScript(
              'return !window.__beforeReload && !document.querySelector("[data-testid=backup-notice]") && !!document.querySelector("#payee")',
            )
            .catch(() => false),
        20000,
      );
      assert.deepEqual(await storedData(driver), original);
    } finally {
      await host.quit();
    }
  });

  it('starts all the same when the daily backup cannot be written, and logs why', async () => {
    const other = makeHome();
    try {
      const otherData = join(other.env.XDG_DATA_HOME, 'lk.ledrimo.Ledrimo');
      mkdirSync(otherData, { recursive: true });
      writeFileSync(join(otherData, 'backups'), 'a file where the folder belongs');
      const host = await startHost(other.env);
      try {
        await openInterface(host.driver);
        assert.ok(await host.driver.findElement(By.css('#payee')).isDisplayed());
      } finally {
        await host.quit();
      }
      const log = readFileSync(join(other.env.XDG_STATE_HOME, 'lk.ledrimo.Ledrimo', 'logs', 'ledrimo.log'), 'utf8');
      assert.match(log, /The daily backup was not written: Cannot create .*\/backups\/ledrimo-backup-\d{4}-\d\d-\d\d\.json: Not a directory/);
    } finally {
      other.remove();
    }
  });
});
