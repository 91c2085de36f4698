// Runs the built interface (ui/dist) in headless Chromium, as it runs in an
// ordinary browser tab: a small static server on the loopback, Debian's
// Chromium driven by playwright-core, and a fresh context per test.

import { mkdirSync, statSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { chromium } from 'playwright-core';

export const root = resolve(import.meta.dirname, '../..');
export const distDir = join(root, 'ui/dist');
export const artifactsDir = join(root, 'tests/artifacts/browser');

// Users of the program are in Sri Lanka; a fixed zone and locale also keep the
// tests independent of the machine's settings.
export const defaultTimezone = 'Asia/Colombo';
export const defaultLocale = 'en-GB';
export const defaultViewport = { width: 1280, height: 860 };

const contentTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  // Without this type the browser refuses streaming compilation of the core.
  ['.wasm', 'application/wasm'],
  ['.json', 'application/json; charset=utf-8'],
  ['.svg', 'image/svg+xml'],
  ['.png', 'image/png'],
  ['.ico', 'image/x-icon'],
  ['.jpeg', 'image/jpeg'],
  ['.jpg', 'image/jpeg'],
  ['.ttf', 'font/ttf'],
]);

/**
 * Serves the files of `folder` (default: the built interface) on 127.0.0.1 at
 * a free port. Resolves with { origin, url(path), close() }.
 */
export async function serveFolder(folder = distDir) {
  const base = resolve(folder);
  const server = createServer((request, response) => {
    answer(base, request, response).catch((error) => {
      if (!response.headersSent) send(response, 500, String(error));
      else response.destroy();
    });
  });
  await new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolveListen);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: (path = '/index.html') => new URL(path, origin).href,
    server,
    close: () =>
      new Promise((resolveClose) => {
        server.closeAllConnections();
        server.close(() => resolveClose());
      }),
  };
}

async function answer(base, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    send(response, 405, 'method not allowed', { Allow: 'GET, HEAD' });
    return;
  }
  let path;
  try {
    // Percent-decoded after the URL parser has folded "." and ".." segments;
    // encoded slashes or dots that decode to ".." are caught by the prefix check.
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    send(response, 400, 'bad path');
    return;
  }
  if (path.includes('\0')) {
    send(response, 400, 'bad path');
    return;
  }
  let file = resolve(base, `.${path}`);
  if (file !== base && !file.startsWith(base + sep)) {
    send(response, 404, 'not found');
    return;
  }
  const info = statSync(file, { throwIfNoEntry: false });
  if (info?.isDirectory()) file = join(file, 'index.html');
  let body;
  try {
    body = await readFile(file);
  } catch {
    send(response, 404, 'not found');
    return;
  }
  response.writeHead(200, {
    'Content-Type': contentTypes.get(extname(file).toLowerCase()) ?? 'application/octet-stream',
    'Content-Length': body.length,
    'Cache-Control': 'no-store',
  });
  response.end(request.method === 'HEAD' ? undefined : body);
}

function send(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(text);
}

// One server for every context of a test file. Unreferenced, so it never keeps
// the test process alive on its own.
let sharedServer;
function sharedDistServer() {
  sharedServer ??= serveFolder(distDir).then((served) => {
    served.server.unref();
    return served;
  });
  return sharedServer;
}

/** Starts headless Chromium (Debian's, or the one named by LEDRIMO_CHROMIUM). */
export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.LEDRIMO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-dev-shm-usage',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-default-apps',
      '--disable-extensions',
      '--disable-sync',
      '--no-first-run',
      '--no-default-browser-check',
      '--mute-audio',
    ],
  });
}

/**
 * Turns a test's idea of "now" into epoch milliseconds. A date alone means
 * local noon, far from midnight; a date and time without an offset is a wall
 * clock time in `timeZone`. Numbers, Date objects and texts with an offset
 * are taken as they are.
 */
export function toEpoch(now, timeZone = defaultTimezone) {
  if (typeof now === 'number') return now;
  if (now instanceof Date) return now.getTime();
  const wall = /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?$/.exec(now);
  if (!wall) {
    const parsed = Date.parse(now);
    if (!Number.isFinite(parsed)) throw new Error(`not a time: ${now}`);
    return parsed;
  }
  const [, year, month, day, hour = '12', minute = '0', second = '0'] = wall;
  const asUtc = Date.UTC(+year, +month - 1, +day, +hour, +minute, +second);
  // Twice, so a wall time next to an offset change lands on the right side.
  let epoch = asUtc - zoneOffset(asUtc, timeZone);
  epoch = asUtc - zoneOffset(epoch, timeZone);
  return epoch;
}

function zoneOffset(epoch, timeZone) {
  const parts = {};
  const format = new Intl.DateTimeFormat('en-US', {
    timeZone,
    hourCycle: 'h23',
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
  });
  for (const { type, value } of format.formatToParts(epoch)) parts[type] = Number(value);
  const wall = Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute, parts.second);
  return wall - Math.floor(epoch / 1000) * 1000;
}

/**
 * Opens the interface in a new context of `browser`.
 *
 * Options:
 * - storage: { key: text } put into localStorage once for the context, before
 *   any page script runs; reloads and further tabs keep what the page wrote.
 * - viewport: { width, height }, default 1280×860.
 * - now: fixes Date.now() and new Date() (timers keep running); a number, a
 *   Date, or "YYYY-MM-DD[THH:MM[:SS]]" read as local time in timezoneId (a
 *   date alone is local noon). For fake timers use context.clock directly.
 * - fakeTimers: with `now`, installs Playwright's fake clock at `now` before
 *   the page loads, so every timer of the page is fake from the start; time
 *   runs on until the test pauses it (page.clock.pauseAt, runFor).
 * - timezoneId, locale: default Asia/Colombo and en-GB.
 * - server: a serveFolder() result; default the shared server of ui/dist.
 * - path: the document to open on that server; default /index.html.
 *
 * Resolves with { context, page, origin, errors, reload(), close() }.
 * `errors` gathers console errors and uncaught page errors from every page
 * of the context; a test asserts it is empty.
 */
export async function openApp(browser, options = {}) {
  const {
    storage = {},
    viewport = defaultViewport,
    now,
    timezoneId = defaultTimezone,
    locale = defaultLocale,
  } = options;
  const server = options.server ?? (await sharedDistServer());
  const origin = server.origin;

  // Playwright writes a storage state into the context's profile once, before
  // the first page exists; unlike a document-start script it is not replayed
  // on reload or in a second tab, so the page's own writes survive both.
  const localStorage = Object.entries(storage).map(([name, value]) => {
    if (typeof value !== 'string') throw new TypeError(`storage value of ${name} must be text`);
    return { name, value };
  });
  const context = await browser.newContext({
    viewport,
    timezoneId,
    locale,
    serviceWorkers: 'block',
    storageState: { cookies: [], origins: localStorage.length ? [{ origin, localStorage }] : [] },
  });

  const errors = [];
  context.on('console', (message) => {
    if (message.type() !== 'error') return;
    const { url, lineNumber } = message.location();
    errors.push(`console.error: ${message.text()}${url ? ` (${url}:${lineNumber})` : ''}`);
  });
  context.on('weberror', (webError) => {
    const error = webError.error();
    errors.push(`page error: ${error.stack || error.message || String(error)}`);
  });

  try {
    if (now !== undefined && options.fakeTimers) await context.clock.install({ time: toEpoch(now, timezoneId) });
    else if (now !== undefined) await context.clock.setFixedTime(toEpoch(now, timezoneId));
    const page = await context.newPage();
    await page.goto(server.url(options.path));
    await waitForApp(page);
    return {
      context,
      page,
      origin,
      errors,
      async reload() {
        await page.reload();
        await waitForApp(page);
      },
      close: () => context.close(),
    };
  } catch (error) {
    await context.close();
    throw error;
  }
}

/** Waits until the interface has drawn something into #root. */
export async function waitForApp(page, timeout = 20000) {
  await page.waitForFunction(() => document.querySelector('#root')?.hasChildNodes(), null, { timeout });
}

/**
 * Waits until a fresh app has stored its templates and calibration, which it
 * writes once after the first draw, so that a test's own writes cannot race
 * those. (Performance marks are no use here: a fixed clock fakes them.)
 */
export async function waitForStartWrites(page, timeout = 20000) {
  await page.waitForFunction(
    () => ['cheque_desktop_templates', 'cheque_desktop_active_template', 'cheque_desktop_calibration'].every(
      (key) => localStorage.getItem(key) !== null,
    ),
    null,
    { timeout },
  );
}

/** Every localStorage entry of the page's origin, as { key: text }. */
export function readStorage(page) {
  return page.evaluate(() => {
    const entries = {};
    for (let index = 0; index < localStorage.length; index += 1) {
      const key = localStorage.key(index);
      entries[key] = localStorage.getItem(key);
    }
    return entries;
  });
}

/** Every IndexedDB row of the register as stored: its position and its text. */
export function readRegisterRows(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const opening = indexedDB.open('ledrimo', 1);
        opening.onupgradeneeded = () => opening.result.createObjectStore('records', { keyPath: 'position' });
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const db = opening.result;
          const reading = db.transaction('records').objectStore('records').getAll();
          reading.onerror = () => reject(reading.error);
          reading.onsuccess = () => {
            db.close();
            resolve(reading.result.map((row) => ({ position: row.position, text: row.text })));
          };
        };
      }),
  );
}

/**
 * The register as the page's origin stores it (one IndexedDB row a record),
 * as the list of records in order.
 */
export async function readRegister(page) {
  return (await readRegisterRows(page)).map((row) => JSON.parse(row.text));
}

/** Saves a PNG of the page into tests/artifacts/browser/ and returns its path. */
export async function screenshot(page, name, options = {}) {
  mkdirSync(artifactsDir, { recursive: true });
  const safe = name.replace(/\.png$/i, '').replace(/[^A-Za-z0-9._-]+/g, '-');
  const path = join(artifactsDir, `${safe}.png`);
  await page.screenshot({ ...options, path });
  return path;
}

/**
 * A register record as the program stores it, for seeding a test's store:
 * a saved cheque of Rs. 1,000 on the standard leaf unless `overrides` say
 * otherwise.
 */
export function storedRecord(id, overrides) {
  return {
    id,
    bankId: 'sri-lanka-cts-standard',
    bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    chequeType: 'account_payee',
    date: '2026-12-15',
    payee: `Payee ${id}`,
    amount: 1000,
    amountInWords: 'One Thousand Rupees and Zero Cents Only',
    status: 'saved',
    createdAt: '2026-12-01T08:00:00.000Z',
    ...overrides,
  };
}

/** The `storage` option of openApp that holds these records. */
export const seededRecords = (records) => ({ cheque_desktop_records: JSON.stringify(records) });
