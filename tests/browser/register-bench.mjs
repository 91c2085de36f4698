// Benchmark of the register views in headless Chromium with a very large
// register: opening the records browser and the calendar, a filter, a search,
// a sort and the CSV export. Prints figures; fails nothing. Needs ui/dist and
// the npm packages of tests/.
//
//   node tests/browser/register-bench.mjs [RECORDS=100000] [RUNS=5]
//
// The page gets an in-memory stand-in for the desktop host's store (the host
// keeps the register in SQLite, a row a record), which hands over the rows
// after the first draw as the host does.

import { rmSync } from 'node:fs';
import { makeRecords, printSpread, snapshotInterface } from './bench-support.mjs';
import { launchBrowser, openApp, serveFolder } from './harness.mjs';

const recordCount = Number(process.argv[2] ?? 100000);
const runs = Number(process.argv[3] ?? 5);

function installStore(rowsText) {
  const stored = {};
  window.__LEDRIMO_NATIVE__ = true;
  window.__LEDRIMO_BRIDGE__ = {
    invoke: () => Promise.reject(new Error('no print service in this benchmark')),
    store: {
      getAll: async () => ({ ...stored }),
      set: async (key, value) => ((stored[key] = value), true),
      records: async () => true,
      recordRows: async (after) => (after === null ? { rows: rowsText, last: 0, unreadable: [] } : { rows: '[]', last: null, unreadable: [] }),
      recordCounts: () => Promise.reject(new Error('counted from the rows')),
    },
  };
}

/** Milliseconds from running `action` in the page to the frame that shows `ready()`. */
function timeInPage(page, action, ready) {
  return page.evaluate(
    async ([actionSource, readySource]) => {
      const act = new Function(actionSource);
      const isReady = new Function(readySource);
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      const start = performance.now();
      act();
      for (let i = 0; i < 600 && !isReady(); i += 1) await frame();
      await frame();
      return performance.now() - start;
    },
    [action, ready],
  );
}

const click = (selector) => `document.querySelector(${JSON.stringify(selector)}).click();`;
const typeInto = (selector, value) =>
  `const input = document.querySelector(${JSON.stringify(selector)});
   input.value = ${JSON.stringify(value)};
   input.dispatchEvent(new Event('input', { bubbles: true }));`;
const choose = (selector, value) =>
  `const select = document.querySelector(${JSON.stringify(selector)});
   select.value = ${JSON.stringify(value)};
   select.dispatchEvent(new Event('change', { bubbles: true }));`;
const footerSays = (pattern) =>
  `return new RegExp(${JSON.stringify(pattern)}).test(document.querySelector('[data-testid="register-footer"]')?.textContent ?? '');`;

const records = makeRecords(recordCount);
const recordsJson = JSON.stringify(records);
const rowsText = `[${records.map((record, position) => `[${position},${JSON.stringify(record)}]`).join(',')}]`;
console.log(`Register benchmark: ${recordCount.toLocaleString('en')} records, ${(recordsJson.length / 1048576).toFixed(1)} MiB of JSON`);

const interfaceCopy = snapshotInterface();
const server = await serveFolder(interfaceCopy);
const browser = await launchBrowser();
const figures = {};
const note = (label, value) => (figures[label] ??= []).push(value);

try {
  for (let run = 0; run < runs; run += 1) {
    const app = await openApp(browser, { server });
    try {
      await app.context.addInitScript(installStore, rowsText);
      await app.reload();
      const { page } = app;
      await page.waitForSelector('[data-testid="register-badge"]');

      note('open the records browser', await timeInPage(page, click('.toolbar-actions button'), footerSays('Showing')));
      note('filter: Printed', await timeInPage(page, click('.filter-tab.filter-printed'), footerSays('Showing')));
      note('filter: All', await timeInPage(page, click('.filter-tab.filter-all'), footerSays(`Showing ${recordCount} cheques`)));
      note('search: "colombo"', await timeInPage(page, typeInto('[data-testid="records-browser"] input[type="search"]', 'colombo'), footerSays('Showing')));
      note('search cleared', await timeInPage(page, typeInto('[data-testid="records-browser"] input[type="search"]', ''), footerSays(`Showing ${recordCount} cheques`)));
      for (const sort of ['payee-asc', 'amount-desc', 'date-asc']) {
        note(`sort: ${sort}`, await timeInPage(page, choose('[data-testid="records-browser"] select[aria-label="Sort"]', sort), footerSays('Showing')));
      }
      const exportStart = Date.now();
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Export CSV', exact: true }).click(),
      ]);
      await download.path();
      note('export CSV (to the saved file)', Date.now() - exportStart);

      await page.getByRole('button', { name: 'Close Register', exact: true }).click();
      note(
        'open the calendar',
        await timeInPage(page, click('.toolbar-actions button:nth-of-type(2)'), 'return document.querySelectorAll(\'[data-testid="day-cell"]\').length >= 28;'),
      );
      note(
        'calendar: next month',
        await timeInPage(page, click('button[aria-label="Next Month"]'), 'return true;'),
      );
      if (app.errors.length) console.log('  page errors:', app.errors);
    } finally {
      await app.close();
    }
  }
  console.log(`\n${runs} runs, ms from the action to the frame showing its result:`);
  for (const [label, values] of Object.entries(figures)) printSpread(label, values);
} finally {
  await browser.close();
  await server.close();
  rmSync(interfaceCopy, { recursive: true, force: true });
}
