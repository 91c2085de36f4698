import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { inPage, makeHome, openInterface, startHost, storedRecords } from './harness.mjs';

describe('the desktop host', { timeout: 180000 }, () => {
  let home;
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('opens its window on the built-in interface', async () => {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      assert.equal(await host.driver.getTitle(), 'Ledrimo - Simple & Accurate Cheque Printing');
      const rect = await host.driver.manage().window().getRect();
      assert.deepEqual([rect.width, rect.height], [1280, 860]);

      // The interface's own files, served through the private scheme.
      const manifest = await inPage(host.driver, `return (await fetch('./manifest.json')).json();`);
      assert.equal(manifest.ok, true, manifest.error);
      assert.equal(manifest.value.short_name, 'Ledrimo');
      const unknownRoute = await inPage(
        host.driver,
        `const r = await fetch('./no-such-view/'); return [r.status, (await r.text()).includes('id="root"')];`,
      );
      assert.deepEqual(unknownRoute.value, [200, true]);

      // The window refuses to shrink below its minimum.
      await host.driver.manage().window().setRect({ width: 600, height: 400 });
      const small = await host.driver.manage().window().getRect();
      assert.ok(small.width >= 1024 && small.height >= 680, JSON.stringify(small));
    } finally {
      await host.quit();
    }
  });

  it('answers bridge commands', async () => {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const printers = await inPage(
        host.driver,
        `return window.__LEDRIMO_BRIDGE__.invoke('get_system_printers', {});`,
      );
      assert.equal(printers.ok, true, printers.error);
      assert.ok(Array.isArray(printers.value));

      const wrongCase = await inPage(
        host.driver,
        `return window.__LEDRIMO_BRIDGE__.invoke('Print_pdf_direct', { bytes: [1] });`,
      );
      assert.deepEqual(wrongCase, { ok: false, error: 'command Print_pdf_direct not found' });

      const missingBytes = await inPage(
        host.driver,
        `return window.__LEDRIMO_BRIDGE__.invoke('print_pdf_direct', { printerName: null });`,
      );
      assert.deepEqual(missingBytes, {
        ok: false,
        error: 'command print_pdf_direct missing required key bytes',
      });

      // A message nested deeper than any command needs is refused unread.
      const deep = await inPage(
        host.driver,
        `let bytes = 1;
         for (let i = 0; i < 1000; i++) bytes = [bytes];
         return window.__LEDRIMO_BRIDGE__.invoke('print_pdf_direct', { bytes });`,
      );
      assert.deepEqual(deep, { ok: false, error: 'the message nests too deeply' });
    } finally {
      await host.quit();
    }
  });

  it('saves a download of the page into the Downloads folder', async () => {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const text = 'Date,Payee\n2026-12-15,"Perera, Sons"';
      await host.driver.executeScript(
        `const link = document.createElement('a');
         link.href = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/csv' }));
         link.download = 'cheque_register_2026-12-15.csv';
         document.body.append(link);
         link.click();`,
        text,
      );
      const saved = join(home.home, 'Downloads', 'cheque_register_2026-12-15.csv');
      await host.driver.wait(async () => existsSync(saved) && readFileSync(saved, 'utf8') === text, 10000);
      assert.equal(readFileSync(saved, 'utf8'), text);
    } finally {
      await host.quit();
    }
  });

  it('keeps what the page stored across a restart and a kill of the process group', async () => {
    const first = await startHost(home.env);
    try {
      await openInterface(first.driver);
      const saved = await inPage(
        first.driver,
        `return window.__LEDRIMO_BRIDGE__.store.set('cheque_desktop_payees', '["Closed Normally"]');`,
      );
      assert.deepEqual(saved, { ok: true, value: true });
    } finally {
      await first.quit();
    }

    const second = await startHost(home.env);
    await openInterface(second.driver);
    const afterRestart = await inPage(second.driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
    assert.equal(afterRestart.value.cheque_desktop_payees, '["Closed Normally"]');
    // One row of the register, written as the window writes a saved cheque.
    const written = await inPage(
      second.driver,
      `return window.__LEDRIMO_BRIDGE__.store.records(JSON.stringify({
         put: [{ position: -1, id: 'rec-1', status: 'saved', date: '2026-12-15', text: '{"id":"rec-1"}' }],
       }));`,
    );
    assert.deepEqual(written, { ok: true, value: true });
    // The host and its web processes are in the group that is killed.
    assert.ok(second.groupPrograms().includes('ledrimo'), second.groupPrograms().join(', '));
    await new Promise((r) => setTimeout(r, 100));
    second.kill();

    const third = await startHost(home.env);
    try {
      await openInterface(third.driver);
      const afterKill = await inPage(third.driver, `return window.__LEDRIMO_BRIDGE__.store.getAll();`);
      assert.deepEqual((await storedRecords(third.driver)).map((record) => record.id), ['rec-1']);
      assert.equal(afterKill.value.cheque_desktop_payees, '["Closed Normally"]');
    } finally {
      await third.quit();
    }
  });
});
