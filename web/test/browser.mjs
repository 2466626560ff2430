// What the page's tests and benchmark share: Debian's chromium, headless, driven by playwright-core
// (no browser is downloaded), and a harness of named checks each in a fresh browser context.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

// Starts the browser on PATH, or the one CHROMIUM names.
export function launchChromium() {
  const executablePath = process.env.CHROMIUM ??
    execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page at `url` and waits for the run a visit starts (the example's, or a link's) to
// end; then clears the status line, the exit code and the work's mark of a run drawn, so that a
// check waits for the run it starts itself, not that one.
export async function visit(page, url) {
  await page.goto(url);
  await page.locator('#run:enabled').waitFor();
  await page.evaluate(() => {
    document.getElementById('status').textContent = '';
    document.getElementById('exit-code').textContent = '';
    document.getElementById('work').removeAttribute('data-work');
  });
}

// Waits for the page's next frame but one: what it does before a frame (the tab stops of its
// scrolling regions) is done by then.
export const frames = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(done))));

// check(name, body, options) runs body(page) in a fresh context (English unless `options` say
// otherwise) and fails it when it throws or the page raises an error; finish(what) closes the
// browser, prints the outcome and sets the exit code. MATCHAIN_CHECKS=REGEX runs only the checks
// whose names it matches.
export function checks(browser) {
  let failed = 0;
  const only = process.env.MATCHAIN_CHECKS ? new RegExp(process.env.MATCHAIN_CHECKS) : null;
  async function check(name, body, options = {}) {
    if (only && !only.test(name)) return;
    const context = await browser.newContext({ locale: 'en-US', ...options });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    try {
      await body(page);
      assert.deepEqual(errors, [], 'the page raised no error');
      console.log(`ok   ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}\n      ${String(error.stack ?? error.message).split('\n').join('\n      ')}`);
    } finally {
      await context.close();
    }
  }
  async function finish(what) {
    await browser.close();
    console.log(failed ? `${failed} ${what} checks failed` : `${what} checks passed`);
    process.exitCode = failed ? 1 : 0;
  }
  return { check, finish };
}
