// The records browser and the due-date calendar in Chromium.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readRegister, readStorage, screenshot, seededRecords as seeded, storedRecord as record, toEpoch } from './harness.mjs';

const TODAY = '2026-12-15';

describe('cheque register views', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function withApp(records, body, options = {}) {
    const app = await openApp(browser, { now: TODAY, storage: seeded(records), ...options });
    try {
      await body(app.page, app);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  }
  const text = (page, selector) => page.locator(selector).innerText();
  const button = (page, name) => page.getByRole('button', { name, exact: true });
  const tab = (page, name) => page.getByRole('tab', { name, exact: true });
  const openRegister = (page) => page.getByRole('button', { name: /^Cheques Register/ }).click();
  const tabs = (page) => page.locator('[data-testid="records-browser"] .filter-tab').allInnerTexts();

  it('shows an empty register with zero counts and nothing to export', async () => {
    await withApp([], async (page) => {
      await openRegister(page);
      assert.equal(await text(page, '[data-testid="register-total"]'), '0 Total');
      assert.equal(await page.locator('[data-testid="register-due-banner"]').count(), 0);
      assert.deepEqual(await tabs(page), ['All (0)', 'Due Today (0)', 'Post-Dated (0)', 'Printed (0)', 'Saved (0)', 'Stale (0)', 'Spoiled (0)']);
      assert.equal(await button(page, 'Export CSV').isDisabled(), true);
      assert.equal(
        await text(page, '[data-testid="register-empty"] p'),
        "No cheques in this category yet. Use 'Save Cheque' on the form or print a cheque to record it here.",
      );
      assert.equal(await text(page, '[data-testid="register-footer"]'), 'Showing 0 cheques • Total Amount: Rs. 0.00');
    });
  });

  it('counts due cheques with singular and plural, filters, searches and keeps its state across reopening', async () => {
    const records = [
      record('a', { date: '2026-12-14', payee: 'Colombo Traders', amount: 1500 }),
      record('b', { date: TODAY, payee: 'Kandy Stores', bankName: 'COLOMBO BRANCH', amount: 21500.75 }),
      record('c', { date: '2026-12-20', payee: 'Galle Fort Hotel', amount: 300, chequeNumber: '000777' }),
      record('d', { date: '2025-03-02', payee: 'Old Printed', status: 'printed', amount: 99 }),
    ];
    await withApp(records, async (page) => {
      await openRegister(page);
      assert.equal(
        await text(page, '[data-testid="register-due-banner"] span'),
        'Attention: You have 2 cheques due today or overdue for deposit!',
      );
      assert.deepEqual(await tabs(page), ['All (4)', 'Due Today (2)', 'Post-Dated (1)', 'Printed (1)', 'Saved (3)', 'Stale (1)', 'Spoiled (0)']);
      const badges = await page.locator('[data-testid="due-badge"]').allInnerTexts();
      // The printed cheque of March 2025 is long past its six months.
      assert.deepEqual(badges, ['Post-Dated (5d)', 'Due Today', 'Overdue', 'Stale']);

      await button(page, 'View Due Cheques (2)').click();
      const payees = () => page.locator('.record-payee-name').allInnerTexts();
      assert.deepEqual(await payees(), ['Kandy Stores', 'Colombo Traders']);

      await tab(page, 'All (4)').click();
      const search = page.locator('[data-testid="records-browser"] input[type="search"]');
      await search.fill('colombo');
      assert.deepEqual(await payees(), ['Kandy Stores', 'Colombo Traders'], 'payee and bank name, any letter case');
      await search.fill('1500');
      assert.deepEqual(await payees(), ['Kandy Stores', 'Colombo Traders'], '1500 and 21500.75');
      assert.equal(await text(page, '[data-testid="register-footer"]'), 'Showing 2 cheques • Total Amount: Rs. 23,000.75');
      await search.fill('   ');
      assert.equal((await payees()).length, 4, 'spaces filter nothing');
      await tab(page, 'Printed (1)').click();
      await search.fill('zzz');
      assert.equal(await text(page, '[data-testid="register-empty"] p'), 'No records match your search "zzz". Try a different keyword.');

      // Closing keeps the filter and the search.
      await button(page, 'Close Register').click();
      await openRegister(page);
      assert.equal(await search.inputValue(), 'zzz');
      assert.equal(await page.locator('[data-testid="records-browser"] .filter-tab.selected').innerText(), 'Printed (1)');

      await search.fill('');
      await tab(page, 'All (4)').click();
      await page.locator('[data-testid="records-browser"] select[aria-label="Sort"]').selectOption('payee-asc');
      assert.deepEqual(await payees(), ['Colombo Traders', 'Galle Fort Hotel', 'Kandy Stores', 'Old Printed']);
      await screenshot(page, 'records-browser');

      // Deleting a row updates the counts at once; one due cheque reads in the singular.
      await page.locator('[data-testid="record-row"]', { hasText: 'Colombo Traders' }).getByRole('button', { name: 'Delete record' }).click();
      assert.deepEqual(await tabs(page), ['All (3)', 'Due Today (1)', 'Post-Dated (1)', 'Printed (1)', 'Saved (2)', 'Stale (1)', 'Spoiled (0)']);
      assert.equal(
        await text(page, '[data-testid="register-due-banner"] span'),
        'Attention: You have 1 cheque due today or overdue for deposit!',
      );
      assert.equal((await readRegister(page)).length, 3);

      // A status change goes to the register.
      const galle = page.locator('[data-testid="record-row"]', { hasText: 'Galle Fort Hotel' });
      await galle.locator('select').selectOption('cleared');
      // The notice comes once the register's database has the change.
      await page.locator('[data-testid="toast"]', { hasText: 'Status updated to cleared' }).waitFor();
      assert.deepEqual(await tabs(page), ['All (3)', 'Due Today (1)', 'Post-Dated (0)', 'Printed (1)', 'Saved (1)', 'Stale (1)', 'Spoiled (0)']);
    });
  });

  it('loads a cheque with "Edit", prints one over the list with "Print", and exports the CSV', async () => {
    const records = [
      record('x1', { payee: 'Say "Hello" Ltd', amount: 1234.5, chequeNumber: '' }),
      record('x2', { payee: 'Lanka Tiles', amount: 750, chequeNumber: '12,3', status: 'printed', printedAt: '2026-12-02T00:00:00.000Z' }),
    ];
    await withApp(records, async (page) => {
      await openRegister(page);
      const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Export CSV').click()]);
      assert.equal(download.suggestedFilename(), `cheque_register_${TODAY}.csv`);
      const csv = await readFile(await download.path(), 'utf8');
      assert.equal(
        csv,
        [
          'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At',
          `x1,-,${TODAY},"Standard Sri Lanka CTS (180mm × 90mm)","Say ""Hello"" Ltd",1234.50,saved,account_payee,2026-12-01T08:00:00.000Z`,
          `x2,"12,3",${TODAY},"Standard Sri Lanka CTS (180mm × 90mm)","Lanka Tiles",750.00,printed,account_payee,2026-12-01T08:00:00.000Z`,
        ].join('\n'),
      );

      await page.locator('[data-testid="record-row"]', { hasText: 'Lanka Tiles' }).getByRole('button', { name: 'Edit' }).click();
      assert.equal(await page.locator('[data-testid="records-browser"]').count(), 0);
      assert.equal(await page.locator('#payee').inputValue(), 'Lanka Tiles');
      assert.equal(await page.locator('#amount').inputValue(), '750');
      assert.equal(await text(page, '[data-testid="toast"]'), 'Loaded cheque for "Lanka Tiles" into editor');

      await openRegister(page);
      await page.locator('[data-testid="record-row"]', { hasText: 'Hello' }).getByRole('button', { name: 'Print' }).click();
      assert.equal(await page.locator('[data-testid="records-browser"]').count(), 0);
      assert.equal(await page.locator('[data-testid="print-dialog"]').count(), 1);
      assert.equal(await page.locator('#payee').inputValue(), 'Say "Hello" Ltd');
    });
  });

  it('shows the month by day, keeps itself open for the pencil, and starts a cheque for a chosen day', async () => {
    const records = [
      record('p1', { date: '2026-12-10', status: 'printed', payee: 'Printed One', amount: 5000 }),
      record('p2', { date: '2026-12-10', status: 'printed', payee: 'Printed Two', amount: 7500.75 }),
      record('p3', { date: '2026-12-10', status: 'saved', payee: 'Also Due', amount: 0 }),
      record('c1', { date: '2026-12-22', status: 'cleared', payee: 'Cleared Only', amount: 12500.75 }),
      record('s1', { date: '2026-12-08', status: 'saved', payee: 'Last Week', amount: 10 }),
    ];
    await withApp(records, async (page) => {
      await page.getByRole('button', { name: 'Calendar', exact: true }).click();
      const calendar = page.locator('[data-testid="due-calendar"]');
      assert.equal(await text(page, '[data-testid="calendar-month"]'), 'December 2026');
      assert.equal(await text(page, '[data-testid="calendar-total"]'), '5 Total Registered');
      assert.equal(await calendar.locator('[data-testid="day-cell"]').count(), 35);
      assert.equal(await calendar.locator('[data-testid="day-cell"]').first().getAttribute('data-date'), '2026-11-30');

      const cell = (date) => calendar.locator(`[data-testid="day-cell"][data-date="${date}"]`);
      const tenth = await cell('2026-12-10').innerText();
      assert.match(tenth, /2 Printed/);
      assert.match(tenth, /1 Due/);
      assert.doesNotMatch(tenth, /Post-Dated/);
      const cleared = await cell('2026-12-22').innerText();
      assert.doesNotMatch(cleared, /Due|Printed|Post-Dated/);
      assert.equal(await cell('2026-12-22').locator('[data-testid="day-total"]').innerText(), 'Rs. 12,500');

      const figures = await text(page, '[data-testid="month-figures"]');
      assert.match(figures, /Rs\. 25,011\.50/);
      assert.match(figures, /2 cheques/, 'the cheque of last week and the saved one of the 10th are due');

      await cell('2026-12-22').click();
      assert.equal(await text(page, '[data-testid="long-date"]'), 'Tuesday, December 22, 2026');
      assert.equal(await text(page, '[data-testid="day-panel-total"]'), 'Rs. 12,500.75');
      assert.equal(await text(page, '[data-testid="day-panel-count"]'), '1 Cheque');

      await cell('2026-12-08').click();
      assert.match(await calendar.locator('[data-testid="day-card"]').innerText(), /Due Today/);
      await calendar.getByRole('button', { name: 'Load into Form' }).click();
      assert.equal(await calendar.count(), 1, 'the pencil leaves the calendar open');
      assert.equal(await page.locator('#payee').inputValue(), 'Last Week');

      // A filter acts on the grid only.
      await calendar.getByRole('button', { name: 'Printed', exact: true }).click();
      assert.doesNotMatch(await cell('2026-12-10').innerText(), /Due/);
      assert.equal(await text(page, '[data-testid="day-panel-count"]'), '1 Cheque');
      await screenshot(page, 'due-calendar');

      // Printing from the calendar shows the print dialog above it.
      await calendar.getByRole('button', { name: 'Print Cheque' }).click();
      assert.equal(await page.locator('[data-testid="print-dialog"]').count(), 1);
      assert.equal(await calendar.count(), 1);
      await page.getByRole('button', { name: 'Cancel', exact: true }).click();

      await calendar.getByRole('button', { name: 'Next Month' }).click();
      assert.equal(await text(page, '[data-testid="calendar-month"]'), 'January 2027');
      await cell('2027-01-15').click();
      assert.equal(await text(page, '[data-testid="day-panel-count"]'), '0 Cheques');
      await calendar.getByRole('button', { name: 'Click to create cheque for 2027-01-15' }).click();
      assert.equal(await calendar.count(), 0);
      assert.equal(await page.locator('#cheque-date').inputValue(), '15/01/2027');
      assert.equal(await text(page, '[data-testid="toast"]'), 'Cheque date set to 2027-01-15');

      // Reopened, it shows the same month and selection.
      await page.getByRole('button', { name: 'Calendar', exact: true }).click();
      assert.equal(await text(page, '[data-testid="calendar-month"]'), 'January 2027');
      assert.equal(await text(page, '[data-testid="long-date"]'), 'Friday, January 15, 2027');
      await calendar.getByRole('button', { name: 'List View' }).click();
      assert.equal(await calendar.count(), 0);
      assert.equal(await page.locator('[data-testid="records-browser"]').count(), 1);
    });
  });

  it('starts a new cheque from the calendar, leaving the loaded record as it was', async () => {
    const kept = record('k1', { date: '2026-12-20', payee: 'Kept Record', amount: 2500, chequeNumber: '000111' });
    await withApp([kept], async (page) => {
      await openRegister(page);
      await page.locator('[data-testid="record-row"]', { hasText: 'Kept Record' }).getByRole('button', { name: 'Edit' }).click();
      assert.equal(await page.locator('#payee').inputValue(), 'Kept Record');

      await page.getByRole('button', { name: 'Calendar', exact: true }).click();
      const calendar = page.locator('[data-testid="due-calendar"]');
      await calendar.getByRole('button', { name: 'Next Month' }).click();
      await calendar.locator('[data-testid="day-cell"][data-date="2027-01-15"]').click();
      await calendar.getByRole('button', { name: '+ New Cheque' }).click();
      assert.equal(await calendar.count(), 0);
      assert.equal(await page.locator('[data-testid="unsaved-changes"]').count(), 0, 'an unchanged record is replaced without asking');
      assert.equal(await page.locator('#cheque-date').inputValue(), '15/01/2027');
      assert.equal(await page.locator('#payee').inputValue(), '');
      assert.equal(await page.locator('#cheque-number').inputValue(), '');
      assert.equal(await page.locator('[data-testid="save-cheque"]').innerText(), 'Save Cheque to Register');

      await page.locator('#payee').fill('New Payee');
      await page.locator('#amount').pressSequentially('300');
      await page.locator('[data-testid="save-cheque"]').click();
      await page.locator('[data-testid="toast"]', { hasText: 'Cheque for "New Payee" saved to Register!' }).waitFor();
      const stored = await readRegister(page);
      assert.equal(stored.length, 2);
      assert.deepEqual(stored[1], kept);
      assert.deepEqual([stored[0].payee, stored[0].date, stored[0].amount], ['New Payee', '2027-01-15', 300]);
      assert.notEqual(stored[0].id, 'k1');
    });
  });

  it('asks before "Edit" replaces unsaved typing: "Keep Editing" keeps it, "Discard Changes" loads', async () => {
    await withApp([record('k1', { payee: 'Kept Record', amount: 2500 })], async (page) => {
      const notice = page.locator('[data-testid="unsaved-changes"]');
      const edit = async () => {
        await openRegister(page);
        await page.locator('[data-testid="record-row"]', { hasText: 'Kept Record' }).getByRole('button', { name: 'Edit' }).click();
      };
      await page.locator('#payee').fill('Half Typed');
      await page.locator('#amount').pressSequentially('75');

      await edit();
      assert.equal(await notice.count(), 1);
      assert.match(await notice.innerText(), /Load the cheque for "Kept Record"/);
      await notice.getByRole('button', { name: 'Keep Editing' }).click();
      assert.equal(await notice.count(), 0);
      assert.equal(await page.locator('#payee').inputValue(), 'Half Typed');
      assert.equal(await page.locator('#amount').inputValue(), '75');

      await edit();
      await notice.getByRole('button', { name: 'Discard Changes' }).click();
      assert.equal(await notice.count(), 0);
      assert.equal(await page.locator('#payee').inputValue(), 'Kept Record');
      assert.equal(await page.locator('#amount').inputValue(), '2500');
      assert.equal(await text(page, '[data-testid="toast"]'), 'Loaded cheque for "Kept Record" into editor');
    });
  });

  it('has one today: at midnight the toolbar and the open register move on together', async () => {
    const tomorrow = record('t1', { date: '2026-12-16', payee: 'Tomorrow Ltd' });
    await withApp(
      [tomorrow],
      async (page) => {
        const badge = () => text(page, '[data-testid="register-badge"]');
        assert.equal(await badge(), '1');
        await openRegister(page);
        assert.deepEqual(await page.locator('[data-testid="due-badge"]').allInnerTexts(), ['Post-Dated (1d)']);

        // Only the midnight timer can move the day inside this second: the
        // minute check last ran about half a minute before.
        await page.clock.pauseAt(toEpoch('2026-12-15T23:59:59') + 500);
        assert.equal(await badge(), '1');
        await page.clock.runFor(1000);
        assert.equal(await badge(), '1 Due');
        assert.deepEqual(await page.locator('[data-testid="due-badge"]').allInnerTexts(), ['Due Today']);
        assert.deepEqual(await tabs(page), ['All (1)', 'Due Today (1)', 'Post-Dated (0)', 'Printed (0)', 'Saved (1)', 'Stale (0)', 'Spoiled (0)']);

        // The calendar's today has moved too; its selection stays where it was.
        await button(page, 'Calendar View').click();
        const calendar = page.locator('[data-testid="due-calendar"]');
        const cell = (date) => calendar.locator(`[data-testid="day-cell"][data-date="${date}"]`);
        assert.equal(await cell('2026-12-16').locator('.today-number').count(), 1);
        assert.equal(await cell('2026-12-15').locator('.today-number').count(), 0);
        assert.match(await cell('2026-12-16').innerText(), /1 Due/);
      },
      { now: '2026-12-15T23:58:30', fakeTimers: true },
    );
  });
});
