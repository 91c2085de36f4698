// The bridge refuses a PDF larger than any the program makes, before turning
// it into JSON, and names the first element that is not a byte.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { inPage, makeHome, openInterface, startHost } from './harness.mjs';

describe('the bridge and large PDFs', { timeout: 120000 }, () => {
  let home;
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('refuses bytes over 20 MB and bytes that are not bytes, with the reason', async () => {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const tooLarge = await inPage(
        host.driver,
        `return window.__LEDRIMO_BRIDGE__.invoke('print_pdf_direct', { bytes: new Array(20 * 1024 * 1024 + 1).fill(0) });`,
      );
      assert.deepEqual(tooLarge, {
        ok: false,
        error:
          'invalid args `bytes` for command `print_pdf_direct`: the PDF is 20971521 bytes, more than the 20 MB a print job may have',
      });
      const notBytes = await inPage(
        host.driver,
        `return window.__LEDRIMO_BRIDGE__.invoke('open_pdf_preview', { bytes: [37, 80, 68, 70, 256] });`,
      );
      assert.deepEqual(notBytes, {
        ok: false,
        error:
          'invalid args `bytes` for command `open_pdf_preview`: expected an array of integers from 0 to 255, found 256 at index 4',
      });
    } finally {
      await host.quit();
    }
  });
});
