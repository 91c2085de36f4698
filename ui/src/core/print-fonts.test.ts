import { readFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { PrintFontFile } from './core';
import { ensurePrintFonts, type FontFetcher } from './print-fonts';
import { loadCoreForTests, MapStore } from './testing';

const SINHALA = 'ශ්‍රී ලංකා ටෙලිකොම්';
const TAMIL = 'இலங்கை வங்கி';

/** The files the build ships, read from the Debian packages they come from. */
const fromPackages = (fileName: PrintFontFile) =>
  readFile(`/usr/share/fonts/truetype/${fileName.startsWith('Noto') ? 'noto' : 'liberation'}/${fileName}`).then(
    (bytes) => new Uint8Array(bytes),
  );

/** A fetcher that records what it was asked for and answers with `answer`. */
function recording(answer: FontFetcher = fromPackages) {
  const asked: PrintFontFile[] = [];
  const fetchFont: FontFetcher = (fileName) => {
    asked.push(fileName);
    return answer(fileName);
  };
  return { asked, fetchFont };
}

/** A fresh core (each holds its own fonts) with a cheque carrying `payee`. */
async function coreWithPayee(payee: string) {
  const core = await loadCoreForTests();
  const snapshot = core.createAppState(new MapStore()).snapshot();
  const cheque = { ...core.newCheque(snapshot.activeTemplate.id), payee, amount: 100, amountInWords: 'One Hundred Rupees Only' };
  const render = () => core.renderChequePdf(cheque, snapshot.activeTemplate, snapshot.calibration, 'horizontal', 'center');
  return { core, render };
}

describe('ensurePrintFonts', () => {
  it.each([
    ['Sinhala', SINHALA, 'NotoSansSinhala-Regular.ttf'],
    ['Tamil', TAMIL, 'NotoSansTamil-Regular.ttf'],
    ['Latin beyond Helvetica', 'Amāna Bank', 'LiberationSans-Regular.ttf'],
  ] as const)('loads the %s font once, even when asked twice at once, and the cheque then renders', async (_, payee, file) => {
    const { core, render } = await coreWithPayee(payee);
    expect(render().ok, 'without its font the cheque cannot be rendered').toBe(false);
    const needed = core.printFontsNeeded([payee]);
    expect(needed).toContain(file);
    const { asked, fetchFont } = recording();
    await Promise.all([ensurePrintFonts(core, [payee], fetchFont), ensurePrintFonts(core, [payee, ''], fetchFont)]);
    expect([...asked].sort(), 'each file fetched once').toEqual([...needed].sort());
    expect(core.printFontsNeeded([payee])).toEqual([]);
    const rendered = render();
    expect(rendered.ok && rendered.document.unprintableNotice).toBe(null);
    await ensurePrintFonts(core, [payee], fetchFont);
    expect(asked, 'a loaded font is not fetched again').toHaveLength(needed.length);
  });

  it('fetches nothing for texts the standard fonts draw', async () => {
    const { core } = await coreWithPayee('');
    const { asked, fetchFont } = recording();
    await ensurePrintFonts(core, ['Lanka Hospitals PLC', 'Café 1,234.50', ''], fetchFont);
    expect(asked).toEqual([]);
  });

  it('names the font when its fetch fails, and fetches it again on the next call', async () => {
    const { core, render } = await coreWithPayee(SINHALA);
    let failing = true;
    const { asked, fetchFont } = recording(async (fileName) => {
      if (failing) throw new Error('the network is down');
      return fromPackages(fileName);
    });
    await expect(ensurePrintFonts(core, [SINHALA], fetchFont)).rejects.toThrow(
      'Could not load the print font NotoSansSinhala-Regular.ttf: the network is down',
    );
    expect(core.printFontsNeeded([SINHALA])).toEqual(['NotoSansSinhala-Regular.ttf']);
    failing = false;
    await ensurePrintFonts(core, [SINHALA], fetchFont);
    expect(asked).toEqual(['NotoSansSinhala-Regular.ttf', 'NotoSansSinhala-Regular.ttf']);
    expect(render().ok).toBe(true);
  });

  it("names the font and gives the core's reason when the core refuses the bytes", async () => {
    const { core } = await coreWithPayee(TAMIL);
    // The Sinhala file handed over under the Tamil file's name.
    const { fetchFont } = recording(() => fromPackages('NotoSansSinhala-Regular.ttf'));
    const failure = ensurePrintFonts(core, [TAMIL], fetchFont);
    await expect(failure).rejects.toThrow(/^The print font NotoSansTamil-Regular\.ttf was refused: \S/);
    expect(core.printFontsNeeded([TAMIL])).toEqual(['NotoSansTamil-Regular.ttf']);
    // The right bytes are taken afterwards.
    await ensurePrintFonts(core, [TAMIL], recording().fetchFont);
    expect(core.printFontsNeeded([TAMIL])).toEqual([]);
  });
});
