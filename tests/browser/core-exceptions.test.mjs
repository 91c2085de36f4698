import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { expectedProbe, failureProbe, probeArguments } from './core-failure-probe.mjs';
import { launchBrowser, openApp } from './harness.mjs';

describe('the WebAssembly core in Chromium', { timeout: 120000 }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('turns a failure deep inside the core into an Error and goes on working', async () => {
    const app = await openApp(browser);
    try {
      const seen = await app.page.evaluate(
        ([body, args]) => new Function('args', `return (async () => { ${body} })();`)(args),
        [failureProbe, probeArguments()],
      );
      const { nextBytes, ...rest } = seen;
      assert.deepEqual(rest, expectedProbe);
      assert.ok(nextBytes > 1000, `a PDF of ${nextBytes} bytes`);
      assert.deepEqual(app.errors, []);
    } finally {
      await app.close();
    }
  });
});
