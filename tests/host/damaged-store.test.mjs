import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { entryUrl, inPage, makeHome, openInterface, startHost } from './harness.mjs';

function damagedHome() {
  const home = makeHome();
  const dataDir = join(home.home, 'data', 'lk.ledrimo.Ledrimo');
  mkdirSync(dataDir, { recursive: true });
  const damaged = randomBytes(16384);
  writeFileSync(join(dataDir, 'store.sqlite3'), damaged);
  return {
    home,
    dataDir,
    damaged,
    storeFile: join(dataDir, 'store.sqlite3'),
    logFile: join(home.home, 'state', 'lk.ledrimo.Ledrimo', 'logs', 'ledrimo.log'),
  };
}

describe('a damaged store file', { timeout: 180000 }, () => {
  it('opens the window on a notice naming it, and moving it aside starts afresh', async () => {
    const { home, dataDir, damaged, storeFile, logFile } = damagedHome();
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await driver.get(entryUrl);
      const reason = await driver.findElement(By.id('reason')).getText();
      assert.ok(reason.includes(storeFile), reason);
      assert.match(reason, /file is not a database/);
      assert.match(readFileSync(logFile, 'utf8'), /The data store cannot be used: Cannot read the data store .*store\.sqlite3: file is not a database/);
      // Until the user chooses, the store answers nothing.
      const early = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
      assert.deepEqual(early, { ok: false, error: 'The data store is not open' });

      await driver.findElement(By.css('button[data-op="startFresh"]')).click();
      await driver.wait(async () => (await driver.getCurrentUrl()) === entryUrl, 20000);
      await openInterface(driver);
      // The interface runs on a fresh store and writes its start-up values to it.
      await driver.wait(async () => {
        const stored = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
        return stored.ok && 'cheque_desktop_templates' in stored.value;
      }, 20000);

      const kept = readdirSync(dataDir).filter((name) => name.startsWith('store.sqlite3.damaged-'));
      assert.equal(kept.length, 1, kept.join(', '));
      assert.match(kept[0], /^store\.sqlite3\.damaged-\d{4}-\d{2}-\d{2}$/);
      assert.deepEqual(readFileSync(join(dataDir, kept[0])), damaged);
      assert.ok(readFileSync(logFile, 'utf8').includes(`Moved the damaged data store ${storeFile} to ${join(dataDir, kept[0])}`));
    } finally {
      await host.quit();
      home.remove();
    }
  });

  it('is left as it was when the user quits from the notice', async () => {
    const { home, dataDir, damaged, storeFile, logFile } = damagedHome();
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await driver.get(entryUrl);
      // The window closes as the click is handled, so the click's own answer may never come.
      driver.executeScript(`document.querySelector('button[data-op="quit"]').click();`).catch(() => {});
      for (let waited = 0; waited < 600 && host.groupPrograms().includes('ledrimo'); waited += 1) {
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.ok(!host.groupPrograms().includes('ledrimo'), 'the program is still running');
      assert.deepEqual(readdirSync(dataDir).filter((name) => name.startsWith('store')), ['store.sqlite3']);
      assert.deepEqual(readFileSync(storeFile), damaged);
      assert.match(readFileSync(logFile, 'utf8'), /Quit, leaving the data store as it was/);
    } finally {
      host.kill();
      home.remove();
    }
  });
});
