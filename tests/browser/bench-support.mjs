// Shared by the browser benchmarks: a stable copy of the built interface, a
// realistic register made from a fixed seed, and the printing of figures.

import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { distDir } from './harness.mjs';

// A copy of ui/dist taken at start: a rebuild during the run would otherwise
// swap the hashed asset names under a loading page.
export function snapshotInterface() {
  const folder = mkdtempSync(join(tmpdir(), 'ledrimo-bench-'));
  cpSync(distDir, folder, { recursive: true });
  const index = readFileSync(join(folder, 'index.html'), 'utf8');
  for (const [, asset] of index.matchAll(/(?:src|href)="\.\/(assets\/[^"]+)"/g)) {
    if (!existsSync(join(folder, asset))) {
      rmSync(folder, { recursive: true, force: true });
      throw new Error(`ui/dist changed while it was copied (${asset} is missing); run again`);
    }
  }
  return folder;
}

// ---------------------------------------------------------------- the register

// A fixed seed and a fixed time span, so every run stores the same text.
function randomSource(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const payees = [
  'Ceylon Electricity Board', 'Sri Lanka Telecom', 'National Water Supply', 'Dialog Axiata PLC',
  'Cargills (Ceylon) PLC', 'John Keells Holdings PLC', 'Hayleys PLC', 'Singer (Sri Lanka) PLC',
  'Abans PLC', 'Lanka IOC PLC', 'Ceylon Petroleum Corporation', 'Inland Revenue Department',
  'Colombo Municipal Council', 'Kandy Municipal Council', 'Nawaloka Hospitals PLC', 'Asiri Hospital Holdings',
  'Royal College Welfare Society', 'Lanka Hospitals Corporation', 'Sri Lanka Insurance Corporation',
  'Ceylinco Life Insurance', 'Union Assurance PLC', 'Access Engineering PLC', 'Tokyo Cement Company',
  'Maharaja Foods (Pvt) Ltd', 'Lakmini Traders', 'Sunil Hardware Stores', 'M. R. Perera', 'K. A. D. Silva',
  'S. T. Fernando', 'R. M. Jayasinghe', 'N. Wickramasinghe', 'A. B. Bandara', 'W. Gunawardena',
  'P. L. Dissanayake', 'H. M. Herath', 'Thilini Rathnayake', 'Kasun Senanayake', 'Nadeesha Karunaratne',
  'Ruwan Weerasinghe', 'Fathima Rizwan',
];
const banks = [
  { id: 'sri-lanka-cts-standard', name: 'Standard Sri Lanka CTS (180mm \u00d7 90mm)' },
  { id: 'custom-1735711200000', name: 'Commercial Bank current account' },
  { id: 'custom-1738389600000', name: 'Sampath Bank' },
  { id: 'custom-1746079200000', name: 'BOC business account' },
];

const ones = ['', 'One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten', 'Eleven',
  'Twelve', 'Thirteen', 'Fourteen', 'Fifteen', 'Sixteen', 'Seventeen', 'Eighteen', 'Nineteen'];
const tens = ['', '', 'Twenty', 'Thirty', 'Forty', 'Fifty', 'Sixty', 'Seventy', 'Eighty', 'Ninety'];

function below1000(n) {
  const words = [];
  if (n >= 100) words.push(`${ones[Math.floor(n / 100)]} Hundred`);
  const rest = n % 100;
  if (rest >= 20) words.push(tens[Math.floor(rest / 10)] + (rest % 10 ? `-${ones[rest % 10]}` : ''));
  else if (rest > 0) words.push(ones[rest]);
  return words.join(' ');
}

// Only for stored text of a realistic length and shape; the program makes
// its own words from the amount when a record is loaded.
function words(amount) {
  let rupees = Math.floor(amount);
  const cents = Math.round((amount - rupees) * 100);
  const parts = [];
  for (const [size, name] of [[1e6, 'Million'], [1e3, 'Thousand']]) {
    if (rupees >= size) {
      parts.push(`${below1000(Math.floor(rupees / size))} ${name}`);
      rupees %= size;
    }
  }
  if (rupees > 0) parts.push(below1000(rupees));
  const text = parts.length ? parts.join(' ') : 'Zero';
  return cents ? `${text} Rupees and ${below1000(cents)} Cents Only` : `${text} Rupees Only`;
}

const dayMs = 86_400_000;
const isoDate = (ms) => new Date(ms).toISOString().slice(0, 10);

function pick(random, weighted) {
  let roll = random() * weighted.reduce((sum, [, weight]) => sum + weight, 0);
  for (const [value, weight] of weighted) {
    roll -= weight;
    if (roll < 0) return value;
  }
  return weighted[weighted.length - 1][0];
}

/** `count` records, newest first as the program stores them, created over two years. */
export function makeRecords(count, seed = 20251) {
  const random = randomSource(seed);
  const first = Date.UTC(2025, 0, 1, 3, 0, 0);
  const last = Date.UTC(2026, 11, 31, 12, 0, 0);
  const step = (last - first) / count;
  const records = [];
  let created = last;
  let chequeNumber = 300000 + count * 2;
  for (let index = 0; index < count; index += 1) {
    // Strictly decreasing instants keep the "rec-" ids distinct.
    created -= 1 + Math.floor(random() * step * 2);
    created = Math.max(created, first + (count - index));
    const age = (last - created) / (last - first);
    const status =
      age < 0.08
        ? pick(random, [['saved', 60], ['printed', 30], ['cleared', 7], ['cancelled', 3]])
        : pick(random, [['cleared', 70], ['printed', 12], ['cancelled', 10], ['saved', 8]]);
    const bank = banks[Math.floor(random() ** 2 * banks.length)];
    // Mostly post-dated by up to two months, some written on the day.
    const date = random() < 0.3 ? isoDate(created) : isoDate(created + Math.floor(random() * 60) * dayMs);
    const amount =
      random() < 0.6
        ? Math.round(500 * Math.exp(random() * Math.log(5000)))
        : Math.round(500 * Math.exp(random() * Math.log(5000)) * 100) / 100;
    chequeNumber -= 1 + Math.floor(random() * 3);
    const record = { id: `rec-${created}` };
    if (random() < 0.9) record.chequeNumber = String(chequeNumber).padStart(6, '0');
    Object.assign(record, {
      bankId: bank.id,
      bankName: bank.name,
      chequeType: pick(random, [['account_payee', 60], ['crossed', 25], ['not_crossed', 15]]),
      date,
      payee: payees[Math.floor(random() * payees.length)],
      amount,
      amountInWords: words(amount),
      status,
      createdAt: new Date(created).toISOString(),
    });
    if (status === 'printed' || ((status === 'cleared' || status === 'cancelled') && random() < 0.8)) {
      record.printedAt = new Date(created + Math.floor(random() * 3 * dayMs)).toISOString();
    }
    records.push(record);
  }
  return records;
}

// ---------------------------------------------------------------- keystrokes

// Capturing listeners run before the form's own: the clock starts at keydown,
// the preview counts as updated when its payee text holds the trimmed field
// value (the preview trims and adds asterisks), and the sample ends after the
// next frame (and, as an upper bound, at the start of the frame after it).
// Spaces at the end change no preview text; for them the sample is keydown
// to the frame after the form's redraw.
export function installKeyProbe() {
  const field = document.getElementById('payee');
  const preview = () => document.querySelector('[data-testid="preview-payee"]');
  const probe = (window.__keyProbe = { samples: [], pending: null, waiters: [] });
  const finish = (sample) => {
    probe.samples.push(sample);
    for (const waiter of probe.waiters.splice(0)) waiter();
  };
  const check = () => {
    const pending = probe.pending;
    if (!pending || pending.expected === undefined || pending.updated !== undefined) return;
    if (!(preview()?.textContent ?? '').includes(pending.expected)) return;
    pending.updated = performance.now();
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        pending.painted = performance.now();
        // The frame after starts only once the compositor has taken this
        // one: an upper bound of the keystroke's time to the screen.
        requestAnimationFrame((frameStart) => {
          pending.followingFrame = frameStart;
          probe.pending = null;
          finish(pending);
        });
      };
      channel.port2.postMessage(0);
    });
  };
  window.addEventListener(
    'keydown',
    (event) => {
      if (event.target !== field) return;
      performance.mark('bench:keydown');
      probe.pending = { key: event.key, keydown: performance.now() };
    },
    true,
  );
  window.addEventListener(
    'input',
    (event) => {
      if (event.target !== field || !probe.pending) return;
      probe.pending.input = performance.now();
      probe.pending.expected = field.value.trim();
      check();
    },
    true,
  );
  new MutationObserver(check).observe(document.getElementById('root'), {
    childList: true,
    subtree: true,
    characterData: true,
  });
}

// ---------------------------------------------------------------- figures

function sorted(values) {
  return [...values].sort((a, b) => a - b);
}
export function median(values) {
  const s = sorted(values);
  const middle = Math.floor(s.length / 2);
  return s.length % 2 ? s[middle] : (s[middle - 1] + s[middle]) / 2;
}
export function percentile(values, fraction) {
  const s = sorted(values);
  return s[Math.min(s.length - 1, Math.ceil(fraction * s.length) - 1)];
}
const ms = (value) => `${value.toFixed(1).padStart(8)} ms`;

export function printSpread(label, values) {
  const s = sorted(values);
  console.log(`  ${label.padEnd(40)} median ${ms(median(s))}   min ${ms(s[0])}   max ${ms(s[s.length - 1])}`);
}
export function printTail(label, values) {
  const s = sorted(values);
  console.log(
    `  ${label.padEnd(40)} median ${ms(median(s))}   p95 ${ms(percentile(s, 0.95))}   max ${ms(s[s.length - 1])}`,
  );
}
