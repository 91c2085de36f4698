import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';
import { By } from 'selenium-webdriver';
import { entryUrl, inPage, makeHome, openInterface, startHost } from './harness.mjs';

// What a foreign page would do with the bridge if it got one: overwrite the
// saved payees through the bridge object or straight through the handler.
const attack = `<title>foreign</title><script>
  const evil = '["Evil"]';
  try { window.__LEDRIMO_BRIDGE__.store.set('cheque_desktop_payees', evil); } catch {}
  try { window.webkit.messageHandlers.ledrimoStore.postMessage({ op: 'set', key: 'cheque_desktop_payees', value: evil }); } catch {}
</script>`;
const foreignPageError = "the native bridge answers only the program's own pages";

describe('pages other than the interface', { timeout: 180000 }, () => {
  let home;
  let logFile;
  let opened;
  before(() => {
    home = makeHome();
    logFile = join(home.home, 'state', 'lk.ledrimo.Ledrimo', 'logs', 'ledrimo.log');
    // The system's opener, standing in for the browser: it notes what it was given.
    const bin = join(home.home, 'bin');
    opened = join(home.home, 'opened.txt');
    mkdirSync(bin);
    writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$@" >> '${opened}'\n`);
    chmodSync(join(bin, 'xdg-open'), 0o755);
    home.env.PATH = `${bin}:${home.env.PATH}`;
  });
  after(() => home.remove());

  // Each refusal is logged as it happens, so the tests wait for the line
  // instead of for a while.
  const refused = (url) => () =>
    existsSync(logFile) && readFileSync(logFile, 'utf8').includes(`Refused to show ${url} in the window`);

  it('are not shown in the window, and web links open in the browser', async () => {
    const page = join(home.home, 'foreign.html');
    writeFileSync(page, attack);
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await openInterface(driver);

      // Loaded from outside the page (as a dropped file would be): the load
      // never ends, so WebDriver gives up waiting for it after a while.
      const fileUrl = pathToFileURL(page).href;
      await driver.manage().setTimeouts({ pageLoad: 2000 });
      await driver.get(fileUrl).catch(() => {});
      await driver.manage().setTimeouts({ pageLoad: 300000 });
      await driver.wait(refused(fileUrl), 20000, fileUrl);

      // Sent there by the page itself, or by a link that opens a new window.
      for (const url of [`data:text/html,${encodeURIComponent(attack)}`, 'ledrimo://elsewhere/index.html']) {
        await driver.executeScript('location.href = arguments[0];', url);
        await driver.wait(refused(url), 20000, url);
      }
      const link = async (href) => {
        await driver.executeScript(
          `const a = document.createElement('a');
           a.id = 'outside-link'; a.href = arguments[0]; a.target = '_blank'; a.textContent = 'link';
           a.style = 'position:fixed;top:0;left:0;z-index:99999;background:#fff';
           document.body.append(a);`,
          href,
        );
        await driver.findElement(By.id('outside-link')).click();
        await driver.executeScript(`document.getElementById('outside-link').remove();`);
      };
      const popup = `data:text/html,${encodeURIComponent(attack)}#popup`;
      await link(popup);
      await driver.wait(refused(popup), 20000, popup);
      await link('https://example.com/help?a=1&b=$(id)');
      await driver.wait(() => existsSync(opened), 20000);
      assert.equal(readFileSync(opened, 'utf8'), 'https://example.com/help?a=1&b=$(id)\n');

      assert.equal(await driver.getCurrentUrl(), entryUrl);
      assert.equal((await driver.getAllWindowHandles()).length, 1);
      const stored = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
      assert.equal(stored.ok, true, stored.error);
      assert.notEqual(stored.value.cheque_desktop_payees, '["Evil"]');
    } finally {
      await host.quit();
    }
  });

  it('get no bridge, and their messages get an error', async () => {
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      // about:blank is the one other page the view may show (WebDriver starts
      // there), so it stands for any page that is not the interface.
      await openInterface(driver);
      await driver.get('about:blank');
      assert.equal(await driver.getCurrentUrl(), 'about:blank');
      assert.deepEqual(
        await driver.executeScript('return [typeof window.__LEDRIMO_BRIDGE__, typeof window.__LEDRIMO_NATIVE__];'),
        ['undefined', 'undefined'],
      );
      const forged = [
        ['ledrimoCommand', { command: 'get_system_printers', args: {} }],
        ['ledrimoStore', { op: 'getAll' }],
        ['ledrimoStore', { op: 'set', key: 'cheque_desktop_payees', value: '["Evil"]' }],
        ['ledrimoRecovery', { op: 'startFresh' }],
      ];
      for (const [handler, message] of forged) {
        const reply = await inPage(
          driver,
          `return window.webkit.messageHandlers[args[0]].postMessage(args[1]);`,
          handler,
          message,
        );
        assert.deepEqual(reply, { ok: false, error: foreignPageError }, handler);
      }

      // The same messages from the interface are answered.
      await openInterface(driver);
      const printers = await inPage(
        driver,
        `return window.webkit.messageHandlers.ledrimoCommand.postMessage({ command: 'get_system_printers', args: {} });`,
      );
      assert.equal(printers.ok, true, printers.error);
      const stored = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
      assert.equal(stored.ok, true, stored.error);
      assert.notEqual(stored.value.cheque_desktop_payees, '["Evil"]');
    } finally {
      await host.quit();
    }
  });
});
