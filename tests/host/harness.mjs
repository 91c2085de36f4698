// Drives the real desktop host through WebKitWebDriver (under Xvfb, started
// by tests/host/run.sh). Each test gets private XDG folders.

import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Builder, By, until } from 'selenium-webdriver';

export const root = resolve(import.meta.dirname, '../..');
export const hostBinary = join(root, 'build/bin/ledrimo');
export const entryUrl = 'ledrimo://app/index.html';

async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

/** Private folders standing in for the user's home. */
export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), 'ledrimo-home-'));
  return {
    home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_STATE_HOME: join(home, 'state'),
      XDG_CONFIG_HOME: join(home, 'config'),
      NO_AT_BRIDGE: '1',
    },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}

/**
 * Starts WebKitWebDriver in a process group of its own (the host and its web
 * processes join it) and opens a session on the host (or, for the benchmarks,
 * on another window program that answers to `browserName`).
 */
export async function startHost(env, program = { binary: hostBinary, browserName: 'ledrimo' }) {
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    detached: true,
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const driver = await connect(port, driverProcess, program);
  return {
    driver,
    driverProcess,
    /** Ends the session (closing the window) and the driver. */
    async quit() {
      try {
        await driver.quit();
      } finally {
        killGroup(driverProcess, 'SIGTERM');
      }
    },
    /** Kills the whole process group at once, as a logout or crash would. */
    kill() {
      killGroup(driverProcess, 'SIGKILL');
    },
    /** Names of the programs running in the driver's process group. */
    groupPrograms() {
      const out = execFileSync('ps', ['-o', 'comm=', '-g', String(driverProcess.pid)], { encoding: 'utf8' });
      return out.split('\n').map((line) => line.trim()).filter(Boolean);
    },
  };
}

function killGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // already gone
  }
}

async function connect(port, driverProcess, { binary, browserName }) {
  const capabilities = {
    browserName,
    'webkitgtk:browserOptions': { binary, args: ['--automation'] },
  };
  let lastError;
  for (let attempt = 0; attempt < 50; attempt += 1) {
    try {
      return await new Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities(capabilities)
        .build();
    } catch (error) {
      lastError = error;
      if (driverProcess.exitCode !== null) break;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw lastError;
}

/** Opens the interface and waits until it has drawn itself. */
export async function openInterface(driver) {
  await driver.get(entryUrl);
  await driver.wait(
    async () => driver.executeScript('return document.querySelector("#root")?.children.length > 0'),
    20000,
    'the interface did not draw into #root',
  );
}

/** Runs an async function in the page and returns what it resolves with. */
export async function inPage(driver, body, ...args) {
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const args = Array.prototype.slice.call(arguments, 0, -1);
     (async (...args) => { ${body} })(...args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String(error && error.message || error) }));`,
    ...args,
  );
}

/**
 * The toast's text once it shows (it appears when the store has confirmed the
 * write). Read from the page: WebKit's WebDriver reads no text from the
 * toast's one-line, ellipsis-cut label, though it is drawn in full.
 */
export async function shownToast(driver, timeout = 10000) {
  const toast = await driver.wait(until.elementLocated(By.css('[data-testid="toast"]')), timeout);
  await driver.wait(() => toast.isDisplayed(), timeout, 'the toast never showed');
  return driver.executeScript('return arguments[0].textContent;', toast);
}

/**
 * The register as the host's store holds it: each row's record, in the
 * order of the rows, read page by page through the page's store channel.
 */
export async function storedRecords(driver) {
  const read = await inPage(
    driver,
    `const rows = [];
     let after = null;
     for (;;) {
       const page = await window.__LEDRIMO_BRIDGE__.store.recordRows(after, 20000);
       if (page.unreadable.length > 0) throw new Error('unreadable rows at ' + page.unreadable.join(', '));
       if (page.last === null) return '[' + rows.join(',') + ']';
       // "[[position, record], …]": the records are kept as their text.
       const inner = page.rows.slice(1, -1);
       if (inner) rows.push(inner);
       after = page.last;
     }`,
  );
  if (!read.ok) throw new Error(`reading the register failed: ${read.error}`);
  return JSON.parse(read.value).map(([, record]) => record);
}

/**
 * Writes a register under its old single key, as earlier versions stored it,
 * so that the next start finds it (and moves it into rows). The store is
 * written by the program itself on a window that is then closed.
 */
export async function seedOldRegister(env, records) {
  const host = await startHost(env);
  try {
    await openInterface(host.driver);
    const written = await inPage(
      host.driver,
      `return window.__LEDRIMO_BRIDGE__.store.set('cheque_desktop_records', arguments[0]);`,
      typeof records === 'string' ? records : JSON.stringify(records),
    );
    if (!written.ok) throw new Error(`seeding the register failed: ${written.error}`);
  } finally {
    await host.quit();
  }
}

/** Waits until the window has read every row of the register. */
export async function rowsLoaded(driver, timeout = 60000) {
  await driver.wait(
    () => driver.executeScript(`return performance.getEntriesByName('ledrimo:rows-loaded').length > 0;`),
    timeout,
    'the register rows were not all read',
  );
}
