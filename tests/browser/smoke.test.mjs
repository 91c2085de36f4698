import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, openApp, readStorage, toEpoch } from './harness.mjs';

describe('the built interface in Chromium', { timeout: 120000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('loads without errors', async () => {
    const app = await openApp(browser);
    try {
      const wasmTypes = [];
      app.page.on('response', (response) => {
        if (response.url().endsWith('.wasm')) wasmTypes.push(response.headers()['content-type']);
      });
      await app.reload();
      assert.equal(await app.page.title(), 'Ledrimo - Simple & Accurate Cheque Printing');
      const drawn = await app.page.locator('#root').evaluate((node) => node.children.length);
      assert.ok(drawn > 0, 'nothing drawn into #root');
      assert.deepEqual(wasmTypes, ['application/wasm']);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('gathers console errors and uncaught errors', async () => {
    const app = await openApp(browser);
    try {
      const logged = app.context.waitForEvent('console', (message) => message.type() === 'error');
      const thrown = app.context.waitForEvent('weberror');
      await app.page.evaluate(() => {
        console.error('logged on purpose');
        setTimeout(() => {
          throw new Error('thrown on purpose');
        });
      });
      await Promise.all([logged, thrown]);
      assert.equal(app.errors.length, 2, app.errors.join('\n'));
      assert.match(app.errors[0], /^console\.error: logged on purpose/);
      assert.match(app.errors[1], /^page error: Error: thrown on purpose/);
    } finally {
      await app.close();
    }
  });

  it('seeds localStorage once per context', async () => {
    const app = await openApp(browser, {
      storage: { 'test.seeded': 'from the test', 'test.replaced': 'from the test' },
    });
    try {
      const seenAtStart = await app.page.evaluate(() => [
        localStorage.getItem('test.seeded'),
        localStorage.getItem('test.replaced'),
      ]);
      assert.deepEqual(seenAtStart, ['from the test', 'from the test']);

      await app.page.evaluate(() => {
        localStorage.setItem('test.replaced', 'from the page');
        localStorage.setItem('test.added', 'from the page');
      });
      const expected = {
        'test.seeded': 'from the test',
        'test.replaced': 'from the page',
        'test.added': 'from the page',
      };
      const pick = (entries) => Object.fromEntries(Object.keys(expected).map((key) => [key, entries[key]]));

      await app.reload();
      assert.deepEqual(pick(await readStorage(app.page)), expected);

      // A second tab of the same context sees the page's writes, not the seed again.
      const second = await app.context.newPage();
      await second.goto(`${app.origin}/index.html`);
      assert.deepEqual(pick(await readStorage(second)), expected);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });

  it('fixes the page clock to local noon of a given day', async () => {
    const app = await openApp(browser, { now: '2026-12-15' });
    try {
      const seen = await app.page.evaluate(() => {
        const now = new Date();
        return {
          epoch: Date.now(),
          local: [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes()],
          zone: Intl.DateTimeFormat().resolvedOptions().timeZone,
        };
      });
      assert.deepEqual(seen, {
        epoch: Date.UTC(2026, 11, 15, 6, 30),
        local: [2026, 12, 15, 12, 0],
        zone: 'Asia/Colombo',
      });
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});

describe('toEpoch', () => {
  it('reads wall clock times in the given zone', () => {
    const cases = [
      ['2026-12-15', 'Asia/Colombo', Date.UTC(2026, 11, 15, 6, 30)],
      ['2026-12-15T00:00', 'Asia/Colombo', Date.UTC(2026, 11, 14, 18, 30)],
      ['2026-12-15 23:59:59', 'Asia/Colombo', Date.UTC(2026, 11, 15, 18, 29, 59)],
      // Either side of a daylight-saving change.
      ['2026-03-28T12:00', 'Europe/London', Date.UTC(2026, 2, 28, 12)],
      ['2026-03-30T12:00', 'Europe/London', Date.UTC(2026, 2, 30, 11)],
      ['2026-12-15T12:00:00Z', 'Asia/Colombo', Date.UTC(2026, 11, 15, 12)],
      [Date.UTC(2030, 0, 1), 'Asia/Colombo', Date.UTC(2030, 0, 1)],
    ];
    for (const [now, zone, expected] of cases) {
      assert.equal(toEpoch(now, zone), expected, `${now} in ${zone}`);
    }
    assert.throws(() => toEpoch('15/12/2026'), /not a time/);
  });
});
