// The main window's preview against the paper: the same cheque is drawn in
// Chromium and rendered to PDF by ledrimo-cli, the PDF is read back with
// poppler, and every data text must start, stand and end where the page has
// it, in millimetres of the leaf. Needs the native build (build/bin).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, readStorage, root, screenshot } from './harness.mjs';

const TODAY = '2026-03-10';
const cli = join(root, 'build/bin/ledrimo-cli');
const MM_PER_PT = 25.4 / 72;
// Horizontal feed, centred: the 180 mm leaf starts 15 mm from the sheet's left
// edge and at its top, so the cheque frame is the sheet less 15 mm across.
const SHEET_LEFT_MM = (210 - 180) / 2;
// Where poppler puts the top of a word's box: one ascent of the standard
// font above the baseline (Helvetica 718/1000; Courier-Bold 629/1000).
const ASCENT = { Helvetica: 0.718, 'Courier-Bold': 0.629 };
// A text's start and width are laid out to fractions of a pixel, but the
// browser rounds a font's ascent and descent to whole pixels when it builds
// the line box, which moves a baseline by up to about a pixel: positions
// are compared within a pixel and a half of the drawn leaf (about 0.3 mm here).
const PIXELS = 1.5;

/** The words poppler reads from the PDF, in millimetres of the cheque frame. */
function pdfWords(pdf) {
  const html = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' });
  const words = [];
  for (const m of html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)) {
    words.push({
      text: m[5].replaceAll('&amp;', '&'),
      xMin: Number(m[1]) * MM_PER_PT - SHEET_LEFT_MM,
      yMin: Number(m[2]) * MM_PER_PT,
      xMax: Number(m[3]) * MM_PER_PT - SHEET_LEFT_MM,
    });
  }
  return words;
}

/**
 * Every data text of the main window's preview as drawn: its start, its
 * baseline (found with a zero-sized probe standing on it) and its advance
 * width, in millimetres of the leaf.
 */
function measurePreview(page) {
  return page.evaluate(() => {
    const preview = document.querySelector('.preview-column [data-testid="cheque-preview"]');
    const leaf = preview.querySelector('.cheque-preview__layer').getBoundingClientRect();
    const [widthMm, heightMm] = preview.style.aspectRatio.split('/').map(Number);
    const mmX = (px) => ((px - leaf.left) / leaf.width) * widthMm;
    const mmY = (px) => ((px - leaf.top) / leaf.height) * heightMm;
    const selector = '[data-testid="preview-payee"], [data-testid="preview-words-line"], [data-testid="preview-amount"], [data-testid="preview-date-digit"]';
    const texts = [...preview.querySelectorAll(selector)]
      .filter((element) => element.textContent !== '')
      .map((element) => {
        const range = document.createRange();
        range.selectNodeContents(element);
        const glyphs = range.getBoundingClientRect();
        const probe = document.createElement('span');
        probe.style.cssText = 'display:inline-block;width:0;height:0;vertical-align:baseline';
        element.prepend(probe);
        const baseline = probe.getBoundingClientRect().top;
        probe.remove();
        return {
          field: element.dataset.testid,
          text: element.textContent,
          font: getComputedStyle(element).fontFamily,
          xMm: mmX(glyphs.left),
          widthMm: (glyphs.width / leaf.width) * widthMm,
          baselineMm: mmY(baseline),
        };
      });
    return { texts, mmPerPixel: widthMm / leaf.width };
  });
}

describe('the main window preview against the printed page', { timeout: 300000 }, () => {
  let browser;
  let work;
  before(async () => {
    browser = await launchBrowser();
    work = mkdtempSync(join(tmpdir(), 'ledrimo-preview-'));
  });
  after(async () => {
    await browser?.close();
    rmSync(work, { recursive: true, force: true });
  });

  /** The PDF of the saved cheque with the stored template and calibration, fed flat and centred. */
  async function printedWords(page, name) {
    const storage = await readStorage(page);
    const [record] = await readRegister(page);
    const { templates } = JSON.parse(storage.cheque_desktop_templates);
    const template = templates.find((t) => t.id === storage.cheque_desktop_active_template);
    const files = { cheque: record, template, calibration: JSON.parse(storage.cheque_desktop_calibration) };
    for (const [key, value] of Object.entries(files)) writeFileSync(join(work, `${name}-${key}.json`), JSON.stringify(value));
    const pdf = join(work, `${name}.pdf`);
    execFileSync(cli, ['render', '--cheque', join(work, `${name}-cheque.json`), '--template', join(work, `${name}-template.json`),
      '--calibration', join(work, `${name}-calibration.json`), '--feed', 'horizontal', '--tray', 'center', '-o', pdf]);
    return pdfWords(pdf);
  }

  /** Each text on screen starts, stands and ends where the page has it. */
  function assertAgree({ texts: shown, mmPerPixel }, printed, label) {
    assert.ok(shown.length >= 10, `${label}: only ${shown.length} texts in the preview`);
    const tolerance = PIXELS * mmPerPixel;
    for (const text of shown) {
      const what = `${label}: ${text.field} "${text.text}"`;
      const font = text.field === 'preview-date-digit' ? 'Courier-Bold' : 'Helvetica';
      assert.match(text.font, font === 'Courier-Bold' ? /Ledrimo Print Mono/ : /Ledrimo Print Sans/, what);
      const first = text.text.split(' ')[0];
      const last = text.text.split(' ').at(-1);
      const sizeMm = (font === 'Courier-Bold' ? 13 : { 'preview-payee': 12.5, 'preview-words-line': 11, 'preview-amount': 13.5 }[text.field]) * MM_PER_PT;
      const near = (a, b) => Math.abs(a - b) <= tolerance;
      const start = printed.find((word) => word.text === first && near(word.xMin, text.xMm) && near(word.yMin + ASCENT[font] * sizeMm, text.baselineMm));
      assert.ok(start, `${what} starts at (${text.xMm.toFixed(2)}, baseline ${text.baselineMm.toFixed(2)}) mm; the page has ${JSON.stringify(printed.filter((w) => w.text === first))}`);
      const end = printed.find((word) => word.text === last && Math.abs(word.yMin - start.yMin) < 0.01 && near(word.xMax, text.xMm + text.widthMm));
      assert.ok(end, `${what} ends at ${(text.xMm + text.widthMm).toFixed(2)} mm on screen, not where the page ends it`);
    }
  }

  it('draws the date, payee, words and amount where the PDF prints them, on a first start and after "Reset Defaults"', async () => {
    const app = await openApp(browser, { now: TODAY });
    try {
      const { page } = app;
      await page.locator('#payee').fill('Lanka Hospitals PLC');
      await page.locator('#amount').pressSequentially('15001500');
      const amount = page.getByTestId('preview-amount');
      assert.equal(await amount.innerText(), '** 15,001,500.00 **');
      await page.evaluate(() => document.fonts.ready);
      await page.getByTestId('save-cheque').click();
      await page.getByTestId('toast').waitFor();

      const firstStart = await measurePreview(page);
      assert.deepEqual(firstStart.texts.filter((t) => t.field === 'preview-date-digit').map((t) => t.text).join(''), '100326');
      assertAgree(firstStart, await printedWords(page, 'first-start'), 'first start');
      // The amount in figures is exactly as wide on screen as on paper (the
      // regular face at the print's size; bold or larger letters spill out).
      const shownAmount = firstStart.texts.find((t) => t.field === 'preview-amount');
      const printed = await printedWords(page, 'first-start');
      const left = printed.find((w) => w.text === '**' && Math.abs(w.xMin - 125) < 0.01);
      const right = printed.filter((w) => w.text === '**' && Math.abs(w.yMin - left.yMin) < 0.01).at(-1);
      assert.ok(Math.abs(shownAmount.widthMm - (right.xMax - left.xMin)) < 0.15,
        `amount ${shownAmount.widthMm.toFixed(2)} mm wide on screen, ${(right.xMax - left.xMin).toFixed(2)} mm on paper`);
      await screenshot(page, 'preview-first-start');

      // From the second start on the stored template is normalised (date y
      // 7.5); the template editor's reset puts it back to 6.5 while writing
      // 7.5 among the calibration's stored screen positions. The preview
      // follows the template, as the page does.
      await app.reload();
      await page.locator('#payee').fill('Lanka Hospitals PLC');
      await page.locator('#amount').pressSequentially('15001500');
      await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
      const editor = page.getByTestId('template-editor');
      await editor.getByRole('button', { name: 'Reset Defaults' }).click();
      await editor.getByRole('button', { name: 'Cancel' }).click();
      await editor.waitFor({ state: 'hidden' });
      assertAgree(await measurePreview(page), await printedWords(page, 'after-reset'), 'after reset');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
