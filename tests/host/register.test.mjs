// The register's CSV export saved by the real window.

import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { By } from 'selenium-webdriver';
import { makeHome, openInterface, seedOldRegister, startHost } from './harness.mjs';

function localToday() {
  const now = new Date();
  const pad = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

describe('the register in the desktop host', { timeout: 180000 }, () => {
  let home;
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('exports the register as a CSV file into the Downloads folder, byte for byte', async () => {
    const records = [
      {
        id: 'rec-1', chequeNumber: '', bankId: 'boc', bankName: 'Bank of Ceylon', chequeType: 'crossed',
        date: '2026-11-30', payee: 'Perera & "Sons"', amount: 1234.5, amountInWords: 'x', status: 'printed',
        createdAt: '2026-11-29T10:00:00.000Z', printedAt: '2026-11-29T10:05:00.000Z',
      },
      {
        id: 'rec-2', chequeNumber: '000123', bankId: 'amana', bankName: 'Amāna Bank', chequeType: 'not_crossed',
        date: '2027-01-05', payee: 'Ishara Silva', amount: 1000000, amountInWords: 'y', status: 'saved',
        createdAt: '2026-12-01T08:00:00.000Z',
      },
    ];
    // Stored as an earlier version kept it; the start moves it into rows.
    await seedOldRegister(home.env, records);
    const host = await startHost(home.env);
    try {
      const { driver } = host;
      await openInterface(driver);

      await driver.findElement(By.xpath('//button[starts-with(normalize-space(), "Cheques Register")]')).click();
      await driver.findElement(By.xpath('//button[normalize-space()="Export CSV"]')).click();

      const saved = join(home.home, 'Downloads', `cheque_register_${localToday()}.csv`);
      const expected = [
        'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At',
        'rec-1,-,2026-11-30,"Bank of Ceylon","Perera & ""Sons""",1234.50,printed,crossed,2026-11-29T10:00:00.000Z',
        'rec-2,000123,2027-01-05,"Amāna Bank","Ishara Silva",1000000.00,saved,not_crossed,2026-12-01T08:00:00.000Z',
      ].join('\n');
      const want = Buffer.from(expected, 'utf8');
      await driver.wait(async () => existsSync(saved) && readFileSync(saved).equals(want), 10000).catch(() => undefined);
      assert.ok(existsSync(saved), `${saved} was not saved`);
      assert.equal(readFileSync(saved, 'utf8'), expected);
      assert.deepEqual(readFileSync(saved), want);
    } finally {
      await host.quit();
    }
  });
});
