import { launchBrowser, openApp, serveFolder } from './harness.mjs';
const dists = { old: '/tmp/dist-old', o3: '/tmp/dist-o3' };
const browser = await launchBrowser();
const servers = {};
for (const [k, d] of Object.entries(dists)) servers[k] = await serveFolder(d);
const res = { old: [], o3: [] };
const n = Number(process.argv[2] ?? 30);
for (let i = 0; i < n; i++) {
  const order = i % 2 ? ['old', 'o3'] : ['o3', 'old'];
  for (const k of order) {
    const app = await openApp(browser, { server: servers[k] });
    await app.page.waitForFunction(() => performance.getEntriesByName('ledrimo:first-draw').length > 0, null, { timeout: 60000 });
    res[k].push(await app.page.evaluate(() => performance.getEntriesByName('ledrimo:first-draw')[0].startTime));
    await app.close();
  }
}
const med = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const mean = (a) => a.reduce((x, y) => x + y, 0) / a.length;
for (const k of Object.keys(res)) console.log(k, 'median', med(res[k]).toFixed(1), 'mean', mean(res[k]).toFixed(1), 'n', res[k].length);
await browser.close();
process.exit(0);
