// A batch printed from the real window onto the private CUPS queue
// (tests/print/run.sh starts it): the queue disappears at the third leaf,
// the run stops there, and started again it continues with that row. Each
// row reaches the queue once, is recorded once, on leaves without a gap.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { inPage, makeHome, openInterface, startHost, storedRecords } from '../host/harness.mjs';

const outFolder = process.env.LEDRIMO_CUPS_OUT;
const spool = process.env.LEDRIMO_CUPS_SPOOL;
const QUEUE = 'BATCHQ';
const TEMPLATE = 'sri-lanka-cts-standard';
const PAYEES = ['Abans PLC', 'Cargills Ceylon', 'Dialog Axiata', 'Hayleys PLC', 'Keells Super'];

const printedFiles = () => readdirSync(outFolder).filter((name) => name.endsWith('.pdf'));
const queuedDocuments = () => readdirSync(spool).filter((name) => /^d\d+-\d+$/.test(name));
const addQueue = () =>
  execFileSync('lpadmin', ['-p', QUEUE, '-E', '-v', 'cups-pdf:/', '-m', 'lsb/usr/cups-pdf/CUPS-PDF_opt.ppd'], { env: process.env });
const removeQueue = () => execFileSync('lpadmin', ['-x', QUEUE], { env: process.env });

describe('printing a batch from the desktop window', { timeout: 300000 }, () => {
  let home;
  before(() => {
    assert.ok(outFolder && spool, 'run through tests/print/run.sh, which starts the private cupsd');
    home = makeHome();
  });
  after(() => home.remove());

  it('prints five rows once each across a printer failure and a restart of the run', async () => {
    addQueue();
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      const css = (selector) => driver.findElement(By.css(selector));
      const text = (selector) => driver.executeScript(`return document.querySelector('${selector}')?.textContent ?? null;`);
      await openInterface(driver);
      const book = { id: 'book-1', templateId: TEMPLATE, firstLeaf: '000101', lastLeaf: '000150', startedOn: '2026-01-01', closed: false };
      const seeded = await inPage(driver, `return window.__LEDRIMO_BRIDGE__.store.set('cheque_desktop_books', arguments[0]);`, JSON.stringify([book]));
      assert.ok(seeded.ok, seeded.error);
      await openInterface(driver);

      // The list goes in through the file field "Import Payments…" opens.
      const csv = `Payee,Amount\n${PAYEES.map((payee, i) => `${payee},${(i + 1) * 1000}`).join('\n')}\n`;
      const picked = await inPage(
        driver,
        `const input = document.querySelector('[data-testid="import-payments-file"]');
         const files = new DataTransfer();
         files.items.add(new File([arguments[0]], 'payments.csv', { type: 'text/csv' }));
         input.files = files.files;
         input.dispatchEvent(new Event('change', { bubbles: true }));`,
        csv,
      );
      assert.ok(picked.ok, picked.error);
      await driver.wait(async () => (await driver.findElements(By.css('[data-testid="save-batch"]'))).length === 1, 20000);
      await css('[data-testid="save-batch"]').click();
      await driver.wait(async () => (await driver.findElements(By.css('[data-testid="print-batch"]'))).length === 1, 20000);
      await css('[data-testid="print-batch"]').click();

      const select = css('[data-testid="batch-printer"]');
      await driver.wait(async () => (await select.findElements(By.css(`option[value="${QUEUE}"]`))).length === 1, 20000, `${QUEUE} not listed`);
      await select.findElement(By.css(`option[value="${QUEUE}"]`)).click();

      const filesBefore = printedFiles();
      const jobsBefore = queuedDocuments();
      const prompt = () => text('[data-testid="batch-prompt"]');
      // What reached the queue, job by job: the payees each job's document
      // names (read from CUPS's copy, which keeps the text), and the files
      // cups-pdf wrote. Each leaf is out before the next one is printed.
      const seenJobs = [...jobsBefore];
      const payeesSent = [];
      let leavesOut = 0;
      const printLeaf = async (ordinal) => {
        assert.equal(await prompt(), `Insert leaf ${ordinal} of 5`);
        await css('[data-testid="batch-print-next"]').click();
        const next = ordinal === 5 ? null : `Insert leaf ${ordinal + 1} of 5`;
        await driver.wait(async () => (await prompt()) === next, 30000, `leaf ${ordinal}: ${await text('[data-testid="batch-run-message"]')}`);
        leavesOut += 1;
        await driver.wait(
          async () => printedFiles().filter((name) => !filesBefore.includes(name)).length === leavesOut,
          60000,
          `cups-pdf did not write leaf ${ordinal}`,
        );
        for (const job of queuedDocuments().filter((name) => !seenJobs.includes(name))) {
          seenJobs.push(job);
          const jobText = execFileSync('pdftotext', ['-enc', 'UTF-8', join(spool, job), '-'], { encoding: 'utf8' });
          payeesSent.push(PAYEES.filter((payee) => jobText.includes(`** ${payee} **`)));
        }
      };
      await printLeaf(1);
      await printLeaf(2);

      // The printer goes away: the third leaf fails, nothing is recorded for it.
      removeQueue();
      await css('[data-testid="batch-print-next"]').click();
      await driver.wait(async () => /does not exist/.test((await text('[data-testid="batch-run-message"]')) ?? ''), 30000);
      assert.equal(await prompt(), 'Insert leaf 3 of 5', 'the row is still next');
      assert.equal((await storedRecords(driver)).filter((record) => record.status === 'printed').length, 2);

      // Stopped, the printer back, the run started again: it continues with the third row.
      await css('[data-testid="batch-stop"]').click();
      await driver.wait(async () => /continues with row 3/.test((await text('[data-testid="batch-run-message"]')) ?? ''), 10000);
      await css('[data-testid="batch-run-close"]').click();
      addQueue();
      await css('[data-testid="open-batches"]').click();
      await driver.wait(async () => (await driver.findElements(By.css('[data-testid="print-batch"]'))).length === 1, 20000);
      await css('[data-testid="print-batch"]').click();
      await driver.wait(async () => (await prompt()) === 'Insert leaf 3 of 5', 20000);
      const again = css('[data-testid="batch-printer"]');
      await driver.wait(async () => (await again.findElements(By.css(`option[value="${QUEUE}"]`))).length === 1, 20000);
      await again.findElement(By.css(`option[value="${QUEUE}"]`)).click();
      await printLeaf(3);
      await printLeaf(4);
      await printLeaf(5);
      assert.match(await text('[data-testid="batch-run-message"]'), /Batch finished: 5 of 5 cheques printed\./);

      // Each row recorded once, on the book's leaves in order.
      const records = await storedRecords(driver);
      assert.deepEqual(
        records
          .filter((record) => record.status === 'printed')
          .sort((a, b) => a.chequeNumber.localeCompare(b.chequeNumber))
          .map((record) => [record.chequeNumber, record.payee]),
        PAYEES.map((payee, i) => [`00010${i + 1}`, payee]),
      );
      assert.equal(records.length, 5);

      // Each row reached the queue once, in order, and came out once.
      assert.deepEqual(payeesSent, PAYEES.map((payee) => [payee]));
      assert.equal(printedFiles().filter((name) => !filesBefore.includes(name)).length, 5);
    } finally {
      await host.quit();
      try {
        removeQueue();
      } catch {
        // Already gone.
      }
    }
  });
});
