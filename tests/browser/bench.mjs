// Benchmark of the main window in headless Chromium with a large register:
// start-up to the first drawn window, and a keystroke in the payee field to
// the redrawn preview, each with 10,000 stored records and with an empty
// store. Prints figures; fails nothing. Needs ui/dist and the npm packages of
// tests/.
//
//   node tests/browser/bench.mjs [START_RUNS] [KEYSTROKES] [RECORDS]

import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { installKeyProbe, makeRecords, printSpread, printTail, snapshotInterface } from './bench-support.mjs';
import { distDir, launchBrowser, openApp, serveFolder } from './harness.mjs';

const startRuns = Number(process.argv[2] ?? 5);
const keystrokes = Number(process.argv[3] ?? 50);
const recordCount = Number(process.argv[4] ?? 10000);
const recordsKey = 'cheque_desktop_records';

if (!existsSync(join(distDir, 'index.html'))) {
  console.error('bench: ui/dist is missing; build it with: (cd ui && npx vite build)');
  process.exit(2);
}

// ---------------------------------------------------------------- start-up

// Runs before the page's own scripts. The app sets its mark from an effect,
// which Preact runs only after the frame of the first render; the frame after
// the mark is caught by wrapping performance.mark, since a PerformanceObserver
// reports too late to ask for that frame. "Painted" is the first task after
// the frame's animation callbacks, i.e. once the frame has been handed over.
function startProbe() {
  const probe = (window.__startProbe = {});
  const afterFrame = (done) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(performance.now());
      channel.port2.postMessage(0);
    });
  new MutationObserver((changes, observer) => {
    if (probe.rootFilled === undefined && document.getElementById('root')?.hasChildNodes()) {
      probe.rootFilled = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === 'ledrimo:first-draw' && probe.frameAfterMark === undefined) {
      afterFrame((time) => {
        probe.frameAfterMark = time;
      });
    }
    return entry;
  };
}

// openApp creates its own context; this stands in for the browser so the probe
// is installed in that context before its first page loads.
function withStartProbe(browser) {
  return {
    async newContext(options) {
      const context = await browser.newContext(options);
      await context.addInitScript(startProbe);
      return context;
    },
  };
}

async function measureStart(browser, server, storage) {
  const app = await openApp(withStartProbe(browser), { server, storage });
  try {
    await app.page.waitForFunction(() => window.__startProbe?.frameAfterMark !== undefined, null, {
      timeout: 60000,
    });
    const figures = await app.page.evaluate(() => {
      const entry = (name) => performance.getEntriesByName(name)[0]?.startTime;
      const navigation = performance.getEntriesByType('navigation')[0];
      return {
        domContentLoaded: navigation.domContentLoadedEventEnd,
        rootFilled: window.__startProbe.rootFilled,
        firstContentfulPaint: entry('first-contentful-paint'),
        firstDraw: entry('ledrimo:first-draw'),
        frameAfterMark: window.__startProbe.frameAfterMark,
      };
    });
    return { figures, errors: [...app.errors] };
  } finally {
    await app.close();
  }
}

const startLabels = {
  domContentLoaded: 'DOMContentLoaded done',
  rootFilled: 'first render in #root (DOM)',
  firstContentfulPaint: 'first contentful paint',
  firstDraw: "mark 'ledrimo:first-draw'",
  frameAfterMark: 'first frame after the mark',
};

// ---------------------------------------------------------------- keystrokes

// Letters, capitals, spaces and a comma, as a payee is typed; no asterisk,
// which the preview's protection could already show.
const typedText = 'Ceylon Electricity Board, Kandy Regional Office and Stores'
  .slice(0, keystrokes)
  .padEnd(keystrokes, 'x');

async function measureTyping(browser, server, storage) {
  const app = await openApp(browser, { server, storage });
  try {
    const { page } = app;
    await page.waitForFunction(() => performance.getEntriesByName('ledrimo:first-draw').length > 0);
    await page.focus('#payee');
    await page.evaluate(installKeyProbe);
    for (let index = 0; index < typedText.length; index += 1) {
      await page.keyboard.type(typedText[index]);
      await page.waitForFunction((count) => window.__keyProbe.samples.length >= count, index + 1, {
        timeout: 30000,
        polling: 'raf',
      });
    }
    const samples = await page.evaluate(() => window.__keyProbe.samples);
    const preview = await page.locator('[data-testid="preview-payee"]').textContent();
    // Shows that the stored register was read, not silently dropped.
    const due = await page.evaluate(() => /\b[\d,]+ Due\b/.exec(document.body.innerText)?.[0] ?? 'no due badge');
    return { samples, preview, due, errors: [...app.errors] };
  } finally {
    await app.close();
  }
}

// ---------------------------------------------------------------- run

const records = makeRecords(recordCount);
const recordsJson = JSON.stringify(records);
const counts = {};
for (const record of records) counts[record.status] = (counts[record.status] ?? 0) + 1;
const stores = [
  { label: `${recordCount.toLocaleString('en-GB')} records`, storage: { [recordsKey]: recordsJson } },
  { label: 'empty store', storage: {} },
];

const interfaceCopy = snapshotInterface();
const server = await serveFolder(interfaceCopy);
const browser = await launchBrowser();
try {
  const bundle = /assets\/(index-[^"]+\.js)/.exec(readFileSync(join(interfaceCopy, 'index.html'), 'utf8'))?.[1];
  console.log(`Chromium ${browser.version()}, headless; ui/dist copied at start (${bundle})`);
  console.log(
    `Seeded ${recordsKey}: ${records.length} records, ${Buffer.byteLength(recordsJson)} bytes ` +
      `(${(Buffer.byteLength(recordsJson) / 1048576).toFixed(2)} MiB) of JSON; ` +
      Object.entries(counts)
        .map(([status, count]) => `${status} ${count}`)
        .join(', '),
  );

  // One discarded start of each kind warms the browser's own caches; the
  // measured starts alternate so drift of the machine hits both alike.
  for (const store of stores) await measureStart(browser, server, store.storage);
  const starts = new Map(stores.map((store) => [store, []]));
  const pageErrors = new Set();
  for (let run = 0; run < startRuns; run += 1) {
    for (const store of stores) {
      const { figures, errors } = await measureStart(browser, server, store.storage);
      starts.get(store).push(figures);
      for (const error of errors) pageErrors.add(error);
    }
  }
  console.log(`\nStart-up, from navigation start, ${startRuns} fresh contexts each:`);
  for (const store of stores) {
    console.log(` ${store.label}`);
    for (const [name, label] of Object.entries(startLabels)) {
      const values = starts.get(store).map((figures) => figures[name]).filter((value) => value !== undefined);
      if (values.length) printSpread(label, values);
      else console.log(`  ${label.padEnd(40)} (not reported)`);
    }
  }

  console.log(`\nKeystroke in #payee to the updated preview, ${typedText.length} keystrokes:`);
  for (const store of stores) {
    const { samples, preview, due, errors } = await measureTyping(browser, server, store.storage);
    for (const error of errors) pageErrors.add(error);
    console.log(` ${store.label} (window shows ${JSON.stringify(due)}; preview ends as ${JSON.stringify(preview)})`);
    printTail('keydown to input event', samples.map((s) => s.input - s.keydown));
    printTail('keydown to preview text updated', samples.map((s) => s.updated - s.keydown));
    printTail('keydown to next frame', samples.map((s) => s.painted - s.keydown));
    printTail('keydown to the start of the frame after', samples.map((s) => s.followingFrame - s.keydown));
  }

  if (pageErrors.size) {
    console.log('\nThe page reported errors:');
    for (const error of pageErrors) console.log(`  ${error}`);
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(interfaceCopy, { recursive: true, force: true });
}
