import { launchBrowser, serveFolder } from './harness.mjs';
const dists = { old: '/tmp/dist-old', o3: '/tmp/dist-o3', o3b: '/tmp/dist-o3b' };
const browser = await launchBrowser();
const servers = {};
for (const [k, d] of Object.entries(dists)) servers[k] = await serveFolder(d);
const keys = Object.keys(dists);
const res = Object.fromEntries(keys.map((k) => [k, []]));
function probe() {
  const w = (window.__wasmProbe = {});
  const orig = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = function (...args) {
    w.instStart = performance.now();
    return orig.apply(this, args).then((r) => { w.instEnd = performance.now(); return r; });
  };
  new MutationObserver((c, o) => { if (document.getElementById('root')?.hasChildNodes()) { w.rootFilled = performance.now(); o.disconnect(); } }).observe(document, { childList: true, subtree: true });
}
const n = Number(process.argv[2] ?? 30);
for (let i = 0; i < n; i++) {
  for (const k of keys.map((_, j) => keys[(i + j) % keys.length])) {
    const context = await browser.newContext({ serviceWorkers: 'block', viewport: { width: 1280, height: 860 } });
    await context.addInitScript(probe);
    const page = await context.newPage();
    await page.goto(servers[k].origin + '/');
    await page.waitForFunction(() => performance.getEntriesByName('ledrimo:first-draw').length > 0, null, { timeout: 60000 });
    res[k].push(await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return { dcl: nav.domContentLoadedEventEnd, ...window.__wasmProbe, draw: performance.getEntriesByName('ledrimo:first-draw')[0].startTime };
    }));
    await context.close();
  }
}
const med = (a) => { const s = a.filter((x) => x !== undefined).sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
for (const k of keys) console.log(k.padEnd(7), ['dcl', 'instStart', 'instEnd', 'rootFilled', 'draw'].map((f) => `${f}=${med(res[k].map((r) => r[f]))?.toFixed(1)}`).join(' '));
await browser.close();
process.exit(0);
