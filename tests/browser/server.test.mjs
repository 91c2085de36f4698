import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { serveFolder } from './harness.mjs';

// Sends the path exactly as written: fetch() would fold "../" away first.
function get(origin, path, method = 'GET') {
  const { hostname, port } = new URL(origin);
  return new Promise((resolveGet, reject) => {
    const outgoing = request({ hostname, port, path, method }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolveGet({
          status: response.statusCode,
          type: response.headers['content-type'],
          body: Buffer.concat(chunks).toString('utf8'),
        }),
      );
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

describe('the static server of the built interface', () => {
  let base;
  let served;
  before(async () => {
    base = mkdtempSync(join(tmpdir(), 'ledrimo-serve-'));
    const dist = join(base, 'dist');
    mkdirSync(join(dist, 'bank-templates'), { recursive: true });
    mkdirSync(join(dist, 'assets'));
    writeFileSync(join(dist, 'index.html'), '<div id="root"></div>');
    writeFileSync(join(dist, 'assets/core.wasm'), 'wasm');
    writeFileSync(join(dist, 'assets/app.js'), 'js');
    writeFileSync(join(dist, 'assets/app.css'), 'css');
    writeFileSync(join(dist, 'manifest.json'), '{}');
    writeFileSync(join(dist, 'icon.svg'), 'svg');
    writeFileSync(join(dist, 'favicon.ico'), 'ico');
    writeFileSync(join(dist, 'bank-templates/PAN ASIA.jpeg'), 'jpeg');
    writeFileSync(join(dist, 'bank-templates/Logo.PNG'), 'png');
    writeFileSync(join(dist, 'notes.bin'), 'bin');
    // Beside the served folder, sharing its name as a prefix.
    mkdirSync(join(base, 'dist-private'));
    writeFileSync(join(base, 'dist-private/secret.txt'), 'secret');
    writeFileSync(join(base, 'secret.txt'), 'secret');
    served = await serveFolder(dist);
  });
  after(async () => {
    await served?.close();
    rmSync(base, { recursive: true, force: true });
  });

  it('serves files with their content types', async () => {
    const cases = [
      ['/', 200, 'text/html; charset=utf-8', '<div id="root"></div>'],
      ['/index.html', 200, 'text/html; charset=utf-8', '<div id="root"></div>'],
      ['/index.html?view=register#top', 200, 'text/html; charset=utf-8', '<div id="root"></div>'],
      ['/assets/core.wasm', 200, 'application/wasm', 'wasm'],
      ['/assets/app.js', 200, 'text/javascript; charset=utf-8', 'js'],
      ['/assets/app.css', 200, 'text/css; charset=utf-8', 'css'],
      ['/manifest.json', 200, 'application/json; charset=utf-8', '{}'],
      ['/icon.svg', 200, 'image/svg+xml', 'svg'],
      ['/favicon.ico', 200, 'image/x-icon', 'ico'],
      ['/bank-templates/PAN%20ASIA.jpeg', 200, 'image/jpeg', 'jpeg'],
      ['/bank-templates/Logo.PNG', 200, 'image/png', 'png'],
      ['/notes.bin', 200, 'application/octet-stream', 'bin'],
    ];
    for (const [path, status, type, body] of cases) {
      assert.deepEqual(await get(served.origin, path), { status, type, body }, path);
    }
  });

  it('refuses missing files, bad paths and paths outside the folder', async () => {
    const cases = [
      ['/missing.js', 404],
      ['/bank-templates/PAN%20ASIA.png', 404],
      ['/../secret.txt', 404],
      ['/assets/../../secret.txt', 404],
      ['/%2e%2e/secret.txt', 404],
      ['/..%2fsecret.txt', 404],
      ['/..%2f..%2f..%2f..%2fetc%2fpasswd', 404],
      ['/../dist-private/secret.txt', 404],
      ['/..%2fdist-private%2fsecret.txt', 404],
      ['/%E0%A4%A', 400],
      ['/index.html%00.png', 400],
    ];
    for (const [path, status] of cases) {
      const answer = await get(served.origin, path);
      assert.equal(answer.status, status, path);
      assert.doesNotMatch(answer.body, /secret|root:/, path);
    }
    assert.equal((await get(served.origin, '/index.html', 'POST')).status, 405);
  });
});
