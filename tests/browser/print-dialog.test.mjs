// The print dialog in a plain browser: the fixed printer list, the stored
// choices, and every action opening its PDF in a new tab.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, readStorage, screenshot } from './harness.mjs';

describe('print dialog in a browser', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  const storedCalibration = async (page) => JSON.parse((await readStorage(page)).cheque_desktop_calibration);
  const text = (page, selector) => page.locator(selector).innerText();

  /**
   * A desktop bridge whose every answer the test gives by hand, standing in
   * for the host to reach answers a real print queue does not give on
   * demand. `initial` seeds the host's store.
   */
  async function handDrivenBridge(app, initial = {}) {
    const { page, context } = app;
    await context.addInitScript((seed) => {
      const stored = { ...seed };
      const calls = [];
      const pending = [];
      // The register a row a record, by position, as the host keeps it.
      const rows = new Map();
      const sorted = () => [...rows.values()].sort((a, b) => a.position - b.position);
      const register = () => sorted().map((row) => JSON.parse(row.text));
      Object.assign(window, { __stored: stored, __register: register, __calls: calls, __pending: pending, __LEDRIMO_NATIVE__: true });
      window.__LEDRIMO_BRIDGE__ = {
        invoke: (command, args = {}) => {
          calls.push({ command, printerName: args.printerName, bytes: Array.isArray(args.bytes) ? args.bytes.length : 0 });
          return new Promise((resolve, reject) => pending.push({ command, resolve, reject }));
        },
        store: {
          getAll: async () => ({ ...stored }),
          set: async (key, value) => ((stored[key] = value), true),
          records: async (text) => {
            const change = JSON.parse(text);
            if (change.replaceAll) rows.clear();
            for (const position of change.removed) rows.delete(position);
            for (const row of change.put) rows.set(row.position, row);
            return true;
          },
          recordRows: async (after) => {
            const page = sorted().filter((row) => after === null || row.position > after);
            return { rows: `[${page.map((row) => `[${row.position},${row.text}]`).join(',')}]`, last: page.at(-1)?.position ?? null, unreadable: [] };
          },
          recordCounts: async () => ({ due: 0, postdated: 0, printed: 0, saved: 0, total: rows.size }),
        },
      };
    }, initial);
    await app.reload();
    return {
      // The window sends its requests from effects: wait until this one is out.
      answer: async (command, how, value) => {
        await page.waitForFunction((name) => window.__pending.some((call) => call.command === name), command);
        return page.evaluate(
          ([command, how, value]) => {
            const index = window.__pending.findIndex((call) => call.command === command);
            if (index < 0) throw new Error(`no pending ${command}`);
            const [call] = window.__pending.splice(index, 1);
            if (how === 'resolve') call.resolve(value);
            else call.reject(value === null ? undefined : new Error(value));
          },
          [command, how, value],
        );
      },
      stored: (key) => page.evaluate((name) => window.__stored[name], key),
      /** The register the host holds, as a list of records in order. */
      register: () => page.evaluate(() => window.__register()),
      /** The commands sent so far, printer-list requests left out. */
      printCommands: () => page.evaluate(() => window.__calls.map((call) => call.command).filter((command) => command !== 'get_system_printers')),
    };
  }

  const question = (page) => page.locator('[data-testid="print-question"]');

  /** Answers the open question with the button named `name`; resolves with its title and text. */
  async function answerQuestion(page, name, screenshotName) {
    const shown = question(page);
    await shown.waitFor();
    if (screenshotName) await screenshot(page, screenshotName);
    const asked = { title: await shown.locator('h2').innerText(), text: await shown.locator('p').innerText() };
    await shown.getByRole('button', { name, exact: true }).click();
    assert.equal(await shown.count(), 0);
    return asked;
  }

  async function compose(page, payee, amount) {
    await page.locator('#payee').fill(payee);
    await page.locator('#amount').pressSequentially(amount);
    await page.locator('[data-testid="toolbar-print"]').click();
    await page.locator('[data-testid="print-dialog"]').waitFor();
  }

  /** Runs a footer action that opens a tab; resolves with the tab's PDF bytes (as text) and the status. */
  async function actionOpeningTab(page, buttonName) {
    const [tab] = await Promise.all([
      page.context().waitForEvent('page'),
      page.getByRole('button', { name: buttonName, exact: true }).click(),
    ]);
    const url = tab.url();
    assert.match(url, /^blob:/);
    const file = await page.evaluate(async (address) => {
      const response = await fetch(address);
      const bytes = new Uint8Array(await response.arrayBuffer());
      return { type: response.headers.get('content-type'), head: String.fromCharCode(...bytes.slice(0, 5)), size: bytes.length };
    }, url);
    await tab.close();
    return { file, status: await text(page, '[data-testid="print-status"]') };
  }

  it('offers the fixed printers and turns a stored logo-first feed into date-first', async () => {
    const calibration = { feedStyle: 'logo-first', trayAlignment: 'right', selectedPrinter: '' };
    const app = await openApp(browser, { storage: { cheque_desktop_calibration: JSON.stringify(calibration) } });
    try {
      const { page } = app;
      await compose(page, 'Sri Lanka Telecom', '1500');
      const options = await page.locator('[data-testid="printer-select"] option').allInnerTexts();
      assert.deepEqual(options, ['Default System Printer', 'Pantum P2500 Series', 'Epson LQ-310']);
      assert.equal(await page.locator('[data-testid="printer-select"]').inputValue(), 'Default System Printer');
      assert.equal(await text(page, '[data-testid="print-size-badge"]'), '90 × 180 mm');
      assert.equal(await text(page, '[data-testid="feed-pill"]'), 'Date First (270° — 90mm Narrow Edge enters first)');
      assert.equal(await text(page, '[data-testid="insert-banner"]'), 'INSERT DATE EDGE FIRST INTO PRINTER (90MM NARROW EDGE)');
      assert.equal(await page.getByRole('button', { name: 'Right', exact: true }).getAttribute('aria-pressed'), 'true');
      assert.equal(await page.locator('[data-testid="print-status"]').count(), 0);
      assert.equal((await storedCalibration(page)).feedStyle, 'logo-first', 'the fixed list writes nothing');
      await screenshot(page, 'print-dialog-date-first');

      await page.getByRole('button', { name: 'Horizontal', exact: true }).click();
      assert.equal(await text(page, '[data-testid="print-size-badge"]'), '180 × 90 mm');
      assert.equal(await text(page, '[data-testid="insert-banner"]'), 'INSERT TOP EDGE FIRST INTO PRINTER (180MM WIDE EDGE)');
      const written = await storedCalibration(page);
      assert.deepEqual([written.selectedPrinter, written.feedStyle, written.trayAlignment], ['Default System Printer', 'horizontal', 'right']);

      await page.locator('[data-testid="printer-select"]').selectOption('Epson LQ-310');
      assert.equal((await storedCalibration(page)).selectedPrinter, 'Epson LQ-310');
      await page.getByRole('button', { name: 'Center (Default)', exact: true }).click();
      assert.equal((await storedCalibration(page)).trayAlignment, 'center');

      // Closing hides the dialog; its choices are still there when it opens again.
      await page.getByRole('button', { name: 'Cancel', exact: true }).click();
      assert.equal(await page.locator('[data-testid="print-dialog"]').count(), 0);
      await page.locator('[data-testid="print-bar-print"]').click();
      assert.equal(await page.locator('[data-testid="printer-select"]').inputValue(), 'Epson LQ-310');
      assert.equal(await page.getByRole('button', { name: 'Horizontal', exact: true }).getAttribute('aria-pressed'), 'true');
      await page.keyboard.press('Escape');
      assert.equal(await page.locator('[data-testid="print-dialog"]').count(), 0);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('opens every print file in a new tab; only "Print Cheque Now" answered "Yes" records the cheque as printed', async () => {
    const app = await openApp(browser);
    try {
      const { page } = app;
      await compose(page, 'Hemas Pharmaceuticals', '4500.75');
      const records = () => readRegister(page);

      for (const [button, status] of [
        ['Test Sheet', 'Test sheet opened in browser tab.'],
        ['A4 Ruler Test', 'Test sheet opened in browser tab.'],
        ['Print Dialog', 'Preview opened in browser tab.'],
      ]) {
        const result = await actionOpeningTab(page, button);
        assert.deepEqual([result.file.type, result.file.head], ['application/pdf', '%PDF-'], button);
        assert.equal(result.status, status, button);
        assert.deepEqual(await records(), [], `${button} records nothing`);
      }

      // A browser tab cannot tell whether the cheque printed: the user is
      // asked, and only "Yes" records it.
      const notPrinted = await actionOpeningTab(page, 'Print Cheque Now');
      assert.deepEqual([notPrinted.file.type, notPrinted.file.head], ['application/pdf', '%PDF-']);
      assert.equal(notPrinted.status, 'PDF opened for printing in browser.');
      assert.deepEqual(await answerQuestion(page, 'No', 'print-question-browser'), {
        title: 'Did the cheque print correctly?',
        text: 'Only a cheque that printed correctly is recorded as printed in the register.',
      });
      assert.equal(await text(page, '[data-testid="print-status"]'), 'Not recorded as printed: the cheque did not print correctly.');
      assert.match(await page.locator('[data-testid="print-status"]').getAttribute('class'), /print-status-error/);
      assert.deepEqual(await records(), []);
      assert.equal((await readStorage(page)).cheque_desktop_payees, undefined, 'nothing remembered either');
      assert.equal(await page.locator('[data-testid="toast"]').count(), 0);

      const printed = await actionOpeningTab(page, 'Print Cheque Now');
      assert.deepEqual([printed.file.type, printed.file.head], ['application/pdf', '%PDF-']);
      assert.equal(printed.status, 'PDF opened for printing in browser.');
      assert.equal(await records().then((list) => list.length), 0, 'not recorded before the answer');
      assert.equal((await answerQuestion(page, 'Yes')).title, 'Did the cheque print correctly?');
      assert.match(await page.locator('[data-testid="print-status"]').getAttribute('class'), /print-status-success/);
      const saved = await records();
      assert.equal(saved.length, 1);
      assert.deepEqual([saved[0].payee, saved[0].amount, saved[0].status], ['Hemas Pharmaceuticals', 4500.75, 'printed']);
      await page.locator('[data-testid="toast"]', { hasText: 'Cheque recorded as Printed in Register' }).waitFor();
      assert.equal(JSON.parse((await readStorage(page)).cheque_desktop_payees)[0], 'Hemas Pharmaceuticals');

      // Opening the dialog again starts with no status; the form still holds the printed cheque.
      await page.getByRole('button', { name: 'Close', exact: true }).click();
      assert.equal(await page.locator('[data-testid="save-cheque"]').innerText(), 'Update Saved Cheque');
      await page.locator('[data-testid="toolbar-print"]').click();
      assert.equal(await page.locator('[data-testid="print-status"]').count(), 0);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('follows the desktop bridge\'s answers: busy buttons, late results after closing, printing again, texts and failures', async () => {
    const app = await openApp(browser);
    try {
      const { page } = app;
      const { answer, stored, register, printCommands } = await handDrivenBridge(app);
      const status = () => text(page, '[data-testid="print-status"]');
      const button = (name) => page.getByRole('button', { name, exact: true });

      await compose(page, 'Union Assurance', '2750');
      await answer('get_system_printers', 'resolve', ['Office', 'PDFQ']);
      await page.waitForFunction(() => document.querySelector('[data-testid="printer-select"]').value === 'Office');
      assert.equal(JSON.parse(await stored('cheque_desktop_calibration')).selectedPrinter, 'Office');

      await button('Print Cheque Now').click();
      assert.equal(await status(), 'Sending cheque to Office...');
      assert.equal(await page.locator('[data-testid="print-now"]').innerText(), 'Printing...');
      for (const name of ['Test Sheet', 'A4 Ruler Test', 'Print Dialog']) assert.equal(await button(name).isDisabled(), true, name);
      for (const name of ['Cancel', 'Refresh printer list', 'Left']) assert.equal(await button(name).isEnabled(), true, name);
      const call = await page.evaluate(() => window.__calls.at(-1));
      assert.equal(call.command, 'print_pdf_direct');
      assert.equal(call.printerName, 'Office');
      assert.ok(call.bytes > 1000);

      // Closed before the printer answered: the cheque still counts as printed.
      await button('Cancel').click();
      await answer('print_pdf_direct', 'resolve', '');
      await page.waitForFunction(() => window.__register().some((record) => record.status === 'printed'));
      const first = await register();
      assert.equal(first.length, 1);

      await page.locator('[data-testid="toolbar-print"]').click();
      assert.equal(await page.locator('[data-testid="print-status"]').count(), 0, 'opening again starts idle');
      await answer('get_system_printers', 'resolve', ['Office', 'PDFQ']);

      // The printed cheque is still in the form: printing it again asks
      // first, naming when it was printed in local time.
      const printedAt = new Date(first[0].printedAt);
      const zone = { timeZone: 'Asia/Colombo' };
      const day = new Intl.DateTimeFormat('en-US', { ...zone, weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });
      const time = new Intl.DateTimeFormat('en-GB', { ...zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
      const when = `${day.format(printedAt)} at ${time.format(printedAt)}`;
      await button('Print Cheque Now').click();
      assert.deepEqual(await answerQuestion(page, 'Cancel', 'print-question-reprint'), {
        title: 'Print Again?',
        text: `This cheque was already printed on ${when}. Print it again?`,
      });
      assert.deepEqual(await printCommands(), ['print_pdf_direct'], 'cancelled: nothing more sent');
      assert.equal(await page.locator('[data-testid="print-status"]').count(), 0);
      assert.equal((await register())[0].printedAt, first[0].printedAt);

      // Escape leaves the question (and the dialog under it) open: only its
      // answers close it.
      await button('Print Cheque Now').click();
      await question(page).waitFor();
      await page.keyboard.press('Escape');
      assert.equal(await question(page).count(), 1);
      assert.equal(await page.locator('[data-testid="print-dialog"]').isVisible(), true);
      await answerQuestion(page, 'Print Again');
      assert.deepEqual(await printCommands(), ['print_pdf_direct', 'print_pdf_direct']);
      await answer('print_pdf_direct', 'resolve', 'Sent to printer: request id is Office-7 (1 file(s))');
      assert.equal(await status(), 'Sent to printer: request id is Office-7 (1 file(s))');

      await button('Print Cheque Now').click();
      await answerQuestion(page, 'Print Again');
      await answer('print_pdf_direct', 'reject', 'lp error: lp: Error - no room');
      assert.equal(await status(), 'lp error: lp: Error - no room');
      assert.match(await page.locator('[data-testid="print-status"]').getAttribute('class'), /print-status-error/);
      await button('Print Cheque Now').click();
      await answerQuestion(page, 'Print Again');
      await answer('print_pdf_direct', 'reject', null);
      assert.equal(await status(), 'Printing failed. Please check printer connection.');
      const afterFailures = await register();
      assert.equal(afterFailures.length, 1);
      assert.equal(afterFailures[0].status, 'printed');

      for (const [name, command, reply, shown] of [
        ['Print Dialog', 'print_pdf_dialog', '', 'Print dialog opened.'],
        ['Print Dialog', 'print_pdf_dialog', 'Opened in viewer', 'Opened in viewer'],
        ['Test Sheet', 'print_pdf_direct', '', 'Calibration test sheet sent to printer.'],
        ['A4 Ruler Test', 'print_pdf_direct', '', 'A4 calibration test sheet sent to printer.'],
      ]) {
        await button(name).click();
        await answer(command, 'resolve', reply);
        assert.equal(await status(), shown, `${name} answered "${reply}"`);
      }

      // A failing printer list goes to the console only; the fixed list stands in.
      await button('Refresh printer list').click();
      await answer('get_system_printers', 'reject', 'lpstat failed');
      await page.waitForFunction(() => document.querySelectorAll('[data-testid="printer-select"] option').length === 4);
      const options = await page.locator('[data-testid="printer-select"] option').allInnerTexts();
      assert.deepEqual(options, ['Office', 'Default System Printer', 'Pantum P2500 Series', 'Epson LQ-310']);
      assert.equal(await page.locator('[data-testid="printer-select"]').inputValue(), 'Office');
      assert.equal(app.errors.length, 1);
      assert.match(app.errors[0], /Could not load native printers:/);
    } finally {
      await app.close();
    }
  });

  it('refuses to print a payee holding a character no font has, naming it, and marks it on the preview', async () => {
    const app = await openApp(browser);
    try {
      const { page } = app;
      const { answer, stored, register, printCommands } = await handDrivenBridge(app);
      const status = page.locator('[data-testid="print-status"]');
      const button = (name) => page.getByRole('button', { name, exact: true });

      await page.locator('#payee').fill('Paid ✓ Traders');
      await page.locator('#amount').pressSequentially('1500');
      const payee = page.locator('[data-testid="cheque-preview"] [data-testid="preview-payee"]');
      assert.equal(await payee.innerText(), '** Paid ✓ Traders **');
      const marked = payee.locator('[data-testid="unprintable"]');
      assert.deepEqual(await marked.allInnerTexts(), ['✓']);
      assert.equal(await marked.isVisible(), true);
      assert.notEqual(
        await marked.evaluate((mark) => getComputedStyle(mark).backgroundColor),
        await payee.evaluate((text) => getComputedStyle(text).backgroundColor),
        'the mark stands out from the text around it',
      );
      assert.equal(await page.locator('[data-testid="preview-words"] [data-testid="unprintable"]').count(), 0);
      await screenshot(page, 'unprintable-payee');

      await page.locator('[data-testid="toolbar-print"]').click();
      await answer('get_system_printers', 'resolve', ['Office']);
      const notice = 'Cannot print: the payee holds "✓", which no print font can draw. Replace it and try again.';
      for (const name of ['Print Cheque Now', 'Print Dialog']) {
        await button(name).click();
        assert.equal(await status.innerText(), notice, name);
        assert.match(await status.getAttribute('class'), /print-status-error/, name);
        assert.equal(await page.locator('[data-testid="print-question"]').count(), 0, name);
      }
      assert.deepEqual(await printCommands(), [], 'nothing sent');
      assert.deepEqual(await register(), [], 'nothing recorded');
      assert.equal(await stored('cheque_desktop_payees'), undefined, 'nothing remembered');
      assert.equal(await page.locator('[data-testid="toast"]').count(), 0);

      // The test sheets print no cheque text, only the template's name.
      await button('Test Sheet').click();
      await answer('print_pdf_direct', 'resolve', '');
      assert.equal(await status.innerText(), 'Calibration test sheet sent to printer.');
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
