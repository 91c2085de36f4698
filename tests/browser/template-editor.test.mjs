// The template editor in Chromium, against the built interface: what its
// controls store, what survives closing, and what the main window sees.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readStorage, screenshot } from './harness.mjs';

const TODAY = '2026-03-10';
const DEFAULT_ID = 'sri-lanka-cts-standard';

// Seeded as a bare list, as earlier versions stored it: the entries get the
// standard geometry at start, so a name and a background are enough.
const OFFICE_HNB = {
  id: 'custom-1700000000000',
  name: 'Office HNB',
  bankName: 'Hatton National Bank',
  bgImage: '/bank-templates/HNB.jpeg',
  isCustom: true,
};
const TWO_TEMPLATES = {
  cheque_desktop_templates: JSON.stringify([{ id: DEFAULT_ID, name: 'Standard Sri Lanka CTS (180mm × 90mm)' }, OFFICE_HNB]),
};

describe('template editor', { timeout: 300000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function withApp(options, body, { allowedErrors = /^$/ } = {}) {
    const app = await openApp(browser, { now: TODAY, ...options });
    try {
      await body(app.page, app);
      assert.deepEqual(
        app.errors.filter((error) => !allowedErrors.test(error)),
        [],
      );
    } finally {
      await app.close();
    }
  }

  const editorOf = (page) => page.getByTestId('template-editor');
  async function openEditor(page) {
    await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
    await editorOf(page).waitFor();
    return editorOf(page);
  }
  const stored = async (page) => {
    const storage = await readStorage(page);
    return {
      templates: JSON.parse(storage.cheque_desktop_templates).templates,
      activeId: storage.cheque_desktop_active_template,
      calibration: JSON.parse(storage.cheque_desktop_calibration),
    };
  };
  const storedTemplate = async (page, id) => (await stored(page)).templates.find((t) => t.id === id);
  async function press(locator, key, times) {
    await locator.focus();
    for (let i = 0; i < times; i += 1) await locator.press(key);
  }

  it('shows both delete buttons only while more than one template exists', async () => {
    const cases = [
      { name: 'one template', storage: {}, shown: 0 },
      { name: 'two templates', storage: TWO_TEMPLATES, shown: 1 },
    ];
    for (const c of cases) {
      await withApp({ storage: c.storage }, async (page) => {
        const editor = await openEditor(page);
        assert.equal(await editor.getByRole('button', { name: 'Delete', exact: true }).count(), c.shown, c.name);
        assert.equal(await editor.getByRole('button', { name: 'Delete Template' }).count(), c.shown, c.name);
        if (c.shown) assert.equal(await editor.getByTestId('editor-delete').getAttribute('title'), 'Delete this template');
      });
    }
  });

  it('deletes after the confirmation and stays open on the first template', async () => {
    const storage = { ...TWO_TEMPLATES, cheque_desktop_active_template: OFFICE_HNB.id };
    await withApp({ storage }, async (page) => {
      const editor = await openEditor(page);
      const list = editor.getByTestId('editor-template-select');
      assert.equal(await list.inputValue(), OFFICE_HNB.id);
      assert.deepEqual(await list.locator('option').allTextContents(), [
        'Standard Sri Lanka CTS (180mm × 90mm)',
        'Office HNB ★',
      ]);

      await editor.getByRole('button', { name: 'Delete Template' }).click();
      const confirmation = page.getByRole('alertdialog', { name: 'Delete Template' });
      const shown = await confirmation.innerText();
      assert.ok(shown.includes('Template: Office HNB') && shown.includes('180 × 90 mm'), shown);
      await confirmation.getByRole('button', { name: 'Yes, Delete Template' }).click();

      assert.equal(await confirmation.count(), 0);
      assert.equal(await editor.isVisible(), true, 'the editor stays open');
      assert.equal(await list.inputValue(), DEFAULT_ID);
      assert.equal(await editor.getByRole('button', { name: 'Delete Template' }).count(), 0, 'one template is left');
      const after = await stored(page);
      assert.deepEqual(
        after.templates.map((t) => t.id),
        [DEFAULT_ID],
      );
      assert.equal(after.activeId, DEFAULT_ID);
    });
  });

  it('stores typed field positions with their fallbacks, and only on "Save"', async () => {
    // keystrokes: typed key by key, as a user does, rather than set at once.
    const cases = [
      { field: 'payee', key: 'fontSize', typed: '0', stored: 11.5 },
      { field: 'amountInWords', key: 'maxWidth', typed: '', stored: 105 },
      { field: 'payee', key: 'x', typed: '-3', stored: -3, keystrokes: true },
      { field: 'amountInWords', key: 'fontSize', typed: '0.5', stored: 0.5, keystrokes: true },
      { field: 'amount', key: 'y', typed: '40.25', stored: 40.25 },
      { field: 'crossing', key: 'fontSize', typed: '', stored: 10 },
    ];
    await withApp({}, async (page) => {
      const editor = await openEditor(page);
      await editor.getByRole('tab', { name: 'Field Positions' }).click();
      for (const c of cases) {
        const entry = editor.getByTestId(`${c.field}-${c.key}`);
        if (c.keystrokes) {
          await entry.fill('');
          await entry.pressSequentially(c.typed);
        } else {
          await entry.fill(c.typed);
        }
        await entry.press('Tab');
        assert.equal(await entry.inputValue(), String(c.stored), `${c.field}.${c.key} shows what is stored`);
      }
      const unsaved = await storedTemplate(page, DEFAULT_ID);
      assert.equal(unsaved.fields.payee.fontSize, 12.5, 'nothing is stored before "Save"');
      await screenshot(page, 'template-editor-field-positions');

      await editor.getByRole('button', { name: 'Save', exact: true }).click();
      assert.equal(await editorOf(page).count(), 0, '"Save" closes the editor');
      assert.equal(await page.getByTestId('toast').count(), 0, 'no message');
      const saved = await storedTemplate(page, DEFAULT_ID);
      for (const c of cases) {
        assert.equal(saved.fields[c.field][c.key], c.stored, `${c.field}.${c.key} "${c.typed}"`);
      }
    });
  });

  it('keeps a saved width, date pitch and payee position after a restart', async () => {
    await withApp({}, async (page, app) => {
      const editor = await openEditor(page);
      await press(editor.getByRole('slider', { name: 'Width (Horizontal Dimension)' }), 'ArrowRight', 20);
      await editor.getByRole('tab', { name: 'Date Boxes' }).click();
      await press(editor.getByRole('slider', { name: 'Date Box Pitch / Spacing' }), 'ArrowRight', 8);
      await editor.getByRole('tab', { name: 'Field Positions' }).click();
      for (const [key, typed] of [['x', '30'], ['y', '25']]) {
        await editor.getByTestId(`payee-${key}`).fill(typed);
        await editor.getByTestId(`payee-${key}`).press('Tab');
      }
      await editor.getByRole('button', { name: 'Save', exact: true }).click();
      const saved = await storedTemplate(page, DEFAULT_ID);
      assert.equal(saved.width, 200);
      assert.ok(Math.abs(saved.dateBoxPitch - 7) < 1e-9, String(saved.dateBoxPitch));
      assert.deepEqual([saved.fields.payee.x, saved.fields.payee.y], [30, 25]);

      for (const start of ['second start', 'third start']) {
        await app.reload();
        assert.deepEqual(await storedTemplate(page, DEFAULT_ID), saved, start);
        assert.equal(await page.getByTestId('toolbar-size').innerText(), '200 × 90 mm', start);
        const reopened = await openEditor(page);
        assert.equal(await reopened.getByTestId('editor-tab-dimensions').innerText(), 'Size (200×90mm)', start);
        await reopened.getByRole('tab', { name: 'Field Positions' }).click();
        assert.equal(await reopened.getByTestId('payee-x').inputValue(), '30', start);
        assert.equal(await reopened.getByTestId('payee-y').inputValue(), '25', start);
        await reopened.getByRole('button', { name: 'Cancel' }).click();
      }
      assert.equal(JSON.parse((await readStorage(page)).cheque_desktop_templates).formatVersion, 2);
    });
  });

  it('drops an unsaved width when another template is chosen, keeps it over "Cancel"', async () => {
    await withApp({ storage: TWO_TEMPLATES }, async (page) => {
      let editor = await openEditor(page);
      const sizeTab = () => editorOf(page).getByTestId('editor-tab-dimensions').innerText();
      await press(editor.getByRole('slider', { name: 'Width (Horizontal Dimension)' }), 'ArrowRight', 20);
      assert.equal(await editor.getByTestId('width-value').innerText(), '200 mm');
      assert.equal(await sizeTab(), 'Size (200×90mm)');
      assert.equal(await page.getByTestId('toolbar-size').innerText(), '180 × 90 mm', 'the window keeps the stored size');

      await editor.getByRole('tab', { name: 'Printer Calibration' }).click();
      await editor.getByRole('button', { name: 'Cancel' }).click();
      assert.equal(await editorOf(page).count(), 0);
      editor = await openEditor(page);
      assert.equal(await editor.getByRole('tab', { name: 'Printer Calibration' }).getAttribute('aria-selected'), 'true');
      assert.equal(await sizeTab(), 'Size (200×90mm)', 'the unsaved width is still there');
      assert.equal((await storedTemplate(page, DEFAULT_ID)).width, 180);

      const list = editor.getByTestId('editor-template-select');
      await list.selectOption(OFFICE_HNB.id);
      assert.equal(await page.getByTestId('template-select').inputValue(), OFFICE_HNB.id, 'active for the whole window');
      assert.equal(await sizeTab(), 'Size (180×90mm)');
      await list.selectOption(DEFAULT_ID);
      assert.equal(await sizeTab(), 'Size (180×90mm)', 'the edit was dropped');
    });
  });

  it('"Reset Defaults" stays open and shows the reset template instead of unsaved edits', async () => {
    const seylan = { ...OFFICE_HNB, name: 'My Seylan', bankName: 'Seylan Bank', bgImage: '/bank-templates/seylan.jpeg' };
    const cases = [
      // On a first start the stored default already is its own reset form.
      { name: 'default template, first start', storage: {}, entry: 'Standard Sri Lanka CTS (180mm × 90mm)' },
      {
        name: 'template made from the Seylan row',
        storage: {
          cheque_desktop_templates: JSON.stringify([{ id: DEFAULT_ID }, seylan]),
          cheque_desktop_active_template: seylan.id,
        },
        entry: 'My Seylan',
      },
    ];
    for (const c of cases) {
      await withApp({ storage: c.storage }, async (page) => {
        const editor = await openEditor(page);
        await press(editor.getByRole('slider', { name: 'Width (Horizontal Dimension)' }), 'ArrowLeft', 10);
        await editor.getByLabel('Bank Name (Watermark/Header)').fill('Unsaved');
        assert.equal(await editor.getByTestId('editor-tab-dimensions').innerText(), 'Size (170×90mm)', c.name);

        await editor.getByRole('button', { name: 'Reset Defaults' }).click();
        assert.equal(await editor.isVisible(), true, c.name);
        assert.equal(await editor.getByTestId('editor-tab-dimensions').innerText(), 'Size (180×90mm)', c.name);
        assert.equal(await editor.getByLabel('Bank Name (Watermark/Header)').inputValue(), 'SRILANKA', c.name);
        assert.equal(await editor.getByTestId('background-select').inputValue(), '/bank-templates/CTS.jpeg', c.name);
        assert.equal(await editor.locator('[data-testid="editor-template-select"] option:checked').textContent(), c.entry);
        const { calibration } = await stored(page);
        assert.deepEqual([calibration.dateStartX, calibration.dateStartY], [120.5, 7.5], c.name);
      });
    }
  });

  it('creates templates from the new-template form', async () => {
    const cases = [
      {
        name: 'blank custom cheque, a name of blanks, Enter',
        bank: 'custom',
        typed: '   ',
        submit: 'enter',
        expected: { name: 'Custom Cheque', bankName: 'Custom Cheque', bgImage: '' },
      },
      {
        name: 'Seylan row, name untouched',
        bank: 'seylan',
        typed: null,
        submit: 'button',
        expected: { name: 'Seylan Bank', bankName: 'Seylan Bank', bgImage: '/bank-templates/seylan.jpeg' },
      },
    ];
    for (const c of cases) {
      await withApp({}, async (page) => {
        const editor = await openEditor(page);
        await editor.getByRole('button', { name: 'New Bank Template' }).click();
        const form = page.getByTestId('new-template-form');
        const bank = form.getByTestId('new-template-bank');
        const name = form.getByTestId('new-template-name');
        assert.equal(await bank.inputValue(), 'CTS', c.name);
        assert.equal(await name.inputValue(), 'SRI LANKA (CTS)', c.name);

        // An empty name is refused by the web view itself.
        await name.fill('');
        await form.getByRole('button', { name: 'Create Template' }).click();
        assert.equal(await form.isVisible(), true, c.name);
        assert.equal(await name.evaluate((input) => input.validity.valueMissing), true);
        assert.equal((await stored(page)).templates.length, 1, 'nothing created');

        await name.fill('Typed first');
        await bank.selectOption(c.bank);
        const preview = form.getByTestId('new-template-preview');
        if (c.bank === 'custom') {
          assert.equal(await name.inputValue(), 'Typed first', 'choosing "custom" leaves the name');
          assert.equal(await preview.count(), 0);
        } else {
          assert.equal(await name.inputValue(), c.expected.name, 'a bank row puts its name in');
          assert.equal(await preview.getAttribute('src'), c.expected.bgImage);
          await screenshot(page, 'template-editor-new-template');
        }
        if (c.typed !== null) await name.fill(c.typed);
        if (c.submit === 'enter') await name.press('Enter');
        else await form.getByRole('button', { name: 'Create Template' }).click();

        assert.equal(await form.count(), 0, `${c.name}: the form closes`);
        assert.equal(await editor.isVisible(), true, 'the editor stays open');
        const after = await stored(page);
        const created = after.templates.at(-1);
        assert.equal(after.templates.length, 2);
        assert.deepEqual(
          { name: created.name, bankName: created.bankName, bgImage: created.bgImage, isCustom: created.isCustom },
          { ...c.expected, isCustom: true },
          c.name,
        );
        assert.equal(after.activeId, created.id);
        const list = editor.getByTestId('editor-template-select');
        assert.equal(await list.inputValue(), created.id, 'the working copy is the new template');
        assert.equal(await list.locator('option:checked').textContent(), `${c.expected.name} ★`);
        assert.equal(await editor.getByLabel('Template Display Name').inputValue(), c.expected.name);
        assert.equal(await page.getByTestId('toast').innerText(), `Created template "${c.expected.name}"`);

        await editor.getByRole('button', { name: 'New Bank Template' }).click();
        assert.equal(await name.inputValue(), 'SRI LANKA (CTS)', 'opening again starts from the first row');
      });
    }
  });

  it('fills an empty bank name from the chosen background and keeps one that is there', async () => {
    const cases = [
      { bankName: '', background: '/bank-templates/seylan.jpeg', expected: 'Seylan Bank' },
      { bankName: 'My Bank', background: '/bank-templates/HNB.jpeg', expected: 'My Bank' },
      { bankName: '', background: '', expected: '' },
    ];
    await withApp({}, async (page) => {
      const editor = await openEditor(page);
      const bankName = editor.getByLabel('Bank Name (Watermark/Header)');
      const background = editor.getByTestId('background-select');
      const badge = editor.getByTestId('background-badge');
      const thumbnail = editor.getByTestId('background-thumbnail');
      for (const c of cases) {
        await bankName.fill(c.bankName);
        await background.selectOption(c.background);
        assert.equal(await bankName.inputValue(), c.expected, `${c.bankName || 'empty'} → ${c.background || 'none'}`);
        if (c.background) {
          assert.equal(await badge.innerText(), 'Scanned Cheque Active');
          assert.equal(await thumbnail.getAttribute('src'), c.background);
          assert.equal(await thumbnail.getAttribute('alt'), 'Standard Sri Lanka CTS (180mm × 90mm)');
          await page.waitForFunction((img) => img.complete && img.naturalWidth > 0, await thumbnail.elementHandle());
        } else {
          assert.equal(await badge.innerText(), 'Simulated CTS Paper');
          assert.equal(await thumbnail.count(), 0);
        }
      }
      await editor.getByRole('button', { name: 'Save', exact: true }).click();
      const saved = await storedTemplate(page, DEFAULT_ID);
      assert.equal(saved.bgImage, '');
      assert.equal(saved.bankName, '');
    });
  });

  it('retries a missing thumbnail once without the leading "/" and then leaves it broken', async () => {
    const storage = {
      cheque_desktop_templates: JSON.stringify([{ id: DEFAULT_ID, name: 'Lost scan', bgImage: '/bank-templates/missing.jpeg' }]),
    };
    // The window's preview and the thumbnail both ask for the missing file.
    await withApp(
      { storage },
      async (page) => {
        const thumbnail = (await openEditor(page)).getByTestId('background-thumbnail');
        await page.waitForFunction(
          (img) => img.getAttribute('src') === 'bank-templates/missing.jpeg' && img.complete && img.naturalWidth === 0,
          await thumbnail.elementHandle(),
        );
        // Two animation frames: a hidden thumbnail would be gone by now.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        assert.equal(await thumbnail.count(), 1);
        assert.equal(await thumbnail.getAttribute('alt'), 'Lost scan');
      },
      { allowedErrors: /Failed to load resource: the server responded with a status of 404/ },
    );
  });

  it('stores the print shift and the star protection at once, also over "Cancel"', async () => {
    await withApp({}, async (page) => {
      let editor = await openEditor(page);
      await editor.getByRole('tab', { name: 'Printer Calibration' }).click();
      const value = (testId) => editorOf(page).getByTestId(testId).innerText();
      assert.equal(await value('horizontal-shift-value'), '+0 mm');

      await press(editor.getByRole('slider', { name: 'Horizontal Print Shift' }), 'ArrowRight', 3);
      assert.equal(await value('horizontal-shift-value'), '+1.5 mm');
      assert.equal((await stored(page)).calibration.horizontalOffset, 1.5, 'stored at once');
      await press(editor.getByRole('slider', { name: 'Vertical Print Shift' }), 'ArrowLeft', 2);
      assert.equal(await value('vertical-shift-value'), '-1 mm');
      const stars = editor.getByLabel('Security Stars Protection (** Name **)');
      assert.equal(await stars.isChecked(), true);
      await stars.uncheck();
      await screenshot(page, 'template-editor-printer');

      await editor.getByRole('button', { name: 'Cancel' }).click();
      const { calibration } = await stored(page);
      assert.deepEqual(
        [calibration.horizontalOffset, calibration.verticalOffset, calibration.addStarProtection],
        [1.5, -1, false],
      );
      editor = await openEditor(page);
      assert.equal(await value('horizontal-shift-value'), '+1.5 mm');
      assert.equal(await editor.getByLabel('Security Stars Protection (** Name **)').isChecked(), false);
    });
  });

  it('moves the main window preview date boxes to the saved template position', async () => {
    await withApp({}, async (page, app) => {
      // The template stored at the first start comes back as it was (date at 120.5, 6.5).
      await app.reload();
      const box = page.getByTestId('preview-date-box');
      const percent = (mm, length) => `${Number(((mm / length) * 100).toFixed(4))}%`;
      const boxStyle = async (index) => box.nth(index).evaluate((element) => [element.style.left, element.style.top]);
      // The preview shows the template's position, as the page prints it.
      assert.deepEqual(await boxStyle(0), [percent(120.5, 180), percent(6.5, 90)], 'the stored template');

      const editor = await openEditor(page);
      await editor.getByRole('tab', { name: 'Date Boxes' }).click();
      assert.equal(await editor.getByTestId('date-x-value').innerText(), '120.5 mm');
      assert.equal(await editor.getByTestId('date-pitch-value').innerText(), '6.2 mm');
      await press(editor.getByRole('slider', { name: 'Start X (Left Edge)' }), 'ArrowRight', 9);
      assert.equal(await editor.getByTestId('date-x-value').innerText(), '125.0 mm');
      await editor.getByRole('button', { name: 'Save', exact: true }).click();

      assert.deepEqual(await boxStyle(0), [percent(125, 180), percent(6.5, 90)]);
      assert.deepEqual(await boxStyle(1), [percent(125 + 6.2, 180), percent(6.5, 90)]);
      const { calibration, templates } = await stored(page);
      assert.deepEqual(
        [calibration.dateBoxWidth, calibration.dateStartX, calibration.dateStartY, calibration.amountX, calibration.amountY],
        [6.2, 125, 6.5, 125, 38],
      );
      assert.equal(templates[0].fields.date.x, 125);
    });
  });
});
