// The dialogs' shared frame in Chromium: keyboard focus (in, around, back to
// the opener), Escape on the topmost dialog only, and where the frames lie.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, screenshot } from './harness.mjs';

const TODAY = '2026-12-15';
const DEFAULT_ID = 'sri-lanka-cts-standard';

const RECORDS = [
  {
    id: 'rec-1',
    bankId: DEFAULT_ID,
    bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    chequeType: 'account_payee',
    date: TODAY,
    payee: 'Lanka Hospitals',
    amount: 2500,
    amountInWords: 'Two Thousand Five Hundred Rupees and Zero Cents Only',
    status: 'saved',
    createdAt: '2026-12-01T08:00:00.000Z',
  },
];
const TWO_TEMPLATES = [
  { id: DEFAULT_ID, name: 'Standard Sri Lanka CTS (180mm × 90mm)' },
  { id: 'custom-1700000000000', name: 'Office HNB', bankName: 'Hatton National Bank', bgImage: '/bank-templates/HNB.jpeg', isCustom: true },
];
const STORAGE = {
  cheque_desktop_records: JSON.stringify(RECORDS),
  cheque_desktop_templates: JSON.stringify(TWO_TEMPLATES),
};

// Each dialog: the button that opens it and the dialog's test id.
const DIALOGS = [
  { name: 'print dialog', opener: '[data-testid="toolbar-print"]', dialog: 'print-dialog' },
  { name: 'records browser', opener: 'button[title="Open Cheque Register & View Saved Cheques"]', dialog: 'records-browser' },
  { name: 'calendar', opener: 'button[title="Open Cheque Calendar View"]', dialog: 'due-calendar' },
  { name: 'template editor', opener: 'button[title="Cheque Book Templates & Custom Sizes"]', dialog: 'template-editor' },
];

/** In the page: where focus is, relative to the dialog with `testId`. */
function focusState(testId) {
  const dialog = document.querySelector(`[data-testid="${testId}"]`);
  const active = document.activeElement;
  // Each element that had focus gets a number, kept for the whole page.
  window.focusIds ??= new Map();
  if (active && !window.focusIds.has(active)) window.focusIds.set(active, window.focusIds.size + 1);
  return {
    inside: !!dialog && dialog !== active && dialog.contains(active),
    onDialog: dialog === active,
    id: active ? window.focusIds.get(active) : null,
    label: active ? active.getAttribute('aria-label') || active.textContent.trim().slice(0, 30) || active.tagName : null,
  };
}

/** In the page: the controls of the dialog that a user can reach with Tab. */
function reachableControls(testId) {
  const dialog = document.querySelector(`[data-testid="${testId}"]`);
  const controls = dialog.querySelectorAll('button, select, input, textarea, a[href], [tabindex]');
  return [...controls].filter(
    (control) => !control.disabled && control.tabIndex >= 0 && control.getClientRects().length > 0 && getComputedStyle(control).visibility !== 'hidden',
  ).length;
}

const intersects = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

describe('dialogs', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function withApp(options, body) {
    const app = await openApp(browser, { now: TODAY, storage: STORAGE, ...options });
    try {
      await body(app.page, app);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  }
  const opened = (page, testId) => page.locator(`[data-testid="${testId}"]`);
  const focusIn = (page, testId) => page.evaluate(focusState, testId);
  const focusIsOn = (locator) => locator.evaluate((element) => element === document.activeElement);
  async function fillCheque(page) {
    await page.locator('#payee').fill('Sri Lanka Telecom PLC');
    await page.locator('#amount').pressSequentially('1500');
  }

  it('keeps focus inside each dialog under Tab and Shift+Tab, and gives it back to the opener on Escape', async () => {
    await withApp({}, async (page) => {
      await fillCheque(page);
      for (const { name, opener, dialog } of DIALOGS) {
        // Opened with the keyboard.
        await page.locator(opener).focus();
        await page.keyboard.press('Enter');
        await opened(page, dialog).waitFor();
        const start = await focusIn(page, dialog);
        assert.ok(start.inside || start.onDialog, `${name}: focus moves into the opened dialog`);

        const count = await page.evaluate(reachableControls, dialog);
        assert.ok(count >= 3, `${name}: ${count} controls`);
        const seen = [];
        for (let step = 0; step <= count; step += 1) {
          await page.keyboard.press('Tab');
          const now = await focusIn(page, dialog);
          assert.ok(now.inside, `${name}: Tab ${step + 1} left the dialog (on ${now.label})`);
          seen.push(now.id);
        }
        assert.equal(new Set(seen.slice(0, count)).size, count, `${name}: Tab reaches each of the ${count} controls once`);
        assert.equal(seen[count], seen[0], `${name}: Tab after the last control wraps to the first`);
        await page.keyboard.press('Shift+Tab');
        assert.equal((await focusIn(page, dialog)).id, seen[count - 1], `${name}: Shift+Tab on the first control wraps to the last`);

        await page.keyboard.press('Escape');
        assert.equal(await opened(page, dialog).count(), 0, `${name}: Escape closes it`);
        assert.ok(await focusIsOn(page.locator(opener)), `${name}: focus is back on its opener`);
      }
    });
  });

  it('closes only the topmost dialog on Escape, never a confirmation, and returns focus along the stack', async () => {
    await withApp({}, async (page) => {
      // The print dialog over the calendar.
      await page.locator('button[title="Open Cheque Calendar View"]').click();
      const calendar = opened(page, 'due-calendar');
      const printRecord = calendar.locator('[data-testid="day-card"]').getByRole('button', { name: 'Print Cheque' });
      await printRecord.click();
      await opened(page, 'print-dialog').waitFor();
      await page.keyboard.press('Escape');
      assert.equal(await opened(page, 'print-dialog').count(), 0);
      assert.equal(await calendar.count(), 1, 'the calendar under it stays open');
      assert.ok(await focusIsOn(printRecord), 'focus is back on the calendar card that printed');
      await page.keyboard.press('Escape');
      assert.equal(await calendar.count(), 0);
      assert.ok(await focusIsOn(page.locator('button[title="Open Cheque Calendar View"]')));

      // "Print" in the list closes the list: focus goes back to what opened the list.
      const registerButton = page.locator('button[title="Open Cheque Register & View Saved Cheques"]');
      await registerButton.click();
      await opened(page, 'records-browser').getByRole('button', { name: 'Print', exact: true }).click();
      await opened(page, 'print-dialog').waitFor();
      assert.equal(await opened(page, 'records-browser').count(), 0);
      await page.keyboard.press('Escape');
      assert.equal(await opened(page, 'print-dialog').count(), 0);
      assert.ok(await focusIsOn(registerButton));

      // A confirmation over the editor closes only by its buttons.
      await page.locator('button[title="Cheque Book Templates & Custom Sizes"]').click();
      const editor = opened(page, 'template-editor');
      const deleteTemplate = editor.getByRole('button', { name: 'Delete Template' });
      await deleteTemplate.click();
      const confirmation = page.getByRole('alertdialog', { name: 'Delete Template' });
      const cancel = confirmation.getByRole('button', { name: 'Cancel', exact: true });
      assert.ok(await focusIsOn(cancel));
      await page.keyboard.press('Escape');
      assert.equal(await confirmation.count(), 1, 'Escape leaves the confirmation open');
      assert.equal(await editor.count(), 1, 'and the editor under it');
      for (let step = 0; step < 3; step += 1) {
        await page.keyboard.press('Tab');
        assert.ok(await confirmation.evaluate((element) => element.contains(document.activeElement)), 'Tab stays in the confirmation');
      }
      await cancel.click();
      assert.ok(await focusIsOn(deleteTemplate), 'focus is back on the button that asked');

      // The new-template form over the editor closes first.
      await editor.getByRole('button', { name: 'New Bank Template' }).click();
      await opened(page, 'new-template-form').waitFor();
      await page.keyboard.press('Escape');
      assert.equal(await opened(page, 'new-template-form').count(), 0);
      assert.equal(await editor.count(), 1);
      await page.keyboard.press('Escape');
      assert.equal(await editor.count(), 0);
    });
  });

  it('keeps the print status and buttons in the smallest window, clear of the toast', async () => {
    await withApp({ viewport: { width: 1024, height: 680 } }, async (page) => {
      // A paused fake clock keeps the toast up while the dialog is looked at.
      await page.clock.install();
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      await fillCheque(page);
      await page.locator('[data-testid="save-cheque"]').click();
      await page.locator('[data-testid="toolbar-print"]').click();
      const dialog = opened(page, 'print-dialog');
      await dialog.waitFor();
      await page.clock.runFor(200);
      const [tab] = await Promise.all([
        page.context().waitForEvent('page'),
        dialog.getByRole('button', { name: 'Print Dialog', exact: true }).click(),
      ]);
      await tab.close();
      await page.clock.runFor(200);
      const status = dialog.locator('[data-testid="print-status"]');
      assert.equal(await status.innerText(), 'Preview opened in browser tab.');
      const toast = page.locator('[data-testid="toast"]');
      assert.match(await toast.innerText(), /saved to Register!/);
      await screenshot(page, 'print-dialog-1024x680');

      const viewport = { x: 0, y: 0, width: 1024, height: 680 };
      const inside = (box) => box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height;
      const statusBox = await status.boundingBox();
      assert.ok(inside(statusBox), `status line at ${JSON.stringify(statusBox)}`);
      const statusOnTop = await status.evaluate((element) => {
        const box = element.getBoundingClientRect();
        return element.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
      });
      assert.ok(statusOnTop, 'nothing covers the status line');
      for (const name of ['Test Sheet', 'A4 Ruler Test', 'Print Dialog', 'Cancel', 'Print Cheque Now']) {
        const box = await dialog.getByRole('button', { name, exact: true }).boundingBox();
        assert.ok(inside(box), `${name} at ${JSON.stringify(box)}`);
      }
      const toastBox = await toast.boundingBox();
      const dialogBox = await dialog.boundingBox();
      assert.ok(!intersects(toastBox, dialogBox), `toast ${JSON.stringify(toastBox)} over dialog ${JSON.stringify(dialogBox)}`);
    });
  });

  it('gives each dialog its own width and keeps the editor header still across tabs', async () => {
    await withApp({}, async (page) => {
      await fillCheque(page);
      const rem = 16;
      const widths = { 'print-dialog': 56 * rem, 'records-browser': 64 * rem, 'due-calendar': 72 * rem, 'template-editor': 44 * rem };
      for (const { opener, dialog } of DIALOGS) {
        await page.locator(opener).click();
        const box = await opened(page, dialog).boundingBox();
        assert.equal(Math.round(box.width), widths[dialog] + 2, `${dialog} width (with its 1 px border)`);
        await page.keyboard.press('Escape');
      }

      await page.locator('button[title="Cheque Book Templates & Custom Sizes"]').click();
      const editor = opened(page, 'template-editor');
      const header = editor.locator('header');
      const tops = new Set();
      const heights = new Set();
      for (const tab of ['date', 'fields', 'printer', 'dimensions']) {
        await editor.getByTestId(`editor-tab-${tab}`).click();
        tops.add((await header.boundingBox()).y);
        heights.add(Math.round((await editor.boundingBox()).height));
      }
      assert.ok(heights.size > 1, 'the tabs differ in height');
      assert.equal(tops.size, 1, `header tops ${[...tops]}`);
    });
  });
});
