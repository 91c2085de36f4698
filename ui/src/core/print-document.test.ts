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
});
