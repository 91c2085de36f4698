// Benchmark of typing in the real window: keystrokes in the payee field to
// the next frame after the preview shows them, with a register of stored
// records (10,000 unless told). Prints figures; fails nothing. Run through
// tests/host/keystroke-bench.sh (a private X display).
//
//   keystroke-bench.sh [KEYSTROKES] [RECORDS] [STARTS]

import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { By } from 'selenium-webdriver';
import { installKeyProbe, makeRecords, printTail } from '../browser/bench-support.mjs';
import { makeHome, openInterface, startHost } from './harness.mjs';

const keystrokes = Number(process.argv[2] ?? 60);
const recordCount = Number(process.argv[3] ?? 10000);
const starts = Number(process.argv[4] ?? 2);

// Letters, capitals, spaces and a comma, as a payee is typed; no asterisk,
// which the preview's protection could already show.
const typedText = 'Ceylon Electricity Board, Kandy Regional Office and Stores'
  .slice(0, keystrokes)
  .padEnd(keystrokes, 'x');

/**
 * Writes the register into the host's store file before the host starts, as
 * an older program left it: the whole list under its one key.
 */
function seedStore(home, records) {
  const dataDir = join(home.env.XDG_DATA_HOME, 'lk.ledrimo.Ledrimo');
  mkdirSync(dataDir, { recursive: true });
  const listFile = join(home.home, 'records.json');
  writeFileSync(listFile, JSON.stringify(records));
  execFileSync('sqlite3', [
    join(dataDir, 'store.sqlite3'),
    'CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;' +
      `INSERT OR REPLACE INTO entries VALUES ('cheque_desktop_records', CAST(readfile('${listFile}') AS TEXT));`,
  ]);
  rmSync(listFile);
}

async function typeOnce(driver) {
  await driver.wait(
    async () => driver.executeScript("return performance.getEntriesByName('ledrimo:first-draw').length > 0"),
    60000,
    'the window never drew itself',
  );
  // For trying out what a style costs (e.g. hiding the background): a style
  // sheet given in LEDRIMO_BENCH_STYLE is added to the page before typing.
  if (process.env.LEDRIMO_BENCH_STYLE) {
    await driver.executeScript(
      'const style = document.createElement("style"); style.textContent = arguments[0]; document.head.append(style);',
      process.env.LEDRIMO_BENCH_STYLE,
    );
  }
  const field = await driver.findElement(By.id('payee'));
  await field.click();
  await driver.executeScript(installKeyProbe);
  for (let index = 0; index < typedText.length; index += 1) {
    await field.sendKeys(typedText[index]);
    await driver.wait(
      async () => driver.executeScript('return window.__keyProbe.samples.length >= arguments[0]', index + 1),
      30000,
      `keystroke ${index + 1} never reached the preview`,
    );
  }
  const samples = await driver.executeScript('return window.__keyProbe.samples');
  const preview = await driver.executeScript(
    'return document.querySelector(\'[data-testid="preview-payee"]\').textContent',
  );
  const due = await driver.executeScript(
    'return /\\b[\\d,]+ Due\\b/.exec(document.body.innerText)?.[0] ?? "no due badge"',
  );
  return { samples, preview, due };
}

const records = makeRecords(recordCount);
const all = [];
console.log(
  `Real window (WebKitGTK under Xvfb), ${recordCount.toLocaleString('en-GB')} stored records, ` +
    `${typedText.length} keystrokes in #payee per start, ${starts} starts`,
);
for (let run = 0; run < starts; run += 1) {
  const home = makeHome();
  try {
    seedStore(home, records);
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const { samples, preview, due } = await typeOnce(host.driver);
      console.log(` start ${run + 1}: window shows ${JSON.stringify(due)}; preview ends as ${JSON.stringify(preview)}`);
      printTail('keydown to next frame', samples.map((s) => s.painted - s.keydown));
      all.push(...samples);
    } finally {
      await host.quit();
    }
  } finally {
    home.remove();
  }
}
console.log(` all ${all.length} keystrokes:`);
printTail('keydown to input event', all.map((s) => s.input - s.keydown));
printTail('keydown to preview text updated', all.map((s) => s.updated - s.keydown));
printTail('keydown to next frame', all.map((s) => s.painted - s.keydown));
printTail('keydown to the start of the frame after', all.map((s) => s.followingFrame - s.keydown));
