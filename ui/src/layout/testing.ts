// Renders a view to markup in Node and reads it back as a small element tree,
// so tests can look elements up by their data-testid without a browser.

import type { VNode } from 'preact';
import { renderToString } from 'preact-render-to-string';

export interface MarkupElement {
  tag: string;
  attributes: Record<string, string>;
  children: MarkupNode[];
}
export type MarkupNode = MarkupElement | string;

const VOID_TAGS = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr']);
const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", '#39': "'", '#x27': "'" };
const TOKEN = /<\/([A-Za-z][\w:-]*)\s*>|<([A-Za-z][\w:-]*)((?:\s+[^\s"'>/=]+(?:="[^"]*")?)*)\s*(\/?)>|([^<]+)/gy;
const ATTRIBUTE = /([^\s"'>/=]+)(?:="([^"]*)")?/g;

function decode(text: string): string {
  return text.replace(/&(amp|lt|gt|quot|apos|#39|#x27);/g, (_, name: string) => ENTITIES[name] ?? '');
}

/** Parses the well-formed markup preact-render-to-string writes; throws on anything else. */
export function parseMarkup(html: string): MarkupElement {
  const root: MarkupElement = { tag: '#root', attributes: {}, children: [] };
  const open: MarkupElement[] = [root];
  TOKEN.lastIndex = 0;
  while (TOKEN.lastIndex < html.length) {
    const at = TOKEN.lastIndex;
    const match = TOKEN.exec(html);
    if (!match) throw new Error(`unreadable markup at ${at}: ${html.slice(at, at + 40)}`);
    const [, closing, tag, attributeText, selfClosing, text] = match;
    const parent = open[open.length - 1]!;
    if (text !== undefined) {
      parent.children.push(decode(text));
    } else if (closing !== undefined) {
      if (parent.tag !== closing) throw new Error(`</${closing}> closes <${parent.tag}>`);
      open.pop();
    } else if (tag !== undefined) {
      const attributes: Record<string, string> = {};
      for (const [, name, value] of (attributeText ?? '').matchAll(ATTRIBUTE)) {
        attributes[name!] = decode(value ?? '');
      }
      const element: MarkupElement = { tag, attributes, children: [] };
      parent.children.push(element);
      if (!selfClosing && !VOID_TAGS.has(tag)) open.push(element);
    }
  }
  if (open.length !== 1) throw new Error(`<${open[open.length - 1]!.tag}> is never closed`);
  return root;
}

export function renderMarkup(view: VNode): MarkupElement {
  return parseMarkup(renderToString(view));
}

/** Every element below `root` (in document order) whose data-testid is `testId`. */
export function allByTestId(root: MarkupElement, testId: string): MarkupElement[] {
  const found: MarkupElement[] = [];
  const visit = (element: MarkupElement) => {
    for (const child of element.children) {
      if (typeof child === 'string') continue;
      if (child.attributes['data-testid'] === testId) found.push(child);
      visit(child);
    }
  };
  visit(root);
  return found;
}

/** The one element with that data-testid; throws when there is none or more than one. */
export function byTestId(root: MarkupElement, testId: string): MarkupElement {
  const found = allByTestId(root, testId);
  if (found.length !== 1) throw new Error(`expected one "${testId}", found ${found.length}`);
  return found[0]!;
}

export function textOf(node: MarkupNode): string {
  return typeof node === 'string' ? node : node.children.map(textOf).join('');
}

export function childElements(element: MarkupElement): MarkupElement[] {
  return element.children.filter((child): child is MarkupElement => typeof child !== 'string');
}

/** The inline style as property → value. */
export function styleOf(element: MarkupElement): Record<string, string> {
  const style: Record<string, string> = {};
  for (const declaration of (element.attributes.style ?? '').split(';')) {
    const colon = declaration.indexOf(':');
    if (colon > 0) style[declaration.slice(0, colon).trim()] = declaration.slice(colon + 1).trim();
  }
  return style;
}

/** A percentage or cqw length as its number ("12.5%" → 12.5). */
export function lengthValue(value: string | undefined): number {
  const match = /^(-?[\d.]+)(%|cqw)$/.exec(value ?? '');
  if (!match) throw new Error(`not a percentage or cqw length: ${String(value)}`);
  return Number(match[1]);
}
