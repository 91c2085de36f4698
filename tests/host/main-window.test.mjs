// A cheque composed and saved in the real window survives a kill of the program.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By, Key } from 'selenium-webdriver';
import { makeHome, openInterface, root, shownToast, startHost, storedRecords } from './harness.mjs';

async function keepScreenshot(driver, name) {
  const folder = join(root, 'tests/artifacts/host');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, `${name}.png`), await driver.takeScreenshot(), 'base64');
}

describe('the main window in the desktop host', { timeout: 180000 }, () => {
  let home;
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('composes a cheque on the bank background, saves it, and finds it after a kill and restart', async () => {
    const first = await startHost(home.env);
    try {
      const { driver } = first;
      await openInterface(driver);

      // The default template shows its built-in background, served from the
      // program itself, and once loaded as a copy drawn at the size it is shown.
      await driver.wait(
        () =>
          driver.executeScript(`
            const image = document.querySelector('[data-testid="preview-background"]');
            return image instanceof HTMLImageElement && image.complete && image.src.startsWith('blob:') &&
              image.naturalWidth === Math.round(image.offsetWidth * devicePixelRatio) &&
              image.naturalHeight === Math.round(image.offsetHeight * devicePixelRatio);`),
        10000,
        'the CTS background was not shown at its drawn size',
      );

      await driver.findElement(By.css('button[aria-pressed="false"]')).click(); // "Crossed //"
      await driver.findElement(By.id('payee')).sendKeys('Ceylon Electricity Board', Key.ESCAPE);
      await driver.findElement(By.id('amount')).sendKeys('12a,5-0.755');
      assert.equal(await driver.findElement(By.id('amount')).getAttribute('value'), '1250.75');
      const preview = async (id) => driver.findElement(By.css(`[data-testid="${id}"]`)).getText();
      assert.equal(await preview('preview-payee'), '** Ceylon Electricity Board **');
      assert.equal(await preview('preview-amount'), '** 1,250.75 **');
      assert.equal(
        // Shown in the lines the page breaks them into.
        (
          await Promise.all(
            (await driver.findElements(By.css('[data-testid="preview-words-line"]'))).map((line) => line.getText()),
          )
        ).join(' '),
        '** One Thousand Two Hundred Fifty Rupees and Seventy Five Cents Only **',
      );

      await keepScreenshot(driver, 'main-window-filled');
      await driver.findElement(By.css('[data-testid="save-cheque"]')).click();
      assert.equal(
        await shownToast(driver),
        'Cheque for "Ceylon Electricity Board" saved to Register!',
      );
      assert.equal(await driver.findElement(By.css('[data-testid="save-cheque"]')).getText(), 'Update Saved Cheque');

      // Once the host's store holds the record, nothing may lose it.
      await driver.wait(async () => (await storedRecords(driver)).length === 1, 10000);
    } finally {
      first.kill();
    }

    const second = await startHost(home.env);
    try {
      const { driver } = second;
      await openInterface(driver);
      const records = await storedRecords(driver);
      assert.equal(records.length, 1);
      assert.deepEqual(
        [records[0].payee, records[0].amount, records[0].chequeType, records[0].status],
        ['Ceylon Electricity Board', 1250.75, 'crossed', 'saved'],
      );
      assert.equal(records[0].amountInWords, 'One Thousand Two Hundred Fifty Rupees and Seventy Five Cents Only');
      // Saved today, so it is due: the register button says so.
      assert.equal(await driver.findElement(By.css('[data-testid="register-badge"]')).getText(), '1 Due');
      const alert = await driver.findElement(By.css('[data-testid="due-alert"]')).getText();
      assert.ok(alert.includes('You have 1 post-dated cheque due today or overdue!'), alert);
    } finally {
      await second.quit();
    }
  });
});
