// The print's embedded fonts reach the core only when a text needs one: the
// files are large, and most cheques are Latin, so the window starts without
// them and fetches each the first time a payee or a template name asks for it.

import type { LedrimoCore, PrintedText, PrintFontFile } from './core';
import liberationSansRegular from '@print-fonts/LiberationSans-Regular.ttf?url';
import liberationSansBold from '@print-fonts/LiberationSans-Bold.ttf?url';
import notoSinhalaRegular from '@noto-fonts/NotoSansSinhala-Regular.ttf?url';
import notoSinhalaBold from '@noto-fonts/NotoSansSinhala-Bold.ttf?url';
import notoTamilRegular from '@noto-fonts/NotoSansTamil-Regular.ttf?url';
import notoTamilBold from '@noto-fonts/NotoSansTamil-Bold.ttf?url';

/** Where the built interface keeps each file (the same files the screen's @font-face rules use). */
export const PRINT_FONT_URLS: Readonly<Record<PrintFontFile, string>> = {
  'LiberationSans-Regular.ttf': liberationSansRegular,
  'LiberationSans-Bold.ttf': liberationSansBold,
  'NotoSansSinhala-Regular.ttf': notoSinhalaRegular,
  'NotoSansSinhala-Bold.ttf': notoSinhalaBold,
  'NotoSansTamil-Regular.ttf': notoTamilRegular,
  'NotoSansTamil-Bold.ttf': notoTamilBold,
};

/** Reads a font file's bytes; rejects with why it could not. */
export type FontFetcher = (fileName: PrintFontFile) => Promise<Uint8Array>;

/** Fetches a file shipped with the interface. */
export const fetchBundledFont: FontFetcher = async (fileName) => {
  const url = PRINT_FONT_URLS[fileName];
  if (!url) throw new Error('the interface does not ship it');
  const response = await fetch(url);
  if (!response.ok) throw new Error(`the file answered ${response.status} ${response.statusText}`.trim());
  return new Uint8Array(await response.arrayBuffer());
};

// Loads under way, per core: two previews and a print asking at once share
// one fetch. A finished load leaves the map either way, so the core's own
// answer says what is loaded and a failure is tried again on the next call.
const loading = new WeakMap<LedrimoCore, Map<PrintFontFile, Promise<void>>>();

function reason(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

function loadFont(core: LedrimoCore, fileName: PrintFontFile, fetchFont: FontFetcher): Promise<void> {
  let underway = loading.get(core);
  if (!underway) loading.set(core, (underway = new Map()));
  const known = underway.get(fileName);
  if (known) return known;
  const load = (async () => {
    let bytes: Uint8Array;
    try {
      bytes = await fetchFont(fileName);
    } catch (error) {
      throw new Error(`Could not load the print font ${fileName}: ${reason(error)}`);
    }
    const refusal = core.addPrintFont(fileName, bytes);
    if (refusal) throw new Error(`The print font ${fileName} was refused: ${refusal}`);
  })().finally(() => underway.delete(fileName));
  underway.set(fileName, load);
  return load;
}

/**
 * Makes sure the core holds every font the texts print with. Resolves once
 * they are loaded; rejects with a message naming the font that failed.
 */
export async function ensurePrintFonts(
  core: LedrimoCore,
  texts: readonly PrintedText[],
  fetchFont: FontFetcher = fetchBundledFont,
): Promise<void> {
  const needed = core.printFontsNeeded(texts);
  if (needed.length === 0) return;
  const results = await Promise.allSettled(needed.map((fileName) => loadFont(core, fileName, fetchFont)));
  const failure = results.find((result): result is PromiseRejectedResult => result.status === 'rejected');
  if (failure) throw failure.reason;
  const stillMissing = core.printFontsNeeded(texts);
  if (stillMissing.length > 0) throw new Error(`The print fonts ${stillMissing.join(', ')} are still missing after loading.`);
}
