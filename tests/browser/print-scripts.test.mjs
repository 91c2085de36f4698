// Sinhala and Tamil payees in Chromium: the window fetches their fonts only
// once such a text is typed, draws them with the files it ships (not with a
// font of the system: Chromium names the faces it used), and the cheque it
// sends to the printer reads back as typed.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, screenshot } from './harness.mjs';

const SINHALA = 'ශ්‍රී ලංකා ටෙලිකොම්';
const TAMIL = 'இலங்கை வங்கி';

/** A desktop bridge with one printer that keeps every PDF it is sent. */
function printingBridge() {
  const sent = [];
  window.__sent = sent;
  window.__LEDRIMO_NATIVE__ = true;
  const stored = {};
  window.__LEDRIMO_BRIDGE__ = {
    invoke: async (command, args = {}) => {
      if (command === 'get_system_printers') return ['TESTQ'];
      if (command === 'print_pdf_direct') {
        sent.push(args.bytes);
        return 'Sent to printer TESTQ';
      }
      throw new Error(`unexpected command ${command}`);
    },
    store: {
      getAll: async () => ({ ...stored }),
      set: async (key, value) => ((stored[key] = value), true),
      // An empty register: nothing to read, every change taken.
      records: async () => true,
      recordRows: async () => ({ rows: '[]', last: null, unreadable: [] }),
      recordCounts: async () => ({ due: 0, postdated: 0, printed: 0, saved: 0, total: 0 }),
    },
  };
}

/**
 * The faces Chromium drew a node's text with, as its DevTools report them
 * ({ familyName, isCustomFont, glyphCount }); for a text field, the faces
 * of the editable text inside it.
 */
async function usedFonts(session, selector) {
  const { root } = await session.send('DOM.getDocument', { depth: -1, pierce: true });
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  assert.ok(nodeId, `no ${selector}`);
  const { node } = await session.send('DOM.describeNode', { nodeId, depth: -1, pierce: true });
  // A text field's own text sits in its user-agent shadow root, beside the placeholder.
  const editor = node.shadowRoots?.[0]?.children?.find(
    (child) => child.nodeName === 'DIV' && !child.attributes?.includes('-webkit-input-placeholder'),
  );
  const target = editor ? (await session.send('DOM.pushNodesByBackendIdsToFrontend', { backendNodeIds: [editor.backendNodeId] })).nodeIds[0] : nodeId;
  const { fonts } = await session.send('CSS.getPlatformFontsForNode', { nodeId: target });
  return fonts;
}

describe('Sinhala and Tamil payees in the window', { timeout: 300000 }, () => {
  let browser;
  let work;
  before(async () => {
    browser = await launchBrowser();
    work = mkdtempSync(join(tmpdir(), 'ledrimo-scripts-'));
  });
  after(async () => {
    await browser?.close();
    rmSync(work, { recursive: true, force: true });
  });

  it('refuses to print, naming the font, while the font cannot be fetched, and prints once it can', async () => {
    const app = await openApp(browser);
    try {
      const { page, context } = app;
      await context.addInitScript(printingBridge);
      await app.reload();
      await page.route('**/NotoSansSinhala-Regular.ttf', (route) => route.fulfill({ status: 404, body: 'gone' }));
      await page.locator('#payee').fill(SINHALA);
      await page.locator('#amount').pressSequentially('2500');
      await page.locator('[data-testid="toolbar-print"]').click();
      await page.waitForFunction(() => document.querySelector('[data-testid="printer-select"]')?.value === 'TESTQ');
      await page.getByTestId('print-now').click();
      const status = page.getByTestId('print-status');
      await status.filter({ hasText: 'NotoSansSinhala-Regular.ttf' }).waitFor();
      assert.match(await status.getAttribute('class'), /print-status-error/);
      assert.match(await status.innerText(), /Could not load the print font NotoSansSinhala-Regular\.ttf: .*404/);
      assert.deepEqual(await page.evaluate(() => window.__sent.length), 0, 'nothing sent');

      await page.unroute('**/NotoSansSinhala-Regular.ttf');
      await page.getByTestId('print-now').click();
      await status.filter({ hasText: 'Sent to printer TESTQ' }).waitFor();
      assert.deepEqual(await page.evaluate(() => window.__sent.length), 1, 'sent once the font came');
      // The only complaints are the failed fetches themselves.
      assert.deepEqual(app.errors.filter((error) => !/NotoSansSinhala-Regular\.ttf|404/.test(error)), []);
    } finally {
      await app.close();
    }
  });

  it('draws Sinhala words at once, and splits them where the paper does once their font arrived', async () => {
    const app = await openApp(browser);
    try {
      const { page, context } = app;
      await context.addInitScript(printingBridge);
      await app.reload();
      // The font is held back until the test lets it through.
      let release;
      const released = new Promise((resolve) => (release = resolve));
      await page.route('**/NotoSansSinhala-Regular.ttf', async (route) => {
        await released;
        await route.continue();
      });
      // Marks and the joiner make the rough measure (half an em a character) twice too wide.
      const words = 'ශ්‍රී '.repeat(16).trim();
      await page.locator('#amount').pressSequentially('2500');
      await page.locator('#amount-words').fill(words);
      const previewLines = () =>
        page.locator('.preview-column [data-testid="preview-words-line"]').evaluateAll((lines) => lines.map((line) => line.textContent));
      const early = await previewLines();
      assert.equal(early.join(' '), `** ${words} **`, 'drawn before the font came');

      release();
      await page.waitForFunction(
        (before) => JSON.stringify([...document.querySelectorAll('.preview-column [data-testid="preview-words-line"]')].map((line) => line.textContent)) !== before,
        JSON.stringify(early),
      );
      const settled = await previewLines();

      await page.locator('#payee').fill('Lanka Hospitals PLC');
      await page.locator('[data-testid="toolbar-print"]').click();
      await page.waitForFunction(() => document.querySelector('[data-testid="printer-select"]')?.value === 'TESTQ');
      await page.getByTestId('print-now').click();
      await page.getByTestId('print-status').filter({ hasText: 'Sent to printer TESTQ' }).waitFor();
      const pdf = join(work, 'words.pdf');
      writeFileSync(pdf, Uint8Array.from(await page.evaluate(() => window.__sent[0])));
      const printed = execFileSync('pdftotext', ['-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' })
        .split('\n')
        .filter((line) => line.includes('ශ්‍රී'));
      assert.deepEqual(settled, printed, 'the preview splits the words where the paper does');
      assert.notDeepEqual(early, settled, 'the rough split before the font came was redrawn');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  for (const [script, payee, file, family] of [
    ['Sinhala', SINHALA, 'NotoSansSinhala-Regular.ttf', 'Noto Sans Sinhala'],
    ['Tamil', TAMIL, 'NotoSansTamil-Regular.ttf', 'Noto Sans Tamil'],
  ]) {
    it(`fetches the ${script} font only once it is typed, draws it with the shipped file, and prints it as typed`, async () => {
      const app = await openApp(browser);
      try {
        const { page, context } = app;
        await context.addInitScript(printingBridge);
        const fontRequests = [];
        page.on('request', (request) => {
          if (request.url().endsWith('.ttf')) fontRequests.push(request.url().split('/').at(-1));
        });
        await app.reload();
        await page.locator('#payee').fill('Lanka Hospitals PLC');
        await page.locator('#amount').pressSequentially('2500');
        await page.evaluate(() => document.fonts.ready);
        assert.deepEqual(fontRequests.filter((name) => name.startsWith('Noto')), [], 'no Sinhala or Tamil font before such a text');

        await page.locator('#payee').fill(payee);
        const previewPayee = page.locator('.preview-column [data-testid="preview-payee"]');
        assert.equal(await previewPayee.innerText(), `** ${payee} **`);
        await page.waitForFunction(() => document.fonts.status === 'loaded');
        await page.evaluate(() => document.fonts.ready);
        await screenshot(page, `payee-${script}`);
        assert.ok(fontRequests.includes(file), `${file} fetched (${fontRequests.join(', ')})`);
        assert.deepEqual([...new Set(fontRequests.filter((name) => name.startsWith('Noto')))], [file], 'only the typed script');

        const session = await context.newCDPSession(page);
        await session.send('DOM.enable');
        await session.send('CSS.enable');
        for (const selector of ['.preview-column [data-testid="preview-payee"]', '#payee']) {
          const fonts = await usedFonts(session, selector);
          const scriptFace = fonts.find((font) => font.familyName === family);
          assert.ok(scriptFace, `${selector}: drawn with ${JSON.stringify(fonts)}`);
          assert.equal(scriptFace.isCustomFont, true, `${selector}: ${family} is the shipped file, not a system font`);
          assert.ok(fonts.every((font) => font.isCustomFont), `${selector}: no system font in ${JSON.stringify(fonts)}`);
        }

        await page.locator('[data-testid="toolbar-print"]').click();
        await page.locator('[data-testid="print-dialog"]').waitFor();
        await page.waitForFunction(() => document.querySelector('[data-testid="printer-select"]')?.value === 'TESTQ');
        const dialogFonts = await usedFonts(session, '[data-testid="print-dialog"] [data-testid="preview-payee"]');
        assert.ok(dialogFonts.some((font) => font.familyName === family && font.isCustomFont), JSON.stringify(dialogFonts));
        await page.getByTestId('print-now').click();
        await page.getByTestId('print-status').filter({ hasText: 'Sent to printer TESTQ' }).waitFor();
        const sent = await page.evaluate(() => window.__sent);
        assert.equal(sent.length, 1);
        const pdf = join(work, `${script}.pdf`);
        writeFileSync(pdf, Uint8Array.from(sent[0]));
        const text = execFileSync('pdftotext', ['-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' });
        assert.ok(text.includes(`** ${payee} **`), `the printed payee reads back as typed; pdftotext gives:\n${text}`);
        assert.deepEqual(app.errors, []);
      } finally {
        await app.close();
      }
    });
  }
});
