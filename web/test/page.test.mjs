// Opens the built page from file:// in Debian's chromium, headless (playwright-core drives it; no
// browser is downloaded), and checks it as a user would use it: the example, a bad mat.txt, a
// file picked from disk with CR LF line ends and a byte 26 (against the native program on the
// same bytes), and a link that carries its input. Saves a screenshot beside the page.
//
//   node web/test/page.test.mjs build/web/index.html build/native/matchain
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagePath, nativePath] = process.argv.slice(2).map((path) => resolve(path));
if (!nativePath) throw new Error('usage: node web/test/page.test.mjs PAGE.html NATIVE-PROGRAM');
const pageUrl = pathToFileURL(pagePath).href;

// The browser on PATH, or where CHROMIUM says.
function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// What the native program prints for `mat` (bytes), with Enter given: its text.
function nativeRun(mat) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-page-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), mat);
    const out = execFileSync(nativePath, { cwd: folder, input: '\n' });
    return new TextDecoder('ibm866').decode(out);
  } finally {
    rmSync(folder, { recursive: true });
  }
}

const EXAMPLE_OUTPUT = nativeRun(Buffer.from('30 35 15 5 10 20 25 40 10 5\r\n'));

const browser = await chromium.launch({
  executablePath: browserPath(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
let failed = 0;
async function check(name, body) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await body(page);
    assert.deepEqual(errors, [], 'the page raised no error');
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${name}\n      ${String(error.message).split('\n').join('\n      ')}`);
  } finally {
    await page.close();
  }
}

// The page's output, report and exit code once its run has ended.
async function result(page) {
  await page.locator('#status').filter({ hasText: 'Exit code' }).waitFor();
  return {
    out: await page.locator('#output').textContent(),
    err: await page.locator('#report').textContent(),
    reportShown: await page.locator('#failure').isVisible(),
    status: await page.locator('#status').textContent(),
  };
}

await check('the example: nineteen lines, the headings in Cyrillic, exit code 0', async (page) => {
  await page.goto(pageUrl);
  assert.equal(await page.getByLabel('mat.txt', { exact: true }).inputValue(),
               '30 35 15 5 10 20 25 40 10 5\n');
  await page.getByRole('button', { name: /Run/ }).click();
  const { out, err, reportShown, status } = await result(page);
  assert.equal(out, EXAMPLE_OUTPUT);
  const lines = out.split('\r\n');
  assert.equal(lines.length, 20);  // nineteen lines, each ended
  assert.equal(lines[0], '         Читаем данные из файла mat');
  assert.equal(lines[4], 'Промежуточный результат');
  assert.equal(lines[16], '         Конечный результат');
  assert.equal(lines[18], '(((((M1((M2M3))))))((((M4M5)M6)M7)M8)M9)');
  assert.equal(err, '');
  assert.equal(reportShown, false);
  assert.equal(status, 'Exit code: 0');
  await page.setViewportSize({ width: 900, height: 1100 });
  await page.screenshot({ path: join(dirname(pagePath), 'screenshot.png'), fullPage: true });
});

await check('a bad mat.txt gives the report and exit code 1 (Ctrl+Enter runs it)', async (page) => {
  await page.goto(pageUrl);
  const box = page.getByLabel('mat.txt', { exact: true });
  await box.fill('1 2 abc 4');
  await box.press('Control+Enter');
  const { out, err, reportShown, status } = await result(page);
  assert.equal(out, '         Читаем данные из файла mat\r\n');
  assert.equal(err, 'Exception EInOutError in module matchain at 00000202.\r\nInvalid numeric input.\r\n\r\n');
  assert.equal(reportShown, true);
  assert.equal(status, 'Exit code: 1');
});

await check('a file from disk, CR LF and a byte 26, gives what the native program gives', async (page) => {
  const mat = Buffer.from('\r\n 7 30\r\n1000\t2\r\n-3 $1F 0x10 5 6 9\r\n\x1a8 8 8\r\n');
  await page.goto(pageUrl);
  await page.getByLabel('Load a mat.txt from disk').setInputFiles({
    name: 'mat.txt', mimeType: 'text/plain', buffer: mat });
  const { out, status } = await result(page);
  assert.equal(out, nativeRun(mat));
  assert.equal(status, 'Exit code: 0');
});

await check('a link carries its input and runs it at once', async (page) => {
  await page.goto(`${pageUrl}#${encodeURIComponent('5 5 5 5 0 5 5 5 5 5\n')}`);
  const { out, status } = await result(page);
  assert.equal(out, nativeRun(Buffer.from('5 5 5 5 0 5 5 5 5 5\n')));
  assert.match(out, /\r\n\(\(\(\(\(\(M1\(M2\)M3M4\)\)\)\)\)\)\(\(\(\(M5M6\)M7\)M8\)M9\)\r\n$/);
  assert.equal(status, 'Exit code: 0');
  assert.equal(await page.getByLabel('mat.txt', { exact: true }).inputValue(), '5 5 5 5 0 5 5 5 5 5\n');
});

await browser.close();
console.log(failed ? `${failed} page checks failed` : 'page checks passed');
process.exitCode = failed ? 1 : 0;
