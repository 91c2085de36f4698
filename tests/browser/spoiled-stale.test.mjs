// Spoiled leaves and stale cheques in the register, the calendar and the due
// alert, in Chromium with a fixed clock.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, screenshot, seededRecords as seeded, storedRecord } from './harness.mjs';

const TODAY = '2026-12-15';

const record = (id, overrides) => storedRecord(id, { date: '2026-12-10', status: 'printed', ...overrides });

describe('spoiled leaves and stale cheques', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function withApp(records, body) {
    const app = await openApp(browser, { now: TODAY, storage: seeded(records) });
    try {
      await body(app.page, app);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  }
  const text = (page, selector) => page.locator(selector).innerText();
  const openRegister = (page) => page.getByRole('button', { name: /^Cheques Register/ }).click();
  const register = (page) => page.locator('[data-testid="records-browser"]');
  const tab = (page, name) => register(page).getByRole('tab', { name });
  const rowOf = (page, payee) => register(page).locator('[data-testid="record-row"]', { hasText: payee });
  const footer = (page) => text(page, '[data-testid="register-footer"]');
  const focusInside = (page, selector) =>
    page.evaluate((s) => document.querySelector(s)?.contains(document.activeElement) ?? false, selector);

  it('marks a printed leaf spoiled with a reason and prints it again on the next leaf', async () => {
    const records = [
      record('rec-101', { chequeNumber: '000101', payee: 'Nimal Perera', amount: 1250.5, chequeType: 'crossed' }),
      record('rec-100', { chequeNumber: '000100', payee: 'Sunil Silva', amount: 300 }),
    ];
    await withApp(records, async (page) => {
      await openRegister(page);
      assert.match(await footer(page), /Total Amount: Rs\. 1,550\.50$/);
      const status = rowOf(page, 'Nimal Perera').getByRole('combobox', { name: 'Status' });
      const dialog = page.locator('[data-testid="spoil-dialog"]');

      // Escape leaves the leaf as it was.
      await status.selectOption('spoiled');
      await dialog.waitFor();
      assert.equal(await focusInside(page, '[data-testid="spoil-dialog"]'), true);
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'spoil-reason');
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await status.inputValue(), 'printed');
      assert.equal(await register(page).count(), 1, 'Escape closed only the reason dialog');

      // The keyboard stays inside the dialog; a blank reason cannot confirm.
      await status.selectOption('spoiled');
      await dialog.waitFor();
      assert.equal(await dialog.getByRole('button', { name: 'Mark Spoiled' }).isDisabled(), true);
      for (let i = 0; i < 5; i += 1) {
        await page.keyboard.press('Tab');
        assert.equal(await focusInside(page, '[data-testid="spoil-dialog"]'), true, `Tab ${i + 1} left the dialog`);
      }
      await page.locator('[data-testid="spoil-reason"]').fill('Jammed in the printer');
      await screenshot(page, 'spoil-reason-dialog');
      await page.locator('[data-testid="spoil-reason"]').press('Enter');
      await dialog.waitFor({ state: 'detached' });
      await page.locator('[data-testid="toast"]', { hasText: 'Status updated to spoiled' }).waitFor();

      const spoiled = rowOf(page, 'Nimal Perera');
      assert.equal(await spoiled.locator('[data-testid="due-badge"]').innerText(), 'Spoiled');
      assert.match(await spoiled.locator('[data-testid="due-badge"]').getAttribute('class'), /\bdue-rose\b/);
      assert.equal(await spoiled.locator('[data-testid="spoiled-reason"]').innerText(), 'Jammed in the printer');
      // In the register for the audit, out of every amount.
      assert.match(await footer(page), /^Showing 2 cheques • Total Amount: Rs\. 300\.00$/);
      assert.equal(await tab(page, /^Spoiled/).innerText(), 'Spoiled (1)');
      assert.equal(await tab(page, /^Printed/).innerText(), 'Printed (1)');
      await tab(page, /^Spoiled/).click();
      assert.equal(await register(page).locator('[data-testid="record-row"]').count(), 1);
      assert.match(await footer(page), /^Showing 1 cheques • Total Amount: Rs\. 0\.00$/);
      await screenshot(page, 'spoiled-leaf');

      await spoiled.getByRole('button', { name: 'Print again on the next leaf' }).click();
      const printDialog = page.locator('[data-testid="print-dialog"]');
      await printDialog.waitFor();
      assert.equal(await register(page).count(), 0);
      await printDialog.getByRole('button', { name: 'Close' }).first().click();
      await printDialog.waitFor({ state: 'detached' });
      assert.equal(await page.locator('#cheque-number').inputValue(), '000102');
      assert.equal(await page.locator('#payee').inputValue(), 'Nimal Perera');

      const stored = await readRegister(page);
      const reprint = stored.find((r) => r.chequeNumber === '000102');
      assert.ok(reprint, 'the reprint is stored');
      assert.equal(reprint.replaces, 'rec-101');
      assert.equal(reprint.status, 'saved');
      assert.equal(reprint.amount, 1250.5);
      assert.equal(reprint.chequeType, 'crossed');
      const old = stored.find((r) => r.id === 'rec-101');
      assert.equal(old.replacedBy, reprint.id);
      assert.equal(old.status, 'spoiled');
      assert.equal(old.spoiledReason, 'Jammed in the printer');

      await openRegister(page);
      await tab(page, /^All/).click();
      assert.equal(await rowOf(page, 'Nimal Perera').count(), 2);
      const links = await register(page).locator('[data-testid="record-links"]').allInnerTexts();
      assert.deepEqual(links.sort(), ['Replaced by 000102', 'Replaces 000101']);
      await screenshot(page, 'spoiled-leaf-reprinted');
      // A leaf is printed again once.
      assert.equal(await register(page).getByRole('button', { name: 'Print again on the next leaf' }).count(), 0);
    });
  });

  it('shows a printed cheque six months old as stale in the register, the calendar and the due alert', async () => {
    const records = [
      record('old', { date: '2026-06-14', payee: 'Stale Stores', chequeNumber: '000050' }),
      record('edge', { date: '2026-06-15', payee: 'Still Payable' }),
      record('cleared', { date: '2026-01-10', payee: 'Long Cleared', status: 'cleared' }),
    ];
    await withApp(records, async (page) => {
      // Nothing is due, so the alert speaks of the stale cheque alone.
      assert.equal(
        await text(page, '[data-testid="due-alert"] .due-alert-text'),
        'Cheque Date Alert: 1 printed cheque is stale and will not be paid by the bank.',
      );

      await openRegister(page);
      assert.equal(await tab(page, /^Stale/).innerText(), 'Stale (1)');
      const badge = rowOf(page, 'Stale Stores').locator('[data-testid="due-badge"]');
      assert.equal(await badge.innerText(), 'Stale');
      assert.match(await badge.getAttribute('class'), /\bdue-orange\b/);
      assert.equal(await rowOf(page, 'Still Payable').locator('[data-testid="due-badge"]').innerText(), 'Printed');
      await tab(page, /^Stale/).click();
      assert.deepEqual(
        await register(page).locator('[data-testid="record-row"] .record-payee-name').allInnerTexts(),
        ['Stale Stores'],
      );
      await register(page).getByRole('button', { name: 'Calendar View' }).click();

      const calendar = page.locator('[data-testid="due-calendar"]');
      for (let i = 0; i < 6; i += 1) await calendar.getByRole('button', { name: 'Previous Month' }).click();
      assert.equal(await text(page, '[data-testid="calendar-month"]'), 'June 2026');
      const cell = (date) => calendar.locator(`[data-testid="day-cell"][data-date="${date}"]`);
      assert.match(await cell('2026-06-14').innerText(), /1 Stale/);
      assert.doesNotMatch(await cell('2026-06-15').innerText(), /Stale/);
      await screenshot(page, 'stale-calendar');
    });
  });

  it('adds the stale cheques to the due alert beside the due ones', async () => {
    const records = [
      record('a', { date: '2026-05-01', payee: 'First Stale' }),
      record('b', { date: '2026-02-28', payee: 'Second Stale' }),
      record('c', { date: '2026-12-01', payee: 'Due One', status: 'saved' }),
    ];
    await withApp(records, async (page) => {
      assert.equal(
        await text(page, '[data-testid="due-alert"] .due-alert-text'),
        'Cheque Date Alert: You have 1 post-dated cheque due today or overdue! ' +
          '2 printed cheques are stale and will not be paid by the bank.',
      );
      assert.equal(await page.getByRole('button', { name: 'Open Register (1 Due)' }).count(), 1);
    });
  });
});
