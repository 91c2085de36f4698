// Steps the cheque book, spoiling and backup tests take as a user would:
// filling and printing cheques, adding a book, reading its leaf audit, and
// reading or wiping what the page stores.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { readRegisterRows, readStorage } from './harness.mjs';

export const button = (scope, name) => scope.getByRole('button', { name, exact: true });
export const chequeNumber = (page) => page.locator('#cheque-number');
export const booksDialog = (page) => page.locator('[data-testid="cheque-books-dialog"]');
export const auditDialog = (page) => page.locator('[data-testid="leaf-audit-dialog"]');

export async function fillCheque(page, payee, amount, number) {
  if (number !== undefined) await chequeNumber(page).fill(number);
  await page.locator('#payee').fill(payee);
  await page.locator('#amount').fill('');
  await page.locator('#amount').pressSequentially(amount);
}

/** Prints the form's cheque as a plain browser does (a new tab) and answers that it printed correctly. */
export async function printCheque(page) {
  await page.locator('[data-testid="toolbar-print"]').click();
  const dialog = page.locator('[data-testid="print-dialog"]');
  await dialog.waitFor();
  const [tab] = await Promise.all([page.context().waitForEvent('page'), button(dialog, 'Print Cheque Now').click()]);
  assert.match(tab.url(), /^blob:/);
  await tab.close();
  await button(page.locator('[data-testid="print-question"]'), 'Yes').click();
  await page.locator('[data-testid="toast"]', { hasText: 'Cheque recorded as Printed in Register' }).waitFor();
}

/** Fills the open books dialog's add form ({ label: value }) and adds the book. */
export async function addBook(page, entry) {
  const form = page.locator('[data-testid="add-book-form"]');
  for (const [label, value] of Object.entries(entry)) await form.getByLabel(label, { exact: true }).fill(value);
  await button(form, 'Add Book').click();
}

/** The open books dialog's rows: account, leaves, used, left, state. */
export function bookRows(page) {
  return booksDialog(page)
    .locator('[data-testid="cheque-book-row"]')
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll('td')].slice(0, 5).map((cell) => cell.innerText.trim())));
}

/** The open leaf audit's rows: number, outcome, payee, date. */
export function auditRows(page) {
  return auditDialog(page)
    .locator('[data-testid="leaf-row"]')
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll('td')].map((cell) => cell.innerText.trim())));
}

/** Every stored key and register row, as the page's origin holds them. */
export async function storedData(page) {
  return { entries: await readStorage(page), rows: await readRegisterRows(page) };
}

/** Empties both stores, as a new machine would have them. */
export function wipeStores(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        localStorage.clear();
        const opening = indexedDB.open('ledrimo', 1);
        opening.onerror = () => reject(opening.error);
        opening.onsuccess = () => {
          const db = opening.result;
          const transaction = db.transaction('records', 'readwrite');
          transaction.objectStore('records').clear();
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onerror = () => reject(transaction.error);
        };
      }),
  );
}

export async function downloadedText(download) {
  return readFile(await download.path(), 'utf8');
}
