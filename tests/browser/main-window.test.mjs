// The main window and the entry form in Chromium, against the built interface.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { join } from 'node:path';
import { launchBrowser, openApp, readRegister, readStorage, root, screenshot, serveFolder } from './harness.mjs';

const TODAY = '2026-12-15';

let nextRecord = 0;
function record(overrides) {
  nextRecord += 1;
  return {
    id: `rec-${nextRecord}`,
    bankId: 'sri-lanka-cts-standard',
    bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    chequeType: 'account_payee',
    date: TODAY,
    payee: `Payee ${nextRecord}`,
    amount: 1000,
    amountInWords: 'One Thousand Rupees Only',
    status: 'saved',
    createdAt: '2026-12-01T08:00:00.000Z',
    ...overrides,
  };
}

function recordsStorage(records) {
  return { cheque_desktop_records: JSON.stringify(records) };
}

describe('main window', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function withApp(options, body) {
    const app = await openApp(browser, { now: TODAY, ...options });
    try {
      await body(app.page, app);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  }

  const text = (page, selector) => page.locator(selector).innerText();
  const amountField = (page) => page.locator('#amount');
  const previewAmount = (page) => text(page, '[data-testid="preview-amount"]');
  // The preview shows the words in the lines the page breaks them into.
  const previewWords = async (page) => (await page.getByTestId('preview-words-line').allInnerTexts()).join(' ');

  it('shows the register badge and the due alert from the stored records', async () => {
    const cases = [
      { name: 'no records', records: [], badge: null, alert: null },
      {
        name: 'printed and cleared only',
        records: [record({ status: 'printed', date: '2026-06-15' }), record({ status: 'cleared' })],
        badge: '2',
        alert: null,
      },
      {
        name: 'a printed cheque past its six months',
        records: [record({ status: 'printed', date: '2026-06-14' }), record({ status: 'cleared' })],
        badge: '2',
        alert: ['1 printed cheque is stale and will not be paid by the bank.', 'Open Register'],
      },
      {
        name: 'one due today, one tomorrow',
        records: [record({ date: TODAY }), record({ date: '2026-12-16' })],
        badge: '1 Due',
        alert: ['You have 1 post-dated cheque due today or overdue!', 'Open Register (1 Due)'],
      },
      {
        name: 'three due',
        records: [record({ date: '2026-12-01' }), record({ date: TODAY }), record({ date: '' }), record({ status: 'cancelled' })],
        badge: '3 Due',
        alert: ['You have 3 post-dated cheques due today or overdue!', 'Open Register (3 Due)'],
      },
    ];
    for (const c of cases) {
      await withApp({ storage: recordsStorage(c.records) }, async (page) => {
        const badge = page.locator('[data-testid="register-badge"]');
        const alert = page.locator('[data-testid="due-alert"]');
        if (c.badge === null) assert.equal(await badge.count(), 0, c.name);
        else assert.equal(await badge.innerText(), c.badge, c.name);
        if (c.alert === null) {
          assert.equal(await alert.count(), 0, c.name);
        } else {
          const shown = await alert.innerText();
          assert.ok(shown.includes(`Cheque Date Alert: ${c.alert[0]}`), `${c.name}: ${shown}`);
          assert.ok(shown.includes(c.alert[1]), `${c.name}: ${shown}`);
        }
      });
    }
  });

  it('enables both print buttons and saving only with a payee and an amount, also 0', async () => {
    await withApp({}, async (page) => {
      const buttons = ['[data-testid="toolbar-print"]', '[data-testid="print-bar-print"]', '[data-testid="save-cheque"]'];
      const enabled = async () => Promise.all(buttons.map((selector) => page.locator(selector).isEnabled()));
      assert.deepEqual(await enabled(), [false, false, false]);
      await page.locator('#payee').fill('Dialog Axiata');
      assert.deepEqual(await enabled(), [false, false, false]);
      await amountField(page).pressSequentially('0');
      assert.deepEqual(await enabled(), [true, true, true]);
      await page.locator('#payee').fill('');
      assert.deepEqual(await enabled(), [false, false, false]);
      await page.locator('#payee').fill('   ');
      assert.deepEqual(await enabled(), [true, true, true], 'a payee of spaces is not empty');
    });
  });

  it('refuses keystrokes that do not make an amount', async () => {
    await withApp({}, async (page) => {
      const cases = [
        { typed: '12a', field: '12', amount: '** 12.00 **' },
        { typed: '1,000', field: '1000', amount: '** 1,000.00 **' },
        { typed: '-5', field: '5', amount: '** 5.00 **' },
        { typed: '1.234', field: '1.23', amount: '** 1.23 **' },
        { typed: '150.', field: '150.', amount: '** 150.00 **' },
        { typed: '150.5', field: '150.5', amount: '** 150.50 **' },
        { typed: '.', field: '.', amount: '' },
        { typed: '.5', field: '.5', amount: '** 0.50 **' },
      ];
      for (const c of cases) {
        await amountField(page).fill('');
        await amountField(page).pressSequentially(c.typed);
        assert.equal(await amountField(page).inputValue(), c.field, c.typed);
        assert.equal(await previewAmount(page), c.amount, c.typed);
      }
      await amountField(page).fill('');
      await amountField(page).pressSequentially('150.');
      assert.equal(await previewWords(page), '** One Hundred Fifty Rupees and Zero Cents Only **');
      await amountField(page).pressSequentially('5');
      assert.equal(await amountField(page).inputValue(), '150.5');
      assert.equal(await previewWords(page), '** One Hundred Fifty Rupees and Fifty Cents Only **');
    });
  });

  it('keeps every cent of a long amount and says why a fourteenth digit is refused', async () => {
    await withApp({}, async (page) => {
      await amountField(page).pressSequentially('9999999999999.99');
      assert.equal(await previewAmount(page), '** 9,999,999,999,999.99 **');
      await amountField(page).press('Home');
      await amountField(page).press('1');
      assert.equal(await amountField(page).inputValue(), '9999999999999.99');
      assert.match(await text(page, '[data-testid="toast"]'), /at most 13 digits before the decimal point/);
    });
  });

  it('empties automatic words with the amount, keeps typed words, and "Auto" brings them back', async () => {
    await withApp({}, async (page) => {
      const words = page.locator('#amount-words');
      await amountField(page).pressSequentially('2500');
      assert.equal(await words.inputValue(), 'Two Thousand Five Hundred Rupees and Zero Cents Only');
      await amountField(page).fill('');
      assert.equal(await words.inputValue(), '');

      await amountField(page).pressSequentially('75');
      await words.fill('Seventy Five Rupees Exactly');
      assert.equal(await page.getByRole('button', { name: 'Auto' }).count(), 1);
      await amountField(page).fill('');
      assert.equal(await words.inputValue(), 'Seventy Five Rupees Exactly');
      await amountField(page).pressSequentially('80');
      assert.equal(await words.inputValue(), 'Seventy Five Rupees Exactly');

      await page.getByRole('button', { name: 'Auto' }).click();
      assert.equal(await words.inputValue(), 'Eighty Rupees and Zero Cents Only');
      assert.equal(await page.getByRole('button', { name: 'Auto' }).count(), 0);
    });
  });

  it('suggests saved payees, deletes one with the list kept open, and closes on a press outside', async () => {
    await withApp({}, async (page) => {
      const list = page.locator('[data-testid="payee-suggestions"]');
      const names = () => list.locator('.suggestion-name').allInnerTexts();
      await page.locator('#payee').focus();
      assert.equal((await names()).length, 3, 'an empty payee lists every saved name');
      assert.ok((await list.innerText()).toUpperCase().includes('RECENT PAYEES'));

      await page.locator('#payee').pressSequentially('TELE');
      assert.deepEqual(await names(), ['Sri Lanka Telecom']);

      await page.locator('#payee').fill('');
      const before = await names();
      const victim = before[0];
      await list.getByRole('button', { name: `Remove ${victim} from saved payees` }).click();
      assert.equal(await list.isVisible(), true, 'the list stays open');
      assert.deepEqual(await names(), before.slice(1));
      assert.equal(await page.locator('#payee').inputValue(), '', 'deleting does not pick the row');
      const stored = JSON.parse((await readStorage(page)).cheque_desktop_payees);
      assert.deepEqual(stored, before.slice(1));

      await list.getByText(before[1]).click();
      assert.equal(await page.locator('#payee').inputValue(), before[1]);
      assert.equal(await list.count(), 0, 'choosing a row closes the list');

      await page.locator('#payee').focus();
      assert.equal(await list.isVisible(), true);
      await page.locator('[data-testid="cheque-preview"]').click({ force: true });
      assert.equal(await list.count(), 0, 'a press outside closes the list');
    });
  });

  it('shows the date strip as printed, with and without the skip-year box', async () => {
    await withApp({}, async (page) => {
      const strip = () => page.locator('[data-testid="digit-strip"] [data-testid="digit"]').allInnerTexts();
      const skipLabel = () => page.locator('label.skip-year').innerText();
      await page.locator('#cheque-date').fill('15/01/2026');
      assert.deepEqual(await strip(), ['1', '5', '0', '1', '·', '·', '2', '6']);
      assert.equal(await skipLabel(), 'Skip "20" (Print _ _ 26)');

      await page.locator('#cheque-date').fill('04/07/2031');
      assert.equal(await skipLabel(), 'Skip "20" (Print _ _ 31)');
      await page.getByTestId('skip-year').uncheck();
      assert.deepEqual(await strip(), ['0', '4', '0', '7', '2', '0', '3', '1']);
      const calibration = JSON.parse((await readStorage(page)).cheque_desktop_calibration);
      assert.equal(calibration.skipPreprintedYear, false, 'the choice is stored with the calibration');

      await page.locator('#cheque-date').fill('');
      assert.deepEqual(await strip(), ['', '', '', '', '', '', '', '']);
      assert.equal(await skipLabel(), 'Skip "20" (Print _ _ 26)');

      // The month grid beside the field sets a date too.
      await page.getByRole('button', { name: 'Choose a date' }).click();
      await page.locator('[data-testid="date-picker"] [data-date="2026-12-24"]').click();
      assert.equal(await page.locator('#cheque-date').inputValue(), '24/12/2026');
      assert.equal(await page.locator('[data-testid="date-picker"]').count(), 0);
    });
  });

  it('reads the date day first under a US English locale, refuses impossible dates, and picks from Monday-first weeks', async () => {
    await withApp({ locale: 'en-US' }, async (page) => {
      const field = page.locator('#cheque-date');
      const strip = async () => (await page.locator('[data-testid="digit-strip"] [data-testid="digit"]').allInnerTexts()).join('');
      const hint = page.locator('[data-testid="date-hint"]');
      const retype = async (typed) => {
        await field.click();
        await field.press('ControlOrMeta+a');
        await field.press('Backspace');
        await field.pressSequentially(typed);
      };
      assert.equal(await field.inputValue(), '15/12/2026', 'today, day first');

      await retype('05/03/2027');
      assert.equal(await strip(), '0503··27');
      await retype('5/3/2027');
      assert.equal(await field.inputValue(), '5/3/2027');
      assert.equal(await strip(), '0503··27');
      await retype('05a/03'); // a letter is refused, the digits go on
      assert.equal(await field.inputValue(), '05/03');

      // An impossible date is refused with a visible reason; the cheque then has no date.
      await retype('31/02/2027');
      assert.equal(await field.inputValue(), '31/02/2027');
      assert.equal(await hint.innerText(), 'There is no 31/02/2027: that month has 28 days.');
      assert.equal(await strip(), '');
      // An unfinished date is hinted at only once the field is left.
      await retype('05/03/20');
      assert.equal(await hint.count(), 0);
      await page.locator('#payee').click();
      assert.equal(await hint.innerText(), 'Type the date as DD/MM/YYYY, e.g. 05/03/2027.');

      await retype('05-03-2027');
      assert.equal(await hint.count(), 0);
      await page.locator('#payee').fill('Day First Ltd');
      await page.locator('#amount').pressSequentially('10');
      await page.locator('[data-testid="save-cheque"]').click();
      const records = await readRegister(page);
      assert.equal(records[0].date, '2027-03-05', 'stored as YYYY-MM-DD');

      // The picker's weeks start on Monday: 1 March 2027 is a Monday, 7 March a Sunday.
      await page.getByRole('button', { name: 'Choose a date' }).click();
      const picker = page.locator('[data-testid="date-picker"]');
      assert.deepEqual(await picker.locator('.date-picker-weekday').allInnerTexts(), ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su']);
      const column = (date) =>
        picker.locator(`[data-date="${date}"]`).evaluate((day) => [...day.parentElement.children].indexOf(day) % 7);
      assert.equal(await column('2027-03-01'), 0);
      assert.equal(await column('2027-03-07'), 6);
      await picker.getByRole('button', { name: 'Next month' }).click();
      assert.equal(await column('2027-04-01'), 3, '1 April 2027 is a Thursday');
      await picker.locator('[data-date="2027-04-09"]').click();
      assert.equal(await field.inputValue(), '09/04/2027');
      assert.equal(await strip(), '0904··27');
    });
  });

  it('saves, then updates the same record, and starts afresh after "Clear"', async () => {
    await withApp({}, async (page) => {
      const save = page.locator('[data-testid="save-cheque"]');
      await page.locator('#payee').fill('Ceylon Electricity Board');
      await amountField(page).pressSequentially('4500.75');
      assert.equal(await save.innerText(), 'Save Cheque to Register');
      await save.click();
      await page.locator('[data-testid="toast"]', { hasText: 'Cheque for "Ceylon Electricity Board" saved to Register!' }).waitFor();
      assert.equal(await save.innerText(), 'Update Saved Cheque');
      assert.equal(await text(page, '[data-testid="register-badge"]'), '1 Due');

      await amountField(page).fill('4600');
      await save.click();
      await page.locator('[data-testid="toast"]', { hasText: 'Cheque for "Ceylon Electricity Board" updated in Register!' }).waitFor();
      const records = await readRegister(page);
      assert.equal(records.length, 1);
      assert.equal(records[0].amount, 4600);
      assert.equal(records[0].amountInWords, 'Four Thousand Six Hundred Rupees and Zero Cents Only');
      assert.equal(records[0].status, 'saved');

      await page.getByRole('button', { name: 'Clear', exact: true }).click();
      assert.equal(await save.innerText(), 'Save Cheque to Register');
      assert.equal(await text(page, '[data-testid="toast"]'), 'Form cleared for new cheque');
      assert.equal(await amountField(page).inputValue(), '');
      assert.equal(await page.locator('#payee').inputValue(), '');
    });
  });

  it('shows each notice 3200 ms after its last change; the same text again does not restart it', async () => {
    const app = await openApp(browser);
    try {
      const { page } = app;
      // A paused fake clock: only runFor moves time, so the test is exact on a slow machine.
      await page.clock.install();
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      const toast = page.locator('[data-testid="toast"]');
      const clear = page.getByRole('button', { name: 'Clear', exact: true });

      await clear.click();
      await page.clock.runFor(2000);
      await clear.click(); // the same text: the first timer keeps running
      await page.clock.runFor(1150);
      assert.equal(await toast.innerText(), 'Form cleared for new cheque');
      await page.clock.runFor(100);
      assert.equal(await toast.count(), 0, 'gone 3200 ms after the first "Clear"');

      await clear.click();
      await page.clock.runFor(2000);
      await page.locator('#payee').fill('Lanka Hospitals');
      await amountField(page).pressSequentially('10');
      await page.locator('[data-testid="save-cheque"]').click(); // another text: a new 3200 ms
      await page.clock.runFor(3000);
      assert.equal(await toast.innerText(), 'Cheque for "Lanka Hospitals" saved to Register!');
      await page.clock.runFor(250);
      assert.equal(await toast.count(), 0);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('keeps the chosen template after a reload and shows its size in both chips', async () => {
    const second = {
      id: 'custom-1765000000000',
      name: 'Wide Test Leaf',
      bankName: 'Seylan Bank',
      width: 200,
      height: 95,
      bgImage: '/bank-templates/seylan.jpeg',
      isCustom: true,
      fields: {},
    };
    await withApp({ storage: { cheque_desktop_templates: JSON.stringify([second]) } }, async (page, app) => {
      const select = page.locator('[data-testid="template-select"]');
      assert.equal(await text(page, '[data-testid="print-bar-name"]'), 'Standard Sri Lanka CTS (180mm × 90mm)');
      await select.selectOption('custom-1765000000000');
      assert.equal(await text(page, '[data-testid="print-bar-name"]'), 'Wide Test Leaf');
      // Sizes are set back to the standard leaf at every start; the chips follow the active template.
      assert.equal(await text(page, '[data-testid="toolbar-size"]'), '180 × 90 mm');
      assert.equal(await text(page, '[data-testid="print-bar-size"]'), '180 × 90 mm');
      assert.equal((await readStorage(page)).cheque_desktop_active_template, 'custom-1765000000000');

      await app.reload();
      assert.equal(await select.inputValue(), 'custom-1765000000000');
      assert.equal(await text(page, '[data-testid="print-bar-name"]'), 'Wide Test Leaf');
      const background = page.locator('[data-testid="preview-background"]');
      await page.waitForFunction(() => {
        const image = document.querySelector('[data-testid="preview-background"]');
        return image instanceof HTMLImageElement && image.complete && image.naturalWidth > 0;
      });
      assert.equal(await background.getAttribute('alt'), 'Seylan Bank');
    });
  });

  it('finds a rooted background from a sub-folder on the second try, and shows a plain white leaf when both fail', async () => {
    const missing = {
      id: 'custom-1765000000001',
      name: 'Lost Scan',
      bankName: 'Lost Bank',
      bgImage: '/bank-templates/no-such-scan.jpeg',
      fields: {},
    };
    const server = await serveFolder(join(root, 'ui'));
    try {
      await withApp(
        {
          server,
          path: '/dist/index.html',
          storage: {
            cheque_desktop_templates: JSON.stringify([missing]),
            cheque_desktop_active_template: missing.id,
          },
        },
        async (page, app) => {
          const requested = [];
          page.on('request', (request) => {
            if (request.url().includes('/bank-templates/CTS.jpeg')) requested.push(new URL(request.url()).pathname);
          });
          const preview = page.locator('[data-testid="cheque-preview"]');
          await page.locator('[data-testid="preview-background"]').waitFor({ state: 'detached' });
          assert.equal(await preview.getAttribute('data-form'), 'image', 'no drawn form over a lost scan');
          assert.equal(await page.locator('[data-testid="preview-bank-heading"]').count(), 0);
          await page.locator('#payee').fill('Still Shown');
          assert.equal(await text(page, '[data-testid="preview-payee"]'), '** Still Shown **');

          // The standard template's "/bank-templates/CTS.jpeg" is not at the server's root here.
          await page.locator('[data-testid="template-select"]').selectOption('sri-lanka-cts-standard');
          await page.waitForFunction(() => {
            const image = document.querySelector('[data-testid="preview-background"]');
            return image instanceof HTMLImageElement && image.complete && image.naturalWidth > 0;
          });
          assert.deepEqual(requested, ['/bank-templates/CTS.jpeg', '/dist/bank-templates/CTS.jpeg']);
          // The failed loads are expected here; Chromium reports each as a console error.
          const expected = app.errors.filter((error) => error.includes('404 (Not Found)') && error.includes('/bank-templates/'));
          assert.equal(expected.length, 3, app.errors.join('\n'));
          app.errors.splice(0, app.errors.length, ...app.errors.filter((error) => !expected.includes(error)));
        },
      );
    } finally {
      await server.close();
    }
  });

  it('fills the window without scrolling, and stacks form over preview below 1024 pixels', async () => {
    const fill = async (page) => {
      await page.locator('#payee').fill('Sri Lanka Telecom');
      await amountField(page).pressSequentially('125000.50');
      await page.locator('#cheque-number').fill('001234');
      await page.locator('h1, body').first().click({ position: { x: 1, y: 1 } });
    };
    const windowScrolls = (page) =>
      page.evaluate(() => document.scrollingElement.scrollHeight > window.innerHeight || window.scrollY > 0);
    const sideBySide = (page) =>
      page.evaluate(() => {
        const form = document.querySelector('.form-column').getBoundingClientRect();
        const preview = document.querySelector('.preview-column').getBoundingClientRect();
        return preview.left >= form.right - 1 && Math.abs(preview.top - form.top) < 1;
      });

    await withApp({}, async (page) => {
      await screenshot(page, 'main-window-empty');
      await fill(page);
      await screenshot(page, 'main-window-filled');
      assert.equal(await windowScrolls(page), false);
      assert.equal(await sideBySide(page), true);
    });
    await withApp({ viewport: { width: 1000, height: 760 } }, async (page) => {
      await fill(page);
      await screenshot(page, 'main-window-1000px');
      assert.equal(await windowScrolls(page), false);
      assert.equal(await sideBySide(page), false);
      const stacked = await page.evaluate(() => {
        const form = document.querySelector('.form-column').getBoundingClientRect();
        const preview = document.querySelector('.preview-column').getBoundingClientRect();
        return preview.top >= form.bottom - 1 && Math.abs(preview.width - form.width) < 1;
      });
      assert.equal(stacked, true, 'the form stands above the preview, both full width');
      const printButton = await page.locator('[data-testid="toolbar-print"]').boundingBox();
      assert.ok(printButton.x + printButton.width <= 1000, 'the toolbar keeps its print button in the window');
    });
  });
});
