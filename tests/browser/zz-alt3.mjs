import { launchBrowser, openApp, serveFolder } from './harness.mjs';
const dists = { old: '/tmp/dist-old', now: '/tmp/dist-o3b' };
const browser = await launchBrowser();
const servers = {};
for (const [k, d] of Object.entries(dists)) servers[k] = await serveFolder(d);
const res = Object.fromEntries(Object.keys(dists).map((k) => [k, []]));
const n = Number(process.argv[2] ?? 20);
const keys = Object.keys(dists);
for (let i = 0; i < n; i++) {
  const order = keys.map((_, j) => keys[(i + j) % keys.length]);
  for (const k of order) {
    const app = await openApp(browser, { server: servers[k] });
    await app.page.waitForFunction(() => performance.getEntriesByName('ledrimo:first-draw').length > 0, null, { timeout: 60000 });
    res[k].push(await app.page.evaluate(() => performance.getEntriesByName('ledrimo:first-draw')[0].startTime));
    await app.close();
  }
}
const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
for (const k of keys) console.log(k, 'median', med(res[k]).toFixed(1), 'n', res[k].length);
await browser.close();
process.exit(0);
