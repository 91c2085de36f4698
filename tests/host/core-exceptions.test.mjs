import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { expectedProbe, failureProbe, probeArguments } from '../browser/core-failure-probe.mjs';
import { inPage, makeHome, openInterface, startHost } from './harness.mjs';

describe('the WebAssembly core in the window (WebKitGTK)', { timeout: 180000 }, () => {
  let home;
  before(() => {
    home = makeHome();
  });
  after(() => home.remove());

  it('turns a failure deep inside the core into an Error and goes on working', async () => {
    const host = await startHost(home.env);
    try {
      await openInterface(host.driver);
      const seen = await inPage(host.driver, failureProbe, ...probeArguments());
      assert.equal(seen.ok, true, seen.error);
      const { nextBytes, ...rest } = seen.value;
      assert.deepEqual(rest, expectedProbe);
      assert.ok(nextBytes > 1000, `a PDF of ${nextBytes} bytes`);
    } finally {
      await host.quit();
    }
  });
});
