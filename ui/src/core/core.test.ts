import { beforeAll, describe, expect, it } from 'vitest';
import type { CalibrationSettings, ChequeTemplate, LedrimoCore } from './core';
import { loadCoreForTests, MapStore } from './testing';

let core: LedrimoCore;

beforeAll(async () => {
  core = await loadCoreForTests();
});

describe('amountToWords across the boundary', () => {
  it.each([
    [0.29, 'Zero Rupees and Twenty Nine Cents Only', 'Zero Rupees and Twenty Nine Cents Only'],
    [150000, 'One Hundred Fifty Thousand Rupees and Zero Cents Only', 'One Lakh Fifty Thousand Rupees and Zero Cents Only'],
    [
      1234567.5,
      'One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty Cents Only',
      'Twelve Lakhs Thirty Four Thousand Five Hundred Sixty Seven Rupees and Fifty Cents Only',
    ],
    [25000000, 'Twenty Five Million Rupees and Zero Cents Only', 'Two Crores Fifty Lakhs Rupees and Zero Cents Only'],
  ])('%d', (amount, western, indian) => {
    expect(core.amountToWords(amount)).toBe(western);
    expect(core.amountToWords(amount, 'western')).toBe(western);
    expect(core.amountToWords(amount, 'indian')).toBe(indian);
  });

  it('gives empty text for none, not-a-number and negatives', () => {
    expect(core.amountToWords(null)).toBe('');
    expect(core.amountToWords(Number.NaN)).toBe('');
    expect(core.amountToWords(-5)).toBe('');
  });
});

describe('dateDigitBoxes', () => {
  it('splits the date with and without skip-year', () => {
    expect(core.dateDigitBoxes('2026-03-05', false)).toEqual(['0', '5', '0', '3', '2', '0', '2', '6']);
    expect(core.dateDigitBoxes('2026-03-05', true)).toEqual(['0', '5', '0', '3', ' ', ' ', '2', '6']);
    expect(core.dateDigitBoxes('2026-03-05')).toEqual(['0', '5', '0', '3', ' ', ' ', '2', '6']);
    expect(core.dateDigitBoxes('2026-03')).toEqual(['', '', '', '', '', '', '', '']);
  });
});

describe('applyStarProtection', () => {
  it('frames or strips', () => {
    expect(core.applyStarProtection('  Sri Lanka Telecom ')).toBe('** Sri Lanka Telecom **');
    expect(core.applyStarProtection('**Done**', true)).toBe('**Done**');
    expect(core.applyStarProtection('** Sri Lanka Telecom **', false)).toBe('Sri Lanka Telecom');
    expect(core.applyStarProtection(undefined)).toBe('');
  });

  it('keeps non-ASCII text intact', () => {
    expect(core.applyStarProtection('ශ්‍රී ලංකා', true)).toBe('** ශ්‍රී ලංකා **');
  });
});

describe('formatAmount', () => {
  it.each([
    [null, '0.00'],
    [0, '0.00'],
    [0.5, '0.50'],
    [1234.5, '1,234.50'],
    [1250000, '1,250,000.00'],
  ])('%s → %s', (amount, text) => {
    expect(core.formatAmount(amount)).toBe(text);
  });
});

describe('newCheque and todayText', () => {
  it('starts a blank cheque dated today', () => {
    const today = core.todayText();
    const now = new Date();
    const local = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
    expect(today).toBe(local);
    expect(core.newCheque('cts-default')).toEqual({
      bankId: 'cts-default',
      chequeType: 'account_payee',
      date: today,
      payee: '',
      amount: null,
      amountInWords: '',
    });
  });
});

describe('the date field across the boundary', () => {
  it('reads day first and names what it refuses', () => {
    expect(core.readDateEntry('05/03/2027')).toEqual({ verdict: 'accepted', text: '05/03/2027', date: '2027-03-05', message: '' });
    expect(core.readDateEntry('31/02/2027')).toMatchObject({ verdict: 'impossible', date: '', message: 'There is no 31/02/2027: that month has 28 days.' });
    expect(core.readDateEntry('05/03').verdict).toBe('incomplete');
    expect(core.readDateEntry('5 March').verdict).toBe('refused');
    expect(core.dateFieldText('5/3/2027', '2027-03-05')).toBe('5/3/2027');
    expect(core.dateFieldText('', '2027-03-05')).toBe('05/03/2027');
  });

  it('lays a month out from Monday', () => {
    const november = core.monthGrid(2026, 10); // 1 November 2026 is a Sunday
    expect(november.slice(0, 7).map((day) => day.inShownMonth)).toEqual([false, false, false, false, false, false, true]);
    expect(november[0]).toEqual({ date: '2026-10-26', day: 26, inShownMonth: false });
    expect(november.length % 7).toBe(0);
  });
});

describe('saved payees over a store', () => {
  it('offers the defaults without writing them, then stores the first change', () => {
    const store = new MapStore();
    const payees = core.loadSavedPayees(store);
    expect(payees).toEqual(['Ceylon Electricity Board', 'Sri Lanka Telecom', 'National Water Supply']);
    expect(store.entries.size).toBe(0);

    const updated = core.rememberPayee(payees, '  Perera & Sons ');
    expect(updated).toEqual(['Perera & Sons', ...payees]);
    expect(core.rememberPayee(updated ?? [], 'Sri Lanka Telecom')).toBeNull();
    expect(core.storeSavedPayees(store, updated ?? [])).toBeNull();
    expect(store.getItem('cheque_desktop_payees')).toBe(
      '["Perera & Sons","Ceylon Electricity Board","Sri Lanka Telecom","National Water Supply"]',
    );
    expect(core.loadSavedPayees(store)).toEqual(updated);
  });

  it('reports a store that refuses the write', () => {
    const full = new MapStore();
    full.setItem = () => {
      throw new Error('QuotaExceededError');
    };
    expect(core.storeSavedPayees(full, ['Alpha Stores'])).toBe('QuotaExceededError');
  });

  it('deletes every equal entry', () => {
    expect(core.deleteSavedPayee(['A b c', 'Xyz', 'A b c'], 'A b c')).toEqual(['Xyz']);
    expect(core.deleteSavedPayee(['Xyz'], 'Nope')).toBeNull();
  });
});

describe('templateEditorControls across the boundary', () => {
  it("gives the copy's values, the editor's own for missing ones, and the calibration's print settings", () => {
    const copy = { id: 't', name: 'T', width: 200, height: 90, fields: { payee: { x: 30, y: 0 } } };
    const calibration = { horizontalOffset: 1.5, addStarProtection: false } as unknown as CalibrationSettings;
    const controls = core.templateEditorControls(copy as unknown as ChequeTemplate, calibration);
    expect(controls.dateBoxPitch).toEqual({ value: 6.3, min: 5, max: 10, step: 0.1 });
    expect(controls.dateX.value).toBe(116.2);
    expect(controls.width).toEqual({ min: 150, max: 240, step: 1 });
    expect([controls.standardWidthMm, controls.standardHeightMm]).toEqual([180, 90]);
    expect(controls.fieldSections.map((section) => section.field)).toEqual(['payee', 'amountInWords', 'amount', 'crossing']);
    expect(controls.fieldSections[0]!.entries).toEqual([
      { key: 'x', shown: 30, step: 0.5 },
      { key: 'y', shown: 0, step: 0.5 },
      { key: 'fontSize', shown: null, step: 0.5 },
    ]);
    expect(controls.fieldSections[3]!.entries.map((entry) => entry.shown)).toEqual([2.5, 0, 10]);
    expect(controls.horizontalShift).toEqual({ value: 1.5, min: -20, max: 20, step: 0.5 });
    expect(controls.verticalShift.value).toBe(0);
    expect(controls.addStarProtection).toBe(false);
  });
});
