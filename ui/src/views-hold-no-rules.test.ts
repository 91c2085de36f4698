// The program's rules, defaults and rule numbers live in the core; the
// interface draws what the core resolved and forwards input. This scan keeps
// it so: a number or a calendar name written into interface code fails here,
// unless the number is presentational (pixels, milliseconds, CSS) and listed
// below with the reason.

import { readdirSync, readFileSync } from 'node:fs';
import { join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const SRC = fileURLToPath(new URL('.', import.meta.url));

/** Numbers any code may write: none, one, and one back (-1). */
const ANYWHERE = new Set([0, 1]);

/** JSX attributes whose numbers are presentational: an icon's size in pixels, a text area's lines. */
const PRESENTATIONAL_ATTRIBUTES = new Set(['size', 'rows']);

/** A name carrying a presentational unit: milliseconds or pixels. */
const PRESENTATIONAL_UNIT = /(Ms|Px|_MS|_PX)$/;

/** Per file (under src/), the presentational numbers it may write, and why. */
const ALLOWED: Readonly<Record<string, { numbers: readonly number[]; why: string }>> = {
  'layout/positions.ts': { numbers: [4, 100], why: 'CSS percentages and cqw are hundredths, rounded to four places' },
  'layout/print-faces.ts': {
    numbers: [100, 400, 700, 434, 615, 1705, 1854, 2048],
    why: "CSS font weights, cqw hundredths, and the shipped font files' own ascent and descent (hhea, units per em)",
  },
  'register/RecordsBrowser.tsx': { numbers: [84], why: "a list row's height in pixels" },
  'register/VirtualRows.tsx': {
    numbers: [2, 6, 600],
    why: "rows drawn beyond each edge of the viewport, and the viewport's height in pixels until it is measured",
  },
  'register/DueCalendar.tsx': { numbers: [3], why: "letters of the core's weekday names in the headers" },
  'window/form/DatePicker.tsx': { numbers: [2], why: "letters of the core's weekday names in the headers" },
  'bridge/store.ts': { numbers: [1000], why: 'rows read from IndexedDB per page' },
  'window/today.ts': {
    numbers: [2],
    why: "digits of the local date the store counts the register on before the core has loaded (the core's todayText takes over)",
  },
};

const MONTHS = 'January|February|March|April|May|June|July|August|September|October|November|December';
const WEEKDAYS = 'Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday';
const CALENDAR_WORD = new RegExp(`\\b(${MONTHS}|${WEEKDAYS})\\b`);
const CALENDAR_SHORT = /^(Jan|Feb|Mar|Apr|Jun|Jul|Aug|Sept?|Oct|Nov|Dec|Mon|Tue|Wed|Thu|Fri|Sat|Sun|Mo|Tu|We|Th|Fr|Sa|Su)$/;

interface Finding {
  file: string;
  line: number;
  text: string;
}

function nameOf(node: ts.Node | undefined): string {
  if (!node) return '';
  if (ts.isIdentifier(node) || ts.isPrivateIdentifier(node) || ts.isStringLiteral(node)) return node.text;
  if (ts.isPropertyAccessExpression(node)) return node.name.text;
  return '';
}

/** Whether a number literal says something about the screen, not about the cheque. */
function presentational(literal: ts.Node): boolean {
  let node = literal;
  if (ts.isPrefixUnaryExpression(node.parent)) node = node.parent;
  const parent = node.parent;
  if (ts.isJsxExpression(parent) && ts.isJsxAttribute(parent.parent)) {
    return PRESENTATIONAL_ATTRIBUTES.has(nameOf(parent.parent.name));
  }
  if ((ts.isVariableDeclaration(parent) || ts.isPropertyAssignment(parent)) && parent.initializer === node) {
    const name = nameOf(parent.name);
    return PRESENTATIONAL_UNIT.test(name) || name === 'timeout';
  }
  // A timer's delay is in milliseconds.
  return ts.isCallExpression(parent) && nameOf(parent.expression) === 'setTimeout' && parent.arguments[1] === node;
}

/** The rule numbers and calendar names written in one source file. */
function findRules(file: string, source: string): Finding[] {
  const kind = file.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const tree = ts.createSourceFile(file, source, ts.ScriptTarget.Latest, true, kind);
  const allowed = new Set(ALLOWED[file]?.numbers ?? []);
  const found: Finding[] = [];
  const report = (node: ts.Node) =>
    found.push({ file, line: tree.getLineAndCharacterOfPosition(node.getStart()).line + 1, text: node.getText() });
  const visit = (node: ts.Node) => {
    if (ts.isNumericLiteral(node)) {
      const value = Number(node.text.replaceAll('_', ''));
      if (!ANYWHERE.has(value) && !allowed.has(value) && !presentational(node)) report(node);
    } else if (ts.isStringLiteralLike(node) || ts.isJsxText(node) || ts.isTemplateLiteralToken(node)) {
      if (CALENDAR_WORD.test(node.text) || CALENDAR_SHORT.test(node.text.trim())) report(node);
    }
    ts.forEachChild(node, visit);
  };
  visit(tree);
  return found;
}

/** The interface's own sources: no tests, test helpers or generated code. */
function interfaceSources(): string[] {
  return readdirSync(SRC, { recursive: true, encoding: 'utf8' })
    .map((path) => path.split(sep).join('/'))
    .filter((path) => /\.tsx?$/.test(path) && !/\.test\.tsx?$/.test(path) && !path.endsWith('/testing.ts'))
    .filter((path) => !path.startsWith('core/generated/'))
    .sort();
}

describe('the interface writes no rule of the core', () => {
  it('finds no rule number or calendar name in the interface code', () => {
    const sources = interfaceSources();
    expect(sources).toContain('printing/PrintDialog.tsx');
    const found = sources.flatMap((file) => findRules(file, readFileSync(join(SRC, file), 'utf8')));
    expect(found).toEqual([]);
  });

  it('keeps its allow-list to files that exist', () => {
    const sources = new Set(interfaceSources());
    for (const file of Object.keys(ALLOWED)) expect(sources).toContain(file);
  });

  it.each([
    ['a fallback size', 'printing/PrintDialog.tsx', 'const w = template.width || 180;', ['180']],
    ['a millimetre position', 'layout/DateBoxes.tsx', 'const BOX_HEIGHT_MM = 7.5;', ['7.5']],
    ['a day count', 'window/form/DatePicker.tsx', 'const first = (day % 7) + 12;', ['7', '12']],
    ['a month name', 'window/month.ts', "export const NAMES = ['January', 'February'];", ["'January'", "'February'"]],
    ['a month in markup', 'register/DueCalendar.tsx', 'const t = <span>March {year}</span>;', ['March ']],
    ['a weekday header', 'register/DueCalendar.tsx', "const W = ['Mon', 'Tue'];", ["'Mon'", "'Tue'"]],
    ['a number allowed in another file', 'window/App.tsx', 'const rows = 84;', ['84']],
    ['an icon, a timer and a toast', 'window/App.tsx', 'const TOAST_MS = 3200; setTimeout(f, 200); <X size={16} />;', []],
    ['nothing, one and one back', 'window/App.tsx', 'const a = [0, 1, -1];', []],
    ["the file's own presentational number", 'register/RecordsBrowser.tsx', 'const ROW_HEIGHT = 84;', []],
  ])('%s', (_what, file, source, expected) => {
    expect(findRules(file, source).map((finding) => finding.text)).toEqual(expected);
  });
});
