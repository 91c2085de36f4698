// Benchmark of the desktop host: start-up to first paint, memory, and the
// time to serve the largest built-in file. Prints figures; fails nothing.
// Run through tests/host/bench.sh (a private X display).

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { inPage, makeHome, openInterface, root, startHost } from './harness.mjs';

const runs = Number(process.argv[2] ?? 5);
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync('/proc/stat', 'utf8'))[1]);

function processStartMs(pid) {
  // Field 22 of /proc/PID/stat, counted after the command name in parentheses.
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (bootSeconds + Number(fields[19]) / ticksPerSecond) * 1000;
}

function groupProcesses(pgid) {
  const out = execFileSync('ps', ['-o', 'pid=,rss=,comm=', '-g', String(pgid)], { encoding: 'utf8' });
  return out
    .trim()
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .map(([pid, rss, comm]) => ({ pid: Number(pid), rssKiB: Number(rss), comm }));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const firstPaint = [];
const memory = [];
const home = makeHome();
try {
  for (let i = 0; i < runs; i += 1) {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const paint = await inPage(
        host.driver,
        `await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
         const entry = performance.getEntriesByType('paint')[0];
         return performance.timeOrigin + (entry ? entry.startTime : performance.now());`,
      );
      const processes = groupProcesses(host.driverProcess.pid).filter((p) => p.comm !== 'WebKitWebDriver');
      const hostProcess = processes.find((p) => p.comm === 'ledrimo');
      firstPaint.push(paint.value - processStartMs(hostProcess.pid));
      memory.push(processes.reduce((sum, p) => sum + p.rssKiB, 0) / 1024);
    } finally {
      await host.quit();
    }
  }
} finally {
  home.remove();
}

console.log(`host start to first paint: median ${median(firstPaint).toFixed(0)} ms over ${runs} runs (${firstPaint.map((v) => v.toFixed(0)).join(', ')})`);
console.log(`resident memory, host + web processes: median ${median(memory).toFixed(0)} MiB (${memory.map((v) => v.toFixed(0)).join(', ')})`);
console.log(execFileSync(join(root, 'build/bin/ledrimo_assets_bench'), { encoding: 'utf8' }).trim());
