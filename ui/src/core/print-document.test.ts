import { beforeAll, describe, expect, it } from 'vitest';
import type { LedrimoCore } from './core';
import { loadCoreForTests, MapStore } from './testing';

let core: LedrimoCore;

beforeAll(async () => {
  core = await loadCoreForTests();
});

const latin1 = (bytes: Uint8Array) => new TextDecoder('latin1').decode(bytes);

describe('print files through the WebAssembly core', () => {
  it('renders the cheque of the state as a PDF carrying its texts', () => {
    const state = core.createAppState(new MapStore(), { now: () => Date.UTC(2026, 2, 5, 6, 30) });
    const { currentCheque, activeTemplate, calibration } = state.snapshot();
    const cheque = { ...currentCheque, payee: 'Perera (Pvt) Ltd', amount: 1234.5, amountInWords: 'One Thousand' };
    const result = core.renderChequePdf(cheque, activeTemplate, calibration, 'horizontal', 'center');
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    const text = latin1(result.document.bytes);
    expect(text.startsWith('%PDF-')).toBe(true);
    expect(text).toContain('Perera \\(Pvt\\) Ltd');
    expect(text).toContain('** 1,234.50 **');
    expect(text).not.toMatch(/\b(nan|inf|infinity)\b/i);
    expect([result.document.widthMm, result.document.heightMm]).toEqual([210, 297]);
    expect(result.document.unprintableCharacters).toEqual([]);
  });

  it('tells which characters no print font has', () => {
    const state = core.createAppState(new MapStore());
    const { currentCheque, activeTemplate, calibration } = state.snapshot();
    const result = core.renderChequePdf({ ...currentCheque, payee: '中文 Lanka', amount: 5 }, activeTemplate, calibration);
    expect(result.ok && result.document.unprintableCharacters.length).toBeGreaterThan(0);
  });

  it('renders several cheques as one file, a page each, naming the pages it cannot print', () => {
    const { currentCheque, activeTemplate, calibration } = core.createAppState(new MapStore()).snapshot();
    const payees = ['Alpha Traders', '中文 Lanka', 'Gamma Stores'];
    const cheques = payees.map((payee, i) => ({ ...currentCheque, payee, amount: 100 + i, amountInWords: '' }));
    const result = core.renderChequesPdf(cheques, activeTemplate, calibration, 'date-first', 'left');
    if (!result.ok) throw new Error(result.error);
    const text = latin1(result.document.bytes);
    expect(text.match(/\/Type\s*\/Page(?!s)/g)).toHaveLength(3);
    expect(text).toContain('Alpha Traders');
    expect(text).toContain('Gamma Stores');
    expect(result.pageNotices[0]).toBeNull();
    expect(result.pageNotices[1]).toContain('中');
    expect(result.pageNotices[2]).toBeNull();
    expect(result.document.unprintableNotice).toBe(result.pageNotices[1]);
    // One page of the file is the single cheque's page.
    const single = core.renderChequePdf(cheques[0]!, activeTemplate, calibration, 'date-first', 'left');
    expect(single.ok && single.document.widthMm).toBe(result.document.widthMm);
    expect(core.renderChequesPdf([], activeTemplate, calibration).ok).toBe(false);
  });

  it('renders both test sheets and reports a position that is not a number', () => {
    const state = core.createAppState(new MapStore());
    const { activeTemplate, calibration } = state.snapshot();
    const ruler = core.renderTestSheetPdf(activeTemplate, calibration, 'date-first', true, 'center');
    expect(ruler.ok && latin1(ruler.document.bytes)).toContain('ALIGNMENT TEST');
    const broken = { ...activeTemplate, fields: { ...activeTemplate.fields, payee: { ...activeTemplate.fields.payee, x: 'abc' } } };
    const failed = core.renderTestSheetPdf(broken as unknown as typeof activeTemplate, calibration, 'horizontal', false);
    expect(failed.ok).toBe(false);
  });

  it('gives the page geometry of each feed style', () => {
    expect(core.pageGeometry('date-first', 180, 90)).toEqual({ widthMm: 90, heightMm: 180 });
    expect(core.pageGeometry('horizontal', 180, 90)).toEqual({ widthMm: 180, heightMm: 90 });
    expect(core.pageGeometry()).toEqual({ widthMm: 180, heightMm: 90 });
  });

  it('follows the template and calibration it is handed, also when they change in place', async () => {
    const state = core.createAppState(new MapStore());
    const { currentCheque, activeTemplate, calibration } = state.snapshot();
    const cheque = { ...currentCheque, payee: 'Alpha Stores', amount: 75 };
    const chequeTemplate = structuredClone(activeTemplate);
    const settings = structuredClone(calibration);
    // Each step changes one of them, in place or as a new object, or changes nothing.
    const steps: Array<[string, () => void]> = [
      ['as stored', () => {}],
      ['payee moved in place', () => (chequeTemplate.fields.payee.x = 40)],
      ['unchanged', () => {}],
      ['offset in place', () => (settings.horizontalOffset = 3)],
      ['payee back', () => (chequeTemplate.fields.payee.x = activeTemplate.fields.payee.x)],
      ['offset back', () => (settings.horizontalOffset = calibration.horizontalOffset)],
    ];
    const seen = new Map<string, string>();
    for (const [name, change] of steps) {
      change();
      const result = core.renderChequePdf(cheque, chequeTemplate, settings, 'horizontal', 'center');
      // A core that has been handed nothing before is the reference.
      const fresh = (await loadCoreForTests()).renderChequePdf(cheque, chequeTemplate, settings, 'horizontal', 'center');
      expect(result.ok && fresh.ok, name).toBe(true);
      if (!result.ok || !fresh.ok) return;
      expect(latin1(result.document.bytes), name).toBe(latin1(fresh.document.bytes));
      seen.set(name, latin1(result.document.bytes));
    }
    expect(seen.get('payee moved in place')).not.toBe(seen.get('as stored'));
    expect(seen.get('offset in place')).not.toBe(seen.get('unchanged'));
    expect(seen.get('offset back')).toBe(seen.get('as stored'));
  });

  it('fails again for a template that failed, rather than printing with the one before', () => {
    const state = core.createAppState(new MapStore());
    const { currentCheque, activeTemplate, calibration } = state.snapshot();
    const cheque = { ...currentCheque, payee: 'Alpha Stores', amount: 75 };
    let deep: unknown = 1;
    for (let i = 0; i < 1000; i++) deep = { a: deep };
    const broken = { ...activeTemplate, memo: deep };
    expect(core.renderChequePdf(cheque, activeTemplate, calibration).ok).toBe(true);
    for (const attempt of ['first', 'second']) {
      expect(() => core.renderChequePdf(cheque, broken, calibration), attempt).toThrow('nests too deeply');
      expect(() => core.chequeLayout(cheque, broken, calibration, 'shifted'), attempt).toThrow('nests too deeply');
    }
    expect(core.renderChequePdf(cheque, activeTemplate, calibration).ok).toBe(true);
  });

  it('reads the cheque members as stored values are read: defaults, unknown types, missing texts', () => {
    const state = core.createAppState(new MapStore());
    const { currentCheque, activeTemplate, calibration } = state.snapshot();
    const base = { ...currentCheque, date: '2025-03-07', payee: 'Alpha Stores', amount: 75, amountInWords: 'Seventy Five' };
    const strokes = / l\nS\n/;
    const cases: Array<[string, Record<string, unknown>, { words: boolean; strokes: boolean; texts: string[]; absent: string[] }]> = [
      ['no type', { chequeType: undefined }, { words: true, strokes: true, texts: ['Alpha Stores'], absent: [] }],
      ['null type', { chequeType: null }, { words: true, strokes: true, texts: [], absent: [] }],
      ['crossed', { chequeType: 'crossed' }, { words: false, strokes: true, texts: [], absent: [] }],
      ['unknown type', { chequeType: 'bearer' }, { words: false, strokes: true, texts: [], absent: [] }],
      ['type not a text', { chequeType: 7 }, { words: false, strokes: true, texts: [], absent: [] }],
      ['not crossed', { chequeType: 'not_crossed' }, { words: false, strokes: false, texts: [], absent: [] }],
      ['no amount', { amount: null }, { words: true, strokes: true, texts: ['Seventy Five'], absent: ['75.00'] }],
      ['payee not a text', { payee: 12 }, { words: true, strokes: true, texts: ['75.00'], absent: ['Alpha', '** 12 **'] }],
      ['no date', { date: undefined }, { words: true, strokes: true, texts: ['Alpha Stores'], absent: ['(7) Tj'] }],
    ];
    for (const [name, change, expected] of cases) {
      const result = core.renderChequePdf({ ...base, ...change } as typeof base, activeTemplate, calibration);
      expect(result.ok, name).toBe(true);
      if (!result.ok) return;
      const text = latin1(result.document.bytes);
      expect(text.includes('A/C PAYEE ONLY'), name).toBe(expected.words);
      expect(strokes.test(text), name).toBe(expected.strokes);
      for (const shown of expected.texts) expect(text, name).toContain(shown);
      for (const hidden of expected.absent) expect(text, name).not.toContain(hidden);
    }
    expect(latin1((core.renderChequePdf(base, activeTemplate, calibration) as { document: { bytes: Uint8Array } }).document.bytes)).toContain('(7) Tj');
  });
});
