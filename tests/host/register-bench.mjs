// Benchmark of the register in the real window, for registers of several
// sizes: start to first draw (against an empty register), the rows read
// after it, keystroke to next frame while they are read, and a save from the
// click to the host's answer that it is on disk. Prints figures; fails nothing.
// Run through tests/host/register-bench.sh [runs] [sizes…] (a private X display).

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { By, Key } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, rowsLoaded, seedOldRegister, shownToast, startHost } from './harness.mjs';
import { makeRecords } from './register-records.mjs';

const runs = Number(process.argv[2] ?? 5);
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [0, 1000, 10000, 100000];
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);

function processStartMs(pid) {
  // Field 22 of /proc/PID/stat, counted after the command name in parentheses.
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (bootSeconds + Number(fields[19]) / ticksPerSecond) * 1000;
}

function hostPid(host) {
  const out = execFileSync('ps', ['-o', 'pid=,comm=', '-g', String(host.driverProcess.pid)], { encoding: 'utf8' });
  const line = out.split('\n').map((l) => l.trim().split(/\s+/)).find(([, comm]) => comm === 'ledrimo');
  return Number(line[0]);
}

const median = (values) => (values.length ? [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] : NaN);
const max = (values) => (values.length ? Math.max(...values) : NaN);
const show = (values) => values.map((v) => v.toFixed(1)).join(', ');

// Times each keystroke into the focused field from its keydown to the end of
// the frame that follows its input (a task posted from that frame's callback
// runs after the frame is drawn), and whether the rows were still being read.
const watchKeys = `
  window.__benchKeys = [];
  document.addEventListener('keydown', (event) => {
    const loading = performance.getEntriesByName('ledrimo:rows-loaded').length === 0;
    const start = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => window.__benchKeys.push({ ms: performance.now() - start, loading });
      channel.port2.postMessage(null);
    });
  }, true);`;

// Times a click on Save to the host's answer that the register's row is on
// disk (the store's messages are watched where the bridge posts them), and to
// the moment the toast saying it is saved appears.
const watchSave = `
  window.__benchSave = { writes: [] };
  const handler = window.webkit.messageHandlers.ledrimoStore;
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    const write = { op: message.op, key: message.key, posted: performance.now() };
    window.__benchSave.writes.push(write);
    const answer = post(message);
    answer.then(() => { write.answered = performance.now(); }, () => {});
    return answer;
  };
  const button = document.querySelector('[data-testid="save-cheque"]');
  button.addEventListener('click', (event) => { window.__benchSave.click = event.timeStamp; }, true);
  new MutationObserver((changes, observer) => {
    const toast = document.querySelector('[data-testid="toast"]');
    if (window.__benchSave.click !== undefined && toast && toast.textContent.includes('saved to Register')) {
      window.__benchSave.toast = performance.now();
      observer.disconnect();
    }
  }).observe(document.body, { childList: true, subtree: true });`;

// The host's durable write of one row into the register on its own: the
// round trip of a one-row change through the bridge, undone afterwards.
const rowWrite = `
  const store = window.__LEDRIMO_BRIDGE__.store;
  const times = [];
  for (let i = 0; i < 5; i += 1) {
    const row = { position: -1e12 - i, id: 'bench-' + i, status: 'saved', date: '2026-01-01',
      text: JSON.stringify({ id: 'bench-' + i, payee: 'Bench', amount: 1, status: 'saved', date: '2026-01-01' }) };
    const start = performance.now();
    await store.records(JSON.stringify({ put: [row] }));
    times.push(performance.now() - start);
    await store.records(JSON.stringify({ removed: [row.position] }));
  }
  return times;`;

const homes = new Map();
const figures = new Map();
try {
  for (const size of sizes) {
    const home = makeHome();
    homes.set(size, home);
    figures.set(size, { firstDraw: [], rows: [], keys: [], keysLoading: 0, save: [], disk: [], posted: [], rowWrite: [], counts: [], keysRead: [] });
    const seedStart = performance.now();
    if (size > 0) await seedOldRegister(home.env, JSON.stringify(makeRecords(size)));
    // The first start moves the old key into rows; the runs measure a register kept in rows.
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      await rowsLoaded(host.driver, 600000);
    } finally {
      await host.quit();
    }
    console.error(`prepared ${size} records in ${((performance.now() - seedStart) / 1000).toFixed(1)} s`);
  }

  // Sizes alternate within each run, so that the machine's load falls on all alike.
  for (let run = 0; run < runs; run += 1) {
    for (const size of sizes) {
      const f = figures.get(size);
      const host = await startHost(homes.get(size).env);
      try {
        const { driver } = host;
        await openInterface(driver);
        const payee = await driver.findElement(By.id('payee'));
        await driver.executeScript(watchKeys);
        for (const key of 'Lanka') await payee.sendKeys(key);
        const drawn = await inPage(
          driver,
          `await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
           const mark = performance.getEntriesByName('ledrimo:first-draw')[0];
           return performance.timeOrigin + mark.startTime;`,
        );
        f.firstDraw.push(drawn.value - processStartMs(hostPid(host)));
        await rowsLoaded(driver, 600000);
        const rows = await driver.executeScript(
          `return performance.getEntriesByName('ledrimo:rows-loaded')[0].startTime -
                  performance.getEntriesByName('ledrimo:first-draw')[0].startTime;`,
        );
        f.rows.push(rows);
        const keys = await driver.executeScript('return window.__benchKeys;');
        for (const key of keys) {
          if (!key.loading) continue;
          f.keys.push(key.ms);
          f.keysLoading += 1;
        }

        await payee.sendKeys(` Hardware ${run}`, Key.ESCAPE);
        await driver.findElement(By.id('amount')).sendKeys('1250.75');
        await driver.executeScript(watchSave);
        await driver.findElement(By.css('[data-testid="save-cheque"]')).click();
        await shownToast(driver);
        const save = await driver.executeScript('return window.__benchSave;');
        f.save.push(save.toast - save.click);
        if (process.env.BENCH_DEBUG) console.error(JSON.stringify(save));
        const rowsWrite = save.writes.find((write) => write.op === 'records');
        if (rowsWrite?.answered !== undefined) {
          f.disk.push(rowsWrite.answered - save.click);
          f.posted.push(rowsWrite.posted - save.click);
        }
        const counted = await inPage(
          driver,
          `const store = window.__LEDRIMO_BRIDGE__.store;
           const start = performance.now();
           await store.recordCounts('2026-06-01');
           const counted = performance.now();
           await store.getAll();
           return [counted - start, performance.now() - counted];`,
        );
        f.counts.push(counted.value[0]);
        f.keysRead.push(counted.value[1]);
        const written = await inPage(driver, rowWrite);
        f.rowWrite.push(median(written.value));
      } finally {
        await host.quit();
      }
      console.error(`run ${run + 1}/${runs}, ${size} records done`);
    }
  }
} finally {
  for (const home of homes.values()) home.remove();
}

const empty = figures.get(0);
console.log(`median of ${runs} runs; the machine is shared, so figures are noisy (load ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')})`);
for (const [size, f] of figures) {
  console.log(`\n${size} records:`);
  const extra = empty && size !== 0 ? ` (empty register: ${median(empty.firstDraw).toFixed(0)} ms, +${(median(f.firstDraw) - median(empty.firstDraw)).toFixed(0)} ms)` : '';
  console.log(`  start to first draw: ${median(f.firstDraw).toFixed(0)} ms${extra} [${show(f.firstDraw)}]`);
  console.log(`  before the first draw, the register's counts: ${median(f.counts).toFixed(0)} ms, the other keys: ${median(f.keysRead).toFixed(0)} ms (each through the bridge)`);
  console.log(`  rows read after first draw: ${median(f.rows).toFixed(0)} ms [${show(f.rows)}]`);
  console.log(`  keystroke to next frame while rows are read: median ${median(f.keys).toFixed(1)} ms, max ${max(f.keys).toFixed(1)} ms over ${f.keysLoading} keystrokes`);
  console.log(`  Save click to the host's answer that its row is on disk: ${median(f.disk).toFixed(1)} ms [${show(f.disk)}]`);
  console.log(`    of which click to the row write posted to the host (the page and core): ${median(f.posted).toFixed(1)} ms [${show(f.posted)}]`);
  console.log(`  Save click to "saved" toast (on disk, drawn): ${median(f.save).toFixed(1)} ms [${show(f.save)}]`);
  console.log(`  one row written durably through the bridge: ${median(f.rowWrite).toFixed(2)} ms [${show(f.rowWrite)}]`);
}
