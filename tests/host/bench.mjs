// Benchmark of the desktop host against a bare WebKitGTK window showing a
// trivial page (build/bin/ledrimo_bare_window): start to first paint and
// resident memory, the two started alternately so drift of the machine hits
// both alike, then the time to serve the largest built-in file. Both run
// without hardware acceleration and are started by WebKitWebDriver, which
// then loads the page; the session's start is in both figures alike.
// Prints figures; fails nothing. Run through tests/host/bench.sh (a private
// X display).
//
//   [LEDRIMO_BENCH_ALSO=earlier-ledrimo[:another]] bench.sh [PAIRS]

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { median } from '../browser/bench-support.mjs';
import { entryUrl, hostBinary, inPage, makeHome, root, startHost } from './harness.mjs';

const pairs = Number(process.argv[2] ?? 9);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);
const pageSize = Number(execFileSync('getconf', ['PAGESIZE'], { encoding: 'utf8' }));

function processStartMs(pid) {
  // Field 22 of /proc/PID/stat, counted after the command name in parentheses.
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (bootSeconds + Number(fields[19]) / ticksPerSecond) * 1000;
}

function groupProcesses(pgid) {
  const out = execFileSync('ps', ['-o', 'pid=,comm=', '-g', String(pgid)], { encoding: 'utf8' });
  return out
    .trim()
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .map(([pid, comm]) => ({ pid: Number(pid), comm }));
}

/** Resident memory in MiB, read from /proc (ps rounds and lags on some kernels). */
function residentMiB(pid) {
  const pages = Number(readFileSync(`/proc/${pid}/statm`, 'utf8').split(' ')[1]);
  return (pages * pageSize) / 1048576;
}

const programs = [
  {
    label: 'bare WebKitGTK window',
    program: { binary: join(root, 'build/bin/ledrimo_bare_window'), browserName: 'ledrimo-bare-window' },
    processName: 'ledrimo_bare_wi', // ps cuts names to 15 characters
    url: 'data:text/html;charset=utf-8,' + encodeURIComponent('<!doctype html><title>Bare window</title><p>A trivial page.</p>'),
    drawn: 'document.body && document.body.textContent.includes("A trivial page.")',
    // A trivial page is drawn with its first contentful paint.
    drawnAt: "performance.getEntriesByName('first-contentful-paint')[0]?.startTime",
  },
  {
    label: 'Ledrimo',
    program: { binary: hostBinary, browserName: 'ledrimo' },
    processName: 'ledrimo',
    url: entryUrl,
    drawn: "performance.getEntriesByName('ledrimo:first-draw').length > 0",
    // Set from the effect that runs after the frame of the first render.
    drawnAt: "performance.getEntriesByName('ledrimo:first-draw')[0].startTime",
  },
];
// Other builds of the program (copies of an earlier build/bin/ledrimo, which
// carries its interface within; separated by colons) join the alternation, to compare builds
// under the same load.
for (const binary of (process.env.LEDRIMO_BENCH_ALSO ?? '').split(':').filter(Boolean)) {
  programs.push({
    ...programs[1],
    label: `Ledrimo, ${binary}`,
    program: { binary, browserName: 'ledrimo' },
    processName: basename(binary).slice(0, 15),
  });
}

// The page gives its figures once it has drawn itself.
const pageFigures = (drawnAt) => `
  const paint = (name) => performance.getEntriesByName(name)[0]?.startTime;
  return {
    timeOrigin: performance.timeOrigin,
    firstContentfulPaint: paint('first-contentful-paint') ?? paint('first-paint'),
    domContentLoaded: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd,
    drawnFrame: ${drawnAt},
  };`;

async function measure({ program, processName, url, drawn, drawnAt }) {
  const home = makeHome();
  const host = await startHost(home.env, program);
  try {
    await host.driver.get(url);
    await host.driver.wait(async () => host.driver.executeScript(`return ${drawn};`), 30000, `${url} never drew`);
    const figures = await inPage(host.driver, pageFigures(drawnAt));
    if (!figures.ok) throw new Error(figures.error);
    const page = figures.value;
    // The memory of a window that has settled after drawing.
    await new Promise((r) => setTimeout(r, 1000));
    const processes = groupProcesses(host.driverProcess.pid).filter((p) => p.comm !== 'WebKitWebDriver');
    const windowProcess = processes.find((p) => p.comm === processName);
    const memory = Object.fromEntries(processes.map((p) => [p.comm, 0]));
    for (const p of processes) memory[p.comm] += residentMiB(p.pid);
    const started = processStartMs(windowProcess.pid);
    return {
      startToPaint: page.timeOrigin + page.firstContentfulPaint - started,
      startToDrawn: page.timeOrigin + page.drawnFrame - started,
      navigationToPaint: page.firstContentfulPaint,
      navigationToDrawn: page.drawnFrame,
      domContentLoaded: page.domContentLoaded,
      memory,
      totalMiB: Object.values(memory).reduce((a, b) => a + b, 0),
    };
  } finally {
    await host.quit();
    home.remove();
  }
}

// One discarded start of each warms the system's caches.
for (const p of programs) await measure(p);
const results = new Map(programs.map((p) => [p, []]));
for (let i = 0; i < pairs; i += 1) {
  for (const p of programs) results.get(p).push(await measure(p));
}

const list = (values) => values.map((v) => v.toFixed(0)).join(', ');
const figure = (p, name) => results.get(p).map((r) => r[name]);
console.log(`${pairs} alternating pairs, hardware acceleration off in both, medians (each run in brackets):`);
for (const p of programs) {
  console.log(` ${p.label}`);
  console.log(`  process start to first contentful paint  ${median(figure(p, 'startToPaint')).toFixed(0)} ms (${list(figure(p, 'startToPaint'))})`);
  console.log(`  process start to drawn window            ${median(figure(p, 'startToDrawn')).toFixed(0)} ms (${list(figure(p, 'startToDrawn'))})`);
  console.log(`  navigation to DOMContentLoaded           ${median(figure(p, 'domContentLoaded')).toFixed(0)} ms`);
  console.log(`  navigation to first contentful paint     ${median(figure(p, 'navigationToPaint')).toFixed(0)} ms (${list(figure(p, 'navigationToPaint'))})`);
  console.log(`  navigation to drawn window               ${median(figure(p, 'navigationToDrawn')).toFixed(0)} ms (${list(figure(p, 'navigationToDrawn'))})`);
  const names = Object.keys(results.get(p)[0].memory);
  const parts = names.map((name) => `${name} ${median(results.get(p).map((r) => r.memory[name] ?? 0)).toFixed(0)}`);
  console.log(`  resident memory, all window processes    ${median(figure(p, 'totalMiB')).toFixed(0)} MiB (${parts.join(', ')})`);
}
const [bare, ...ours] = programs;
for (const p of ours) {
  const ratios = (name) => results.get(p).map((r, i) => r[name] / results.get(bare)[i][name]);
  const differences = results.get(p).map((r, i) => r.totalMiB - results.get(bare)[i].totalMiB);
  const difference = median(differences);
  console.log(` ${p.label} against the bare window, median of the pairs:`);
  console.log(`  start to first contentful paint: ${median(ratios('startToPaint')).toFixed(2)} ×`);
  console.log(`  start to drawn window:           ${median(ratios('startToDrawn')).toFixed(2)} ×`);
  console.log(`  resident memory:                 ${difference >= 0 ? '+' : ''}${difference.toFixed(0)} MiB`);
}
console.log(execFileSync(join(root, 'build/bin/ledrimo_assets_bench'), { encoding: 'utf8' }).trim());
