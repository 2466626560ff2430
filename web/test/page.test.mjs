// Opens the built page from file:// in Debian's chromium, headless (playwright-core drives it; no
// browser is downloaded), and checks it as a user would use it: the example, a bad mat.txt, files
// picked from disk (against the native program on the same bytes: CR LF and a byte 26, marks of
// UTF-8 and UTF-16, one too large for the box), links (carrying their input, damaged, pasted in,
// Back and Forward, holding markup), both languages, a browser without WebAssembly or scripts,
// a run cancelled, the keys that run it, and axe-core's WCAG 2.1 A and AA rules at 1280 and 360
// px in both colour schemes. Then chains of any length against the native --chain --json: too few
// numbers, picked files of 1,500 matrices, 2,000 with a 0 (progress, Cancel, the next input) and
// 200,000, a 50-matrix link, a 30-matrix chain on a phone, the Russian texts, and axe while a long
// run goes on and once it is cancelled. Saves a screenshot beside the page.
//
//   node web/test/page.test.mjs build/web/index.html build/native/matchain
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, frames, launchChromium, visit } from './browser.mjs';

const [pagePath, nativePath] = process.argv.slice(2).map((path) => resolve(path));
if (!nativePath) throw new Error('usage: node web/test/page.test.mjs PAGE.html NATIVE-PROGRAM');
const pageUrl = pathToFileURL(pagePath).href;

// What the native program prints on standard output for `mat` (bytes), with Enter given: its text
// and exit code.
function native(mat) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-page-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), mat);
    const { stdout, status } = spawnSync(nativePath, { cwd: folder, input: '\n' });
    return { out: new TextDecoder('ibm866').decode(stdout), code: status };
  } finally {
    rmSync(folder, { recursive: true });
  }
}
const nativeRun = (mat) => native(mat).out;

const EXAMPLE_TEXT = '30 35 15 5 10 20 25 40 10 5\n';
const EXAMPLE_OUTPUT = nativeRun(Buffer.from('30 35 15 5 10 20 25 40 10 5\r\n'));

const browser = await launchChromium();
const { check, finish } = checks(browser);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const scratch = mkdtempSync(join(tmpdir(), 'matchain-page-files-'));

// The page's output, report, exit code (beside the output) and status line once its run has ended.
async function result(page) {
  await page.locator('#exit-code').filter({ hasText: /Exit code|Код завершения/ }).waitFor({ state: 'attached' });
  return {
    out: await page.locator('#output').textContent(),
    err: await page.locator('#report').textContent(),
    reportShown: await page.locator('#failure').isVisible(),
    code: await page.locator('#exit-code').textContent(),
    status: await page.locator('#status').textContent(),
  };
}

await check('the example: nineteen lines, the headings in Cyrillic, exit code 0', async (page) => {
  await visit(page, pageUrl);
  assert.equal(await page.getByLabel('The chain\'s dimensions', { exact: true }).inputValue(),
               '30 35 15 5 10 20 25 40 10 5\n');
  await page.getByRole('button', { name: /Run/ }).click();
  const { out, err, reportShown, code, status } = await result(page);
  assert.equal(out, EXAMPLE_OUTPUT);
  const lines = out.split('\r\n');
  assert.equal(lines.length, 20);  // nineteen lines, each ended
  assert.equal(lines[0], '         Читаем данные из файла mat');
  assert.equal(lines[4], 'Промежуточный результат');
  assert.equal(lines[16], '         Конечный результат');
  assert.equal(lines[18], '(((((M1((M2M3))))))((((M4M5)M6)M7)M8)M9)');
  assert.equal(err, '');
  assert.equal(reportShown, false);
  assert.equal(code, 'Exit code: 0');
  assert.equal(status, 'Least count for M1 … M9: 19,000 multiplications.', 'the status line says the answer in words');
  await page.setViewportSize({ width: 900, height: 1100 });
  await page.screenshot({ path: join(dirname(pagePath), 'screenshot.png'), fullPage: true });
});

// Ten numbers, the third not one.
const BAD = '1 2 abc 4 5 6 7 8 9 10';

await check('a bad mat.txt gives the report and exit code 1 (Ctrl+Enter runs it)', async (page) => {
  await visit(page, pageUrl);
  const box = page.getByLabel('The chain\'s dimensions', { exact: true });
  await box.fill(BAD);
  await box.press('Control+Enter');
  const { out, err, reportShown, code, status } = await result(page);
  assert.equal(out, '         Читаем данные из файла mat\r\n');
  assert.equal(err, 'Exception EInOutError in module matchain at 00000202.\r\nInvalid numeric input.\r\n\r\n');
  // The report is shown once: in the failure's words, not again under the output.
  assert.equal(reportShown, false);
  assert.equal(await page.locator('.work-report').textContent(), err);
  assert.equal(code, 'Exit code: 1');
  assert.equal(status, '“abc” on line 1, column 5 is not a number: “a” is not a decimal digit.',
               'the status line says the failure, naming its token');
});

await check('a file from disk, CR LF and a byte 26, gives what the native program gives', async (page) => {
  const mat = Buffer.from('\r\n 7 30\r\n1000\t2\r\n-3 $1F 0x10 5 6 9\r\n\x1a8 8 8\r\n');
  await visit(page, pageUrl);
  await page.getByLabel('Open a file…').setInputFiles({
    name: 'mat.txt', mimeType: 'text/plain', buffer: mat });
  const { out, code } = await result(page);
  assert.equal(out, nativeRun(mat));
  assert.equal(code, 'Exit code: 0');
});

await check('a link carries its input and runs it at once', async (page) => {
  await page.goto(`${pageUrl}#${encodeURIComponent('5 5 5 5 0 5 5 5 5 5\n')}`);
  const { out, code } = await result(page);
  assert.equal(out, nativeRun(Buffer.from('5 5 5 5 0 5 5 5 5 5\n')));
  assert.match(out, /\r\n\(\(\(\(\(\(M1\(M2\)M3M4\)\)\)\)\)\)\(\(\(\(M5M6\)M7\)M8\)M9\)\r\n$/);
  assert.equal(code, 'Exit code: 0');
  assert.equal(await page.getByLabel('The chain\'s dimensions', { exact: true }).inputValue(), '5 5 5 5 0 5 5 5 5 5\n');
});

// The box, by the label it has in either language.
const box = (page) => page.getByLabel(/^(The chain's dimensions|Размеры цепочки)$/);
// A file of `bytes` in the scratch folder, picked by its path as a visitor picks it.
function fileOf(name, bytes) {
  const path = join(scratch, name);
  writeFileSync(path, bytes);
  return path;
}
// The bytes the page's link holds, read back as the page reads a link.
async function linkBytes(page) {
  const href = await page.locator('#link').getAttribute('href');
  assert.ok(href.startsWith('#'), `the link is a fragment: ${href.slice(0, 40)}`);
  return Buffer.concat(href.slice(1).split(/(%[0-9A-F]{2})/).map((part) =>
    (part.startsWith('%') ? Buffer.from([parseInt(part.slice(1), 16)]) : Buffer.from(part))));
}
// Waits for the exit code of a run, or the status line's word that nothing was run.
const settled = (page) => page.waitForFunction(() => document.getElementById('exit-code').textContent !== '' ||
  /Nothing was run|Ничего не запущено/.test(document.getElementById('status').textContent));
// Resets the status line and the exit code, so that result() waits for the next run.
const clearStatus = (page) => page.evaluate(() => {
  for (const id of ['status', 'exit-code']) document.getElementById(id).textContent = '';
});

await check('English and Russian: the browser\'s language, ?lang=, the switch; the other language marked',
  async (page) => {
    await page.goto(`${pageUrl}#${encodeURIComponent(BAD)}`);
    await result(page);
    assert.equal(await page.locator('html').getAttribute('lang'), 'ru');
    assert.equal(await page.getByRole('button', { name: /^Запустить/ }).count(), 1);
    assert.equal(await page.locator('#exit-code').textContent(), 'Код завершения: 1');
    assert.equal(await page.locator('#status').textContent(),
                 '«abc» в строке 1, столбце 5,\u00a0— не число: «a»\u00a0— не десятичная цифра.');
    assert.equal(await page.getByRole('heading', { name: 'Запуск не удался' }).count(), 1);
    assert.equal(await page.locator('.work-report').getAttribute('lang'), 'en');  // the program's own words
    assert.match(await page.locator('.work-report-means').textContent(), /^По-русски: «Неверные числовые данные»/);
    const russianWork = await page.locator('#work').textContent();
    await page.getByRole('button', { name: 'English' }).click();
    assert.equal(await page.locator('html').getAttribute('lang'), 'en');
    assert.equal(await page.locator('#exit-code').textContent(), 'Exit code: 1');
    assert.equal(await page.locator('#status').textContent(),
                 '“abc” on line 1, column 5 is not a number: “a” is not a decimal digit.', 'the status redrawn');
    assert.equal(await page.getByRole('heading', { name: 'The run failed' }).count(), 1);
    assert.equal(await page.locator('.work-report-means').count(), 0, 'English needs no line on the report');
    assert.notEqual(await page.locator('#work').textContent(), russianWork, 'the work is redrawn in English');
    assert.equal(await page.locator('#output').getAttribute('lang'), 'ru');  // the program's headings
    assert.equal(await page.getByRole('button', { name: 'Русский' }).getAttribute('lang'), 'ru');
    const address = new URL(page.url());
    assert.equal(address.searchParams.get('lang'), 'en');
    assert.equal(decodeURIComponent(address.hash.slice(1)), BAD);
    await page.reload();
    assert.equal(await page.locator('html').getAttribute('lang'), 'en', '?lang= outweighs the browser');
    await visit(page, pageUrl);
    assert.equal(await page.locator('html').getAttribute('lang'), 'en', 'the language picked is kept for the next visit');
    await visit(page, `${pageUrl}?lang=ru`);
    assert.equal(await page.getByRole('button', { name: /^Запустить/ }).count(), 1);
  }, { locale: 'ru-RU' });

await check('a damaged link opens as far as it decodes and says it was damaged', async (page) => {
  const cases = [['%E0%A4%A', ''], ['%', ''], ['30%zz', '30'],
                 ['5%205%205%205%200%205%205%205%205%205%0A%E2%82%AC%', '5 5 5 5 0 5 5 5 5 5\n€']];
  for (const [fragment, opened] of cases) {
    await page.goto(`${pageUrl}#${fragment}`);
    await settled(page);
    assert.equal(await box(page).inputValue(), opened, fragment);
    assert.match(await page.locator('#damaged').textContent(), /damaged/, fragment);
  }
  await page.goto(`${pageUrl}#30%2035`);
  await result(page);
  assert.equal(await page.locator('#damaged').isVisible(), false, 'a sound link is not called damaged');
});

await check('without WebAssembly the page says what is missing and what works without it', async (page) => {
  await page.addInitScript(() => { delete globalThis.WebAssembly; });
  await page.goto(`${pageUrl}#${encodeURIComponent('30 35 15 5 10 20 25 40 10 5')}`);
  const said = await page.locator('#status').textContent();
  assert.match(said, /WebAssembly/);
  assert.match(said, /Windows and Linux work without it/);
  assert.equal(await page.getByRole('button', { name: /^Run/ }).isDisabled(), true);
});

// A program that does not compile, one that does not instantiate, and a worker that fails as it starts.
const BREAKS = [
  ['does not compile', 'the module is broken', () => {
    WebAssembly.compile = () => Promise.reject(new WebAssembly.CompileError('the module is broken'));
  }],
  ['does not instantiate', 'an import is missing', () => {
    const RealWorker = Worker;
    window.Worker = class extends RealWorker {
      constructor(url, options) {
        const source = new XMLHttpRequest();  // the worker's own source, ahead of which goes the fault
        source.open('GET', url, false);
        source.send();
        const broken = 'WebAssembly.Instance = function Instance() {' +
          " throw new WebAssembly.LinkError('an import is missing'); };\n" + source.responseText;
        super(URL.createObjectURL(new Blob([broken], { type: 'text/javascript' })), options);
      }
    };
  }],
  ['runs in a worker that does not start', 'the worker is blocked', () => {
    const RealWorker = Worker;
    window.Worker = class extends RealWorker {
      constructor(url, options) {
        const broken = "throw new Error('the worker is blocked');";
        super(URL.createObjectURL(new Blob([broken], { type: 'text/javascript' })), options);
      }
    };
  }],
];
for (const [what, why, breakIt] of BREAKS) {
  await check(`a program that ${what} is reported, not left running`, async (page) => {
    await page.addInitScript(breakIt);
    await page.goto(pageUrl);  // a first visit runs the example, and is reported so too
    await page.locator('#status').filter({ hasText: /could not be started/ }).waitFor();
    await clearStatus(page);
    await page.getByRole('button', { name: /^Run/ }).click();
    await page.locator('#status').filter({ hasText: /could not be started/ }).waitFor();
    const said = await page.locator('#status').textContent();
    assert.ok(said.includes(why), said);
    assert.match(said, /Windows and Linux work without it/);
    assert.equal(await page.getByRole('button', { name: /^Run/ }).isDisabled(), false);
  });
}

await check('marks of UTF-8 and UTF-16 and NULs: the bytes run as they are, and are named', async (page) => {
  const example = '30 35 15 5 10 20 25 40 10 5\r\n';
  const cases = [
    ['UTF-8 with its mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(example)]),
     /UTF-8 byte-order mark \(EF BB BF\)/, '\ufeff30 35 15 5 10 20 25 40 10 5\n'],
    ['UTF-16 with its mark', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(example, 'utf16le')]),
     /^This input is UTF-16 \(little-endian\): it begins with that byte-order mark \(FF FE\)[^]*Save the file as UTF-8[^]*29 NUL bytes/, null],
    ['UTF-16 without a mark', Buffer.from(example, 'utf16le'),
     /^This input is UTF-16 \(little-endian\), with no byte-order mark[^]*Save the file as UTF-8[^]*It holds 29 NUL bytes, shown as ␀/, null],
    ['UTF-16, big-endian, with its mark', Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(example, 'utf16le').swap16()]),
     /^This input is UTF-16 \(big-endian\): it begins with that byte-order mark \(FE FF\)/, null],
    ['UTF-32 without a mark', Buffer.from([...example].flatMap((char) => [char.charCodeAt(0), 0, 0, 0])),
     /^This input is UTF-32 \(little-endian\), with no byte-order mark[^]*Save the file as UTF-8[^]*87 NUL bytes/, null],
  ];
  await visit(page, pageUrl);
  const failed = [];
  for (const [name, mat, said, shown] of cases) {
    await clearStatus(page);
    await page.getByLabel('Open a file…').setInputFiles(fileOf(`${name}.txt`, mat));
    const { out, code } = await result(page);
    assert.equal(out, nativeRun(mat), name);
    assert.equal(code, `Exit code: ${native(mat).code}`, name);
    assert.match(await page.locator('#mat-bytes').textContent(), said, name);
    const inBox = await box(page).inputValue();
    if (shown) assert.equal(inBox, shown, name);
    else assert.match(inBox, /3\u2400+0\u2400+ \u2400+3\u2400+5\u2400/, name);
    if (name !== 'UTF-8 with its mark' && await page.locator('#work[data-work="failure"]').count()) {  // why, and how to mend it
      assert.match(await page.locator('#work .work-encoding').textContent(), /^This input is UTF-(16|32)[^]*Save the file as UTF-8/, name);
      failed.push(name);
    }
    assert.deepEqual(await linkBytes(page), mat, `${name}: the link holds the bytes`);
  }
  assert.ok(failed.includes('UTF-16 with its mark'), `the failures named their encoding: ${failed}`);
});

await check('the link holds what the box holds now, or says the input is too long', async (page) => {
  await visit(page, pageUrl);
  assert.equal((await linkBytes(page)).toString(), '30 35 15 5 10 20 25 40 10 5\n', 'before a run');
  await box(page).fill('1 2 3');
  assert.equal((await linkBytes(page)).toString(), '1 2 3', 'after an edit');
  const mat = Buffer.from('7 7\r\n7 7 7 7 7 7 7 7\r\n');
  await page.getByLabel('Open a file…').setInputFiles(fileOf('mat.txt', mat));
  await result(page);
  assert.deepEqual(await linkBytes(page), mat, 'after a pick, CR LF and all');
  await box(page).evaluate((node) => {
    node.value = '5\ud800 5';  // a lone surrogate, as a paste may bring
    node.dispatchEvent(new Event('input'));
  });
  assert.equal((await linkBytes(page)).toString(), '5\ufffd 5');
  await box(page).fill('');
  assert.equal(await page.locator('#link').getAttribute('href'), '#');
  await clearStatus(page);
  await page.locator('#link').click();
  await settled(page);
  assert.equal(await box(page).inputValue(), '', 'an empty box\'s link opens an empty box');
  await visit(page, pageUrl);
  assert.equal(await box(page).inputValue(), '30 35 15 5 10 20 25 40 10 5\n', 'no # opens the example');
  const long = Buffer.alloc(900_000, '1, ');  // 2.7 MB as a link
  await page.getByLabel('Open a file…').setInputFiles(fileOf('long.txt', long));
  await result(page);
  assert.equal(await page.locator('#link').isVisible(), false);
  assert.match(await page.locator('#link-note').textContent(), /too long to share as a link/);
});

await check('a link pasted into the tab runs; Back and Forward move between the inputs', async (page) => {
  const inputs = ['5 5 5 5 0 5 5 5 5 5\n', '1 2 abc 4', '2 3 4 5 6 7 8 9 10 11\n'];
  await page.goto(`${pageUrl}#${encodeURIComponent(inputs[0])}`);
  await result(page);
  for (const input of inputs.slice(1)) {
    await clearStatus(page);
    await page.evaluate((hash) => { location.hash = hash; }, encodeURIComponent(input));
    const { out } = await result(page);
    assert.equal(await box(page).inputValue(), input);
    assert.equal(out, nativeRun(Buffer.from(input)));
  }
  for (const [move, index] of [['goBack', 1], ['goBack', 0], ['goForward', 1]]) {
    await clearStatus(page);
    await page[move]();
    const { out } = await result(page);
    assert.equal(await box(page).inputValue(), inputs[index], `${move} to input ${index}`);
    assert.equal(out, nativeRun(Buffer.from(inputs[index])));
  }
});

// Runs posted to a worker wait for window.release(); a worker ended drops what it held.
const holdRuns = (page) => page.addInitScript(() => {
  const post = Worker.prototype.postMessage;
  const terminate = Worker.prototype.terminate;
  let held = [];
  Object.assign(window, { heldRuns: 0, release: () => held.splice(0).forEach((send) => send()) });
  Worker.prototype.postMessage = function postMessage(message, ...rest) {
    if (!message?.runs) return post.call(this, message, ...rest);
    window.heldRuns += 1;
    held.push(() => post.call(this, message, ...rest));
    return undefined;
  };
  Worker.prototype.terminate = function end() {
    held = [];
    return terminate.call(this);
  };
});

// While window.answersHeld (false at each load), a worker's answers wait for
// window.releaseAnswers(), its progress not: a run goes on and is seen to, but cannot end before
// the check has acted on it. A worker ended drops what it held.
const holdAnswers = (page) => page.addInitScript(() => {
  const handlers = Object.getOwnPropertyDescriptor(Worker.prototype, 'onmessage');
  const terminate = Worker.prototype.terminate;
  let held = [];
  Object.assign(window, {
    answersHeld: false,
    heldAnswers: 0,
    releaseAnswers: () => {
      window.answersHeld = false;
      held.splice(0).forEach((answer) => answer());
    },
  });
  Object.defineProperty(Worker.prototype, 'onmessage', {
    configurable: true,
    get() { return handlers.get.call(this); },
    set(handler) {
      handlers.set.call(this, typeof handler !== 'function' ? handler : (event) => {
        if (!window.answersHeld || event.data?.progress !== undefined) return handler.call(this, event);
        window.heldAnswers += 1;
        held.push(() => handler.call(this, event));
        return undefined;
      });
    },
  });
  Worker.prototype.terminate = function end() {
    held = [];
    return terminate.call(this);
  };
});

await check('the run is in a worker: Run is off while it runs, a second press queues nothing, Cancel ends it',
  async (page) => {
    await holdRuns(page);
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.heldRuns === 1);  // a first visit's run of the example
    await page.evaluate(() => window.release());
    await result(page);
    const run = page.getByRole('button', { name: /^Run/ });
    await run.click();
    assert.equal(await page.locator('#status').textContent(), 'Running…');
    assert.equal(await run.isDisabled(), true);
    await page.keyboard.press('Control+Enter');
    assert.equal(await page.evaluate(() => window.heldRuns), 2);
    await page.getByRole('button', { name: 'Cancel' }).click();
    assert.match(await page.locator('#status').textContent(), /^Cancelled/);
    assert.equal(await run.isDisabled(), false);
    assert.equal(await page.getByRole('button', { name: 'Cancel' }).isVisible(), false);
    await run.click();
    await page.evaluate(() => window.release());
    const { out, code } = await result(page);  // a fresh worker
    assert.equal(out, EXAMPLE_OUTPUT);
    assert.equal(code, 'Exit code: 0');
    await clearStatus(page);
    await run.click();
    const mat = Buffer.from('5 5 5 5 0 5 5 5 5 5\r\n');
    await page.getByLabel('Open a file…').setInputFiles(fileOf('mat.txt', mat));
    await page.waitForFunction(() => window.heldRuns === 5);  // the run ended, the file's asked for
    await page.evaluate(() => window.release());
    assert.equal((await result(page)).out, nativeRun(mat), 'a file picked during a run ends it and runs');
  });

// What a run going on, a Cancel and an edit leave on the page, in both languages.
const OWNS = {
  en: { run: /^Run/, cancel: 'Cancel', earlier: /earlier|previous|before/, cancelled: /^Cancelled: the run for 9 matrices/,
        answer: 'Least count for M1 … M2: 6 multiplications.' },
  ru: { run: /^Запустить/, cancel: 'Отмена', earlier: /прежн|предыдущ|раньше/, cancelled: /^Отменено: запуск для цепочки из 9 матриц/,
        answer: 'Наименьшее число умножений для M1 … M2: 6.' },
};
for (const lang of ['en', 'ru']) {
  await check(`a run owns its answer: the earlier one marked, Cancel and Escape leave none, an edit is named (${lang})`,
    async (page) => {
      const words = OWNS[lang];
      await holdRuns(page);
      await page.goto(`${pageUrl}?lang=${lang}`);
      await page.waitForFunction(() => window.heldRuns === 1);
      await page.evaluate(() => window.release());
      await result(page);
      const run = page.getByRole('button', { name: words.run });
      const marked = () => page.evaluate(() => ({
        note: document.getElementById('earlier').hidden ? null : document.getElementById('earlier').textContent,
        work: document.getElementById('work').dataset.earlier ?? null,
        console: document.getElementById('console').dataset.earlier ?? null,
        answers: document.querySelectorAll('#work .work-answer').length,
        output: document.getElementById('output').textContent,
        progress: document.getElementById('progress').hidden,
      }));
      await run.click();
      let seen = await marked();
      assert.match(seen.note, words.earlier, 'the earlier answer is marked as such while the run goes on');
      assert.deepEqual([seen.work, seen.console, seen.answers], ['running', 'running', 1]);
      await page.getByRole('button', { name: words.cancel }).click();
      await page.waitForFunction(() => document.activeElement === document.getElementById('status'));
      seen = await marked();
      assert.deepEqual([seen.note, seen.work, seen.answers, seen.output, seen.progress], [null, null, 0, '', true],
                       'Cancel leaves no earlier answer behind');
      assert.match(await page.locator('#status').textContent(), words.cancelled);
      const place = await page.locator('#status').evaluate((node) => node.getBoundingClientRect().top);
      assert.ok(place >= 0 && place < 900, `the status line is in view: ${place}`);
      // Escape cancels, in the box too.
      await run.click();
      await box(page).press('Escape');
      assert.match(await page.locator('#status').textContent(), words.cancelled);
      assert.equal(await run.isDisabled(), false);
      // An edit during a run: what comes back is named as the answer to the input as it was.
      await box(page).fill('1 2 3');
      await run.click();
      await box(page).fill('1 2 3 4');
      await page.evaluate(() => window.release());
      await page.locator('#work[data-work]').waitFor();
      await page.waitForFunction(() => !document.getElementById('earlier').hidden);
      seen = await marked();
      assert.match(seen.note, words.earlier);
      assert.equal(seen.work, 'edited');
      assert.equal(await page.locator('#status').textContent(), words.answer);
      await box(page).fill('1 2 3');
      assert.equal((await marked()).note, null, 'the box holds what was run again');
    }, { locale: lang });
}

await check('a file above 128 KB stays out of the box: its size and first lines shown, its bytes run',
  async (page) => {
    const mat = Buffer.concat([Buffer.from('30 35 15\r\n5 10\r\n'), Buffer.alloc(3 << 20, ' '),
                               Buffer.from('20 25 40 10 5\r\n')]);
    await visit(page, pageUrl);
    await page.getByLabel('Open a file…').setInputFiles(fileOf('big.txt', mat));
    const { out, code } = await result(page);
    assert.equal(out, EXAMPLE_OUTPUT, 'the numbers after 3 MB of spaces are read');
    assert.equal(code, 'Exit code: 0');
    assert.equal(await box(page).inputValue(), '');
    assert.match(await page.locator('#big-note').textContent(), /^big\.txt \(3 MB\) is too large/);
    const lines = await page.getByRole('region', { name: /big\.txt/ }).textContent();
    assert.equal(lines, '30 35 15\n5 10');  // the line of spaces is cut short, so left out
    await box(page).fill('1 2 3');
    assert.equal(await page.locator('#big').isVisible(), false, 'typing in the box puts the file aside');
  });

await check('Ctrl+Enter and Cmd+Enter run from anywhere; the button names the system\'s keys', async (page) => {
  await visit(page, pageUrl);
  assert.equal(await page.getByRole('button', { name: 'Run (Ctrl+Enter)' }).count(), 1);
  for (const keys of ['Control+Enter', 'Meta+Enter']) {
    await clearStatus(page);
    await page.locator('h1').click();
    await page.keyboard.press(keys);
    assert.equal((await result(page)).code, 'Exit code: 0', keys);
  }
  await page.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'userAgentData', { get: () => undefined });
    Object.defineProperty(Navigator.prototype, 'platform', { get: () => 'MacIntel' });
  });
  await page.reload();
  const run = page.getByRole('button', { name: 'Run (⌘+Enter)' });
  assert.equal(await run.getAttribute('aria-keyshortcuts'), 'Meta+Enter');
});

await check('without scripts the page says what it needs, and shows no control that would do nothing', async (page) => {
  await page.goto(pageUrl);
  assert.match(await page.locator('main noscript').evaluate((node) => node.parentElement.innerText),
               /needs JavaScript and WebAssembly[^]*downloads for Windows and Linux/);
  for (const control of ['#run', 'label.file-button', '#link', '.languages button']) {
    assert.equal(await page.locator(control).first().isVisible(), false, control);
  }
}, { javaScriptEnabled: false });

await check('the same file picked again runs again; an edit clears the file picked; a dropped file runs',
  async (page) => {
    await visit(page, pageUrl);
    const picker = page.getByLabel('Open a file…');
    const mat = fileOf('mat.txt', '2 3 4 5 6 7 8 9 10 11\n');
    await picker.setInputFiles(mat);
    await result(page);
    await clearStatus(page);
    const chooser = page.waitForEvent('filechooser');
    await picker.click();
    assert.equal(await picker.evaluate((node) => node.files.length), 0, 'emptied as the picker opens');
    await (await chooser).setFiles(mat);
    assert.equal((await result(page)).out, nativeRun(Buffer.from('2 3 4 5 6 7 8 9 10 11\n')));
    await box(page).fill('1');
    assert.equal(await picker.evaluate((node) => node.files.length), 0);
    await clearStatus(page);
    await page.locator('main').evaluate((node) => {
      const dropped = new DataTransfer();
      dropped.items.add(new File(['5 5 5 5 0 5 5 5 5 5\r\n'], 'dropped.txt'));
      node.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
    });
    assert.equal((await result(page)).out, nativeRun(Buffer.from('5 5 5 5 0 5 5 5 5 5\r\n')), 'a file dropped');
  });

await check('markup in a link or a file shows as characters and runs nothing', async (page) => {
  const markup = '<img src=x onerror="window.hit=1"> <svg onload="window.hit=2"></svg> ' +
                 '<script>window.hit=3</script> 5 5';
  const quiet = async (where) => {
    assert.equal(await page.evaluate(() => window.hit), undefined, where);
    assert.equal(await page.locator('main img, main script, main [onload], main [onerror]').count(), 0, where);
  };
  await page.goto(`${pageUrl}#${encodeURIComponent(markup)}`);
  const { out, err } = await result(page);
  await quiet('a link');
  assert.equal(await box(page).inputValue(), markup);
  assert.equal(out, nativeRun(Buffer.from(markup)));
  assert.equal(err, 'Exception EInOutError in module matchain at 00000202.\r\nInvalid numeric input.\r\n\r\n');
  assert.equal((await linkBytes(page)).toString(), markup);
  assert.equal(await page.locator('#link').textContent(), 'Link to this input');
  assert.equal(await page.locator('#output, #report, #link').evaluateAll(
    (nodes) => nodes.reduce((count, node) => count + node.children.length, 0)), 0);
  await clearStatus(page);
  await page.getByLabel('Open a file…').setInputFiles(fileOf('markup.txt', markup));
  await result(page);
  await quiet('a file');
  assert.equal(await box(page).inputValue(), markup);
});

// axe-core's WCAG 2.1 A and AA rules on the page as it stands: the violations, one line each.
async function violations(page) {
  await frames(page);
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const found = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } });
    // An ARIA attribute where it is not allowed is only "for review" to axe; it is a fault here.
    const review = found.incomplete.filter((rule) => rule.id === 'aria-prohibited-attr');
    return [...found.violations, ...review].map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target).join(' ')}`);
  });
}

for (const [lang, scheme] of [['en', 'light'], ['en', 'dark'], ['ru', 'dark']]) {
  await check(`axe-core finds nothing at 1280 and 360 px, start, success and failure (${lang}, ${scheme})`,
    async (page) => {
      for (const width of [1280, 360]) {
        await page.setViewportSize({ width, height: 900 });
        await visit(page, `${pageUrl}?lang=${lang}`);
        assert.deepEqual(await violations(page), [], `${width} px, start`);
        await page.getByRole('button', { name: /^(Run|Запустить)/ }).click();
        await result(page);
        assert.deepEqual(await violations(page), [], `${width} px, success`);
        await box(page).fill('1 2 abc 4');
        await page.getByRole('button', { name: /^(Run|Запустить)/ }).click();
        await result(page);
        assert.deepEqual(await violations(page), [], `${width} px, failure`);
      }
      const colours = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      assert.equal(colours === 'rgb(255, 255, 255)', scheme === 'light', colours);
    }, { colorScheme: scheme });
}

await check('a region is a tab stop only while it scrolls, at 360 and 1280 px; it is named, not live',
  async (page) => {
    await page.goto(`${pageUrl}#${encodeURIComponent(EXAMPLE_TEXT)}`);
    await result(page);
    const regions = ['#output', '.work-answer .work-scroll', '.work-tree-section .work-scroll', '.work-table .work-scroll'];
    const seen = new Set();
    for (const width of [360, 1280]) {
      await page.setViewportSize({ width, height: 800 });
      await page.locator('details.work-every > summary').click();  // open, then closed at 1280
      await frames(page);  // the tab stops are set before a frame
      for (const selector of regions) {
        const { scrolls, tabindex, name, live } = await page.locator(selector).evaluate((node) => ({
          scrolls: node.scrollWidth > node.clientWidth + 1, tabindex: node.getAttribute('tabindex'),
          name: node.getAttribute('aria-labelledby'), live: node.getAttribute('aria-live') }));
        assert.equal(tabindex, scrolls ? '0' : null, `${selector} at ${width} px`);
        assert.ok(name, `${selector} is named`);
        assert.equal(live, null, `${selector} is not read out as it changes`);
        seen.add(scrolls);
      }
    }
    assert.deepEqual([...seen].sort(), [false, true], 'some regions scroll and some do not');
    assert.match(await box(page).evaluate((node) => node.ariaDescribedByElements?.[0]?.textContent ??
      document.getElementById(node.getAttribute('aria-describedby').split(' ')[0]).textContent),
      /^Whole numbers separated by spaces or line ends/);
  });

// A chain of `n` matrices as mat.txt: dimensions 1 … 97 in a fixed scatter, `value` (0) at `zeroAt`.
function chainOf(n, zeroAt = -1, value = 0) {
  const dims = Array.from({ length: n + 1 }, (_, d) => (d === zeroAt ? value : 1 + ((d * 7919 + 13) % 97)));
  const lines = [];
  for (let at = 0; at < dims.length; at += 20) lines.push(dims.slice(at, at + 20).join(' '));
  return Buffer.from(`${lines.join('\r\n')}\r\n`);
}
const CHAIN = ['--chain', '--json', 'mat.txt'];
// The native program's --chain --json answer for `mat`, or its error object.
function nativeChain(mat) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-page-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), mat);
    const run = spawnSync(nativePath, CHAIN, { cwd: folder, maxBuffer: 1 << 30 });
    return { answer: JSON.parse(run.stdout.toString()), err: run.stderr.toString(), code: run.status };
  } finally {
    rmSync(folder, { recursive: true });
  }
}
// Waits, as long as `ms`, for the work of the run to be drawn.
const worked = (page, ms) => page.locator('#work[data-work]').waitFor({ timeout: ms });
const clearWork = (page) => page.evaluate(() => document.getElementById('work').removeAttribute('data-work'));
const pick = (page, path) => page.locator('#file').setInputFiles(path);
// What the work shows of a chain's answer.
const shownAnswer = (page) => page.evaluate(() => {
  const figure = (name) => document.querySelector(`#work .work-figures dd[data-value="${name}"]`);
  return {
    failure: document.querySelector('#work .work-failure .work-why')?.textContent ?? null,
    matrices: figure('matrices')?.textContent ?? null,
    count: figure('count')?.querySelector('strong').textContent ?? null,
    cheapest: figure('cheapest')?.textContent ?? null,
    start: document.querySelector('#work .work-order-start')?.textContent ?? null,
    end: document.querySelector('#work .work-order-end')?.textContent ?? null,
    size: document.querySelector('#work .work-order-size')?.textContent ?? null,
  };
});
const grouped = (count) => new Intl.NumberFormat('en').format(BigInt(count)).replace('-', '\u2212');

await check('one number or none runs nothing and says what a chain needs; ten and eleven run', async (page) => {
  await visit(page, pageUrl);
  const cases = [['', /is no number here/], ['7', /is one number here/], [' \t\r\n', /is no number here/],
                 ['5\x1a 6 7', /is one number here/], ['+7', /is one number here/], ['$1F', /is one number here/]];
  for (const [text, said] of cases) {
    await box(page).fill('30 35 15 5 10 20 25 40 10 5');
    await page.getByRole('button', { name: /^Run/ }).click();  // the example, shown
    await result(page);
    await box(page).fill(text);
    await page.getByRole('button', { name: /^Run/ }).click();
    await settled(page);
    const status = await page.locator('#status').textContent();
    assert.match(status, said, JSON.stringify(text));
    assert.match(status, /at least two[^]*Nothing was run/);
    assert.equal(await page.locator('#output').textContent(), '', 'the last run\'s output is gone');
    assert.equal(await page.locator('#console').isVisible(), false, 'and no empty output box stands in its place');
    assert.equal(await page.locator('#work').evaluate((node) => node.children.length), 0);
  }
  for (const [text, matrices] of [['30 35 15 5 10 20 25 40 10 5', null], ['30 35 15 5 10 20 25 40 10 5 7', '10']]) {
    await clearWork(page);
    await box(page).fill(text);
    await page.getByRole('button', { name: /^Run/ }).click();
    await worked(page);
    assert.equal((await shownAnswer(page)).matrices, matrices, `${text}: the chain's matrices named`);
    assert.equal(await page.locator('#console').evaluate((node) => node.open), matrices === null);
  }
});

await check('a picked chain of 1,500 matrices: its count, its order by its ends, Copy and Save give it whole',
  async (page) => {
    await page.addInitScript(() => {
      Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text) => { window.copied = text; } } });
    });
    const mat = chainOf(1500);
    const { answer } = nativeChain(mat);
    await visit(page, pageUrl);
    await pick(page, fileOf('chain-1500.txt', mat));
    await worked(page, 240_000);
    const shown = await shownAnswer(page);
    assert.equal(shown.matrices, '1,500');
    assert.equal(shown.count, grouped(answer.count));
    assert.ok(answer.cheapest.length > 4096, 'the order is long enough to be shortened');
    assert.ok(answer.cheapest.startsWith(shown.start) && answer.cheapest.endsWith(shown.end));
    assert.ok(shown.start.length + shown.end.length < answer.cheapest.length / 2);
    assert.match(shown.size, new RegExp(`${grouped(answer.cheapest.length)} characters long`));
    await page.getByRole('button', { name: 'Copy' }).click();
    await page.locator('#work .copy-said').filter({ hasText: 'Copied.' }).waitFor();
    assert.equal(await page.locator('#work .work-take > :last-child').textContent(), 'Copied.',
                 'the word on Copy comes after the links, and moves none of them');
    assert.equal(await page.evaluate(() => window.copied), answer.cheapest);
    const download = page.waitForEvent('download');
    await page.getByRole('link', { name: 'Save the report (.txt)', exact: true }).click();
    assert.equal((await download).suggestedFilename(), 'chain-1500-report.txt', 'named from the file picked');
    const report = readFileSync(await (await download).path(), 'utf8').split('\n');
    assert.ok(report.includes(`Cheapest order: ${answer.cheapest}`), 'the report holds the order whole');
    assert.ok(report.includes(`Least count for M1 … M1500: ${answer.count}`), 'and the count');
    assert.match(await page.locator('#work').textContent(), /which it gives for chains of up to 100 matrices; this one has 1,500/);
    assert.equal(await page.locator('#status').textContent(), `Least count for M1 … M1500: ${grouped(answer.count)} multiplications.`);
  });

await check('a picked chain of 2,000 with a 0: progress, Cancel ends it at once, the next input runs; ' +
            'run to its end it gives the exact count', async (page) => {
  const mat = chainOf(2000, 777);
  const path = fileOf('chain-2000.txt', mat);
  await holdAnswers(page);
  await visit(page, pageUrl);
  await page.evaluate(() => { window.answersHeld = true; });
  await pick(page, path);
  const bar = page.getByRole('progressbar', { name: 'Working out the chain' });
  await bar.waitFor();
  await page.waitForFunction(() => document.getElementById('progress-bar').hasAttribute('value'), null,
                             { timeout: 60_000 });  // the program says how far it is
  const cancel = page.getByRole('button', { name: 'Cancel' });
  await cancel.click();
  assert.match(await page.locator('#status').textContent(), /^Cancelled/);
  assert.equal(await bar.isVisible(), false);
  await page.evaluate(() => window.releaseAnswers());
  const next = chainOf(12);
  await clearStatus(page);
  await pick(page, fileOf('chain-12.txt', next));
  await worked(page);
  assert.equal((await shownAnswer(page)).count, grouped(nativeChain(next).answer.count), 'the next input runs');
  await clearWork(page);
  await pick(page, path);
  await worked(page, 600_000);
  const shown = await shownAnswer(page);
  assert.equal(shown.count, grouped(nativeChain(mat).answer.count));
  assert.equal(shown.matrices, '2,000');
  assert.equal(await bar.isVisible(), false, 'the bar goes with the run');
});

await check('a picked chain of 200,000 positive matrices ends with what the program gives', async (page) => {
  const mat = chainOf(200_000);
  const native200k = nativeChain(mat);
  await visit(page, pageUrl);
  await pick(page, fileOf('chain-200000.txt', mat));
  await worked(page, 600_000);
  const shown = await shownAnswer(page);
  if (native200k.answer.error) {
    assert.ok(shown.failure.includes(native200k.answer.error.message), shown.failure);
    assert.equal(await page.locator('#work .work-report').textContent(), native200k.err);
  } else {
    assert.equal(shown.count, grouped(native200k.answer.count));
    assert.equal(shown.matrices, '200,000');
    assert.ok(native200k.answer.cheapest.startsWith(shown.start) && native200k.answer.cheapest.endsWith(shown.end));
    assert.equal(await page.locator('#work dd[data-value="worst"]').count(), native200k.answer.worst === null ? 0 : 1);
    assert.equal(await page.locator('#work p.work-note').filter({ hasText: /Hu and Shing's method/ }).count(),
                 native200k.answer.algorithm === 'hu-shing' ? 1 : 0);
  }
  assert.equal(await page.locator('#link').isVisible(), false, 'too long for a link');
  assert.equal(await page.locator('#save-input').isVisible(), false, 'a file picked is not offered to be saved');
  // Typed, an input too long for a link is offered as a file.
  const typed = chainOf(9000).toString();
  await box(page).fill(typed);
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Save the input as a file' }).click();
  assert.equal(readFileSync(await (await download).path(), 'utf8'), typed.replace(/\r\n/g, '\n'), 'the input saved as it was');
});

await check('a chain of 50 matrices goes through a link and back', async (page) => {
  const mat = chainOf(50).toString();
  await visit(page, pageUrl);
  await box(page).fill(mat);
  const link = await page.evaluate(() => document.getElementById('link').href);
  await page.goto('about:blank');
  await page.goto(link);
  await worked(page);
  assert.equal(await box(page).inputValue(), mat.replace(/\r\n/g, '\n'));
  const { answer } = nativeChain(Buffer.from(mat.replace(/\r\n/g, '\n')));
  const shown = await shownAnswer(page);
  assert.deepEqual([shown.matrices, shown.count, shown.cheapest], ['50', grouped(answer.count), answer.cheapest]);
});

await check('a 30-matrix chain on a 360 px phone is no wider than the screen', async (page) => {
  await page.goto(`${pageUrl}#${encodeURIComponent(chainOf(30).toString())}`);
  await worked(page);
  assert.equal(await page.locator('#work table.work-cost tbody tr').count(), 30);
  assert.equal(await page.locator('#work svg.work-tree .work-leaf').count(), 30);
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  assert.ok(widths[0] <= widths[1], `the page is ${widths[0]} px wide on a ${widths[1]} px screen`);
}, { viewport: { width: 360, height: 800 }, isMobile: true, hasTouch: true });

await check('in Russian: a chain\'s answer, the fold, the progress, Отмена, a negative dimension, too few numbers',
  async (page) => {
    await holdAnswers(page);
    await visit(page, `${pageUrl}?lang=ru`);
    await box(page).fill(chainOf(12).toString());
    await page.getByRole('button', { name: /^Запустить/ }).click();
    await worked(page);
    assert.equal(await page.locator('#work dd[data-value="matrices"]').textContent(), '12');
    assert.match(await page.locator('#console-note').textContent(),
                 /^Это запуск самой консольной программы для девяти матриц: она читает только первые десять чисел/);
    await page.evaluate(() => { window.answersHeld = true; });
    await pick(page, fileOf('chain-2000-ru.txt', chainOf(2000, 3)));
    await page.getByRole('progressbar', { name: 'Поиск порядка' }).waitFor();
    await page.getByRole('button', { name: 'Отмена' }).click();
    await page.evaluate(() => window.releaseAnswers());
    assert.equal(await page.locator('#status').textContent(), 'Отменено: запуск для цепочки из 2000 матриц остановлен ' +
                 'до ответа, так что ответа здесь нет. «Запустить» начнёт его заново.');
    const negative = chainOf(2100, 3, -5);
    const { answer, err } = nativeChain(negative);
    assert.equal(answer.error.code, 110);
    await clearWork(page);
    await pick(page, fileOf('chain-2100.txt', negative));
    await worked(page);
    const why = page.locator('#work .work-failure');
    // The program refuses it by its code; the page says so in its own words, the token marked.
    const column = negative.toString().indexOf(' -5 ') + 2;
    assert.equal(await why.locator('.work-why').textContent(), `«-5» в строке 1, столбце ${column},\u00a0— отрицательный ` +
                 'размер (p3 = −5, столбцы M3 и строки M4): у матрицы 0 строк или больше и 0 столбцов или больше.');
    assert.equal(await why.locator('.work-place mark').textContent(), '-5');
    assert.equal(await why.locator('.work-report').textContent(), err.replace('mat.txt', 'chain-2100.txt'),
                 'the program\'s report beside it, naming the file picked');
    await box(page).fill('7');
    await page.getByRole('button', { name: /^Запустить/ }).click();
    assert.match(await page.locator('#status').textContent(), /^Здесь только одно число, а для цепочки нужно хотя бы два/);
  }, { locale: 'ru-RU' });

for (const scheme of ['light', 'dark']) {
  await check(`axe-core finds nothing in a 30-matrix chain, a long run and a cancelled one at 1280 and 360 px (${scheme})`,
    async (page) => {
      const long = fileOf('chain-long.txt', chainOf(2000, 5));
      await holdAnswers(page);
      for (const width of [1280, 360]) {
        await page.setViewportSize({ width, height: 900 });
        await page.goto('about:blank');  // the same address again would not load the page afresh
        await page.goto(`${pageUrl}#${encodeURIComponent(chainOf(30).toString())}`);
        await worked(page);
        assert.deepEqual(await violations(page), [], `${width} px, 30 matrices`);
        await page.evaluate(() => { window.answersHeld = true; });
        await pick(page, long);
        await page.locator('#progress').waitFor();
        assert.deepEqual(await violations(page), [], `${width} px, a long run`);
        await page.getByRole('button', { name: 'Cancel' }).click();
        await page.evaluate(() => window.releaseAnswers());
        assert.deepEqual(await violations(page), [], `${width} px, cancelled`);
      }
    }, { colorScheme: scheme });
}

// What a visitor meets first and after a run, in both languages.
const FIRST = {
  en: { run: 'Run', answer: 'The answer', failed: 'The run failed', file: 'Open a file…', few: /Nothing was run/,
        local: '(it opens this copy of the page, on this computer only)' },
  ru: { run: 'Запустить', answer: 'Ответ', failed: 'Запуск не удался', file: 'Открыть файл…', few: /Ничего не запущено/,
        local: '(она открывает эту копию страницы, и только на этом компьютере)' },
};
const PHONE = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true };

for (const lang of ['en', 'ru']) {
  await check(`a first visit shows the example's answer with no click, focus left alone (${lang})`, async (page) => {
    await page.goto(`${pageUrl}?lang=${lang}`);
    const { out, code } = await result(page);
    assert.equal(out, EXAMPLE_OUTPUT);
    assert.match(code, /: 0$/);
    assert.equal(await page.locator('.work-figures dd[data-value="count"] strong').textContent(),
                 new Intl.NumberFormat(lang).format(19000));
    assert.equal(await page.locator('h2').first().textContent(), FIRST[lang].answer, 'the answer\'s heading is the first');
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  });

  // Run on a phone: the button without a shortcut; the answer, the failure or the status line
  // scrolled into view and focused, and nothing else read out as it changes.
  await check(`Run on a phone brings the answer or the failure into view and focus (${lang})`, async (page) => {
    await visit(page, `${pageUrl}?lang=${lang}`);
    const run = page.getByRole('button', { name: FIRST[lang].run, exact: true });
    assert.equal(await run.getAttribute('aria-keyshortcuts'), null, 'no shortcut on a touch screen');
    for (const [text, focused, heading] of [
      [EXAMPLE_TEXT, '#work > .work-answer', FIRST[lang].answer],
      [BAD, '#work > .work-failure', FIRST[lang].failed],
      ['7', '#status', null],
      ['1 2 3', '#work > .work-answer', FIRST[lang].answer]]) {
      await box(page).fill(text);
      await page.evaluate(() => window.scrollTo(0, 0));
      await clearStatus(page);
      await run.tap();
      await settled(page);
      await page.waitForFunction((selector) => document.activeElement?.matches(selector), focused);
      const place = await page.evaluate(() => {
        const { top, bottom } = document.activeElement.getBoundingClientRect();
        return { top, bottom, scrolled: window.scrollY, height: innerHeight };
      });
      // Its top in view, and all of it where it fits, high enough to be read.
      assert.ok(place.scrolled > 0 && place.top >= -1 && (place.top < place.height * 0.7 || place.bottom <= place.height),
                `${text}: ${JSON.stringify(place)}`);
      if (heading) assert.equal(await page.locator('h2').first().textContent(), heading);
      const live = '[aria-live]:not([aria-live="off"]), [role="alert"]';
      assert.equal(await page.locator(`:is(.work-answer, .work-failure):is(${live}), :is(.work-answer, .work-failure) :is(${live}), #output:is(${live}), #report:is(${live})`).count(),
                   0, 'the answer, the failure and the output are read out by focus, not live as well');
    }
    assert.deepEqual(await violations(page), []);
  }, { ...PHONE, locale: lang });

  await check(`the file button is the page's own, visible and labelled; the picker behind it runs a file (${lang})`,
    async (page) => {
      await visit(page, `${pageUrl}?lang=${lang}`);
      const button = page.locator('label.file-button');
      assert.equal(await button.textContent(), FIRST[lang].file);
      assert.equal(await button.isVisible(), true);
      const picker = page.getByLabel(FIRST[lang].file, { exact: true });
      assert.equal(await picker.getAttribute('type'), 'file');
      const { width, height } = await picker.boundingBox();
      assert.ok(width <= 1 && height <= 1, 'the browser\'s own button is out of sight');
      await picker.focus();
      const ring = (node) => { const style = getComputedStyle(node); return `${style.outlineStyle} ${style.outlineWidth}`; };
      assert.equal(await button.evaluate(ring), 'solid 3px', 'the button shows the picker\'s focus');
      const mat = Buffer.from('30 35 15 5 10 20 25 40 10 5\r\n');
      await clearStatus(page);
      await picker.setInputFiles(fileOf('picked.txt', mat));
      assert.equal((await result(page)).out, nativeRun(mat));
      assert.equal(await page.locator('#file-name').textContent(), 'picked.txt');
      await box(page).fill('1 2 3');
      assert.equal(await page.locator('#file-name').textContent(), '', 'an edit puts the file aside');
    }, { locale: lang });

  await check(`from file:// the link says it opens this copy on this computer; over http it does not (${lang})`,
    async (page) => {
      await visit(page, `${pageUrl}?lang=${lang}`);
      assert.equal(await page.locator('#link-local').textContent(), FIRST[lang].local);
      assert.equal(await page.locator('#link-local').isVisible(), true);
      const served = await serve(dirname(pagePath));
      try {
        await visit(page, `${served.url}/index.html?lang=${lang}`);
        assert.equal(await page.locator('#link').isVisible(), true);
        assert.equal(await page.locator('#link-local').isVisible(), false);
      } finally {
        served.close();
      }
    });
}

// The page's folder over http on a free port, as a site serves it.
async function serve(folder) {
  const { createServer } = await import('node:http');
  const types = { html: 'text/html', js: 'text/javascript' };
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://page').pathname.slice(1);
    try {
      const body = readFileSync(join(folder, name));
      response.writeHead(200, { 'content-type': types[name.split('.').pop()] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

await check('the shortcut is named where there is a keyboard (in both languages), not on a touch screen', async () => {
  for (const [options, name, keys] of [
    [{}, 'Run (Ctrl+Enter)', 'Control+Enter'],
    [{ locale: 'ru-RU' }, 'Запустить (Ctrl+Enter)', 'Control+Enter'],
    [PHONE, 'Run', null],
    [{ ...PHONE, locale: 'ru-RU' }, 'Запустить', null]]) {
    const context = await browser.newContext({ locale: 'en-US', ...options });
    const tab = await context.newPage();
    await visit(tab, pageUrl);
    const run = tab.locator('#run');
    assert.equal(await run.textContent(), name);
    assert.equal(await run.getAttribute('aria-keyshortcuts'), keys);
    await context.close();
  }
});

await check('one focus ring for every control, the keyboard going through the page', async (page) => {
  await visit(page, pageUrl);
  // Counts wide enough that the tree scrolls in its region.
  await box(page).fill('2147483647 -2147483648 2147483647 -2147483648 2147483647 2147483647 -2147483648 2147483647 -2147483648 2147483647');
  await page.getByRole('button', { name: /^Run/ }).click();
  await result(page);
  await page.locator('details.work-every > summary').click();
  await page.locator('#mat').focus();
  const rings = new Map();
  for (let tab = 0; tab < 80; tab += 1) {
    await page.keyboard.press('Tab');
    const { what, ring } = await page.evaluate(() => {
      const node = document.activeElement;
      const shown = node.id === 'file' ? document.querySelector('label.file-button') : node;
      const style = getComputedStyle(shown);
      return { what: `${node.tagName.toLowerCase()}${node.id ? `#${node.id}` : ''}.${node.className}`,
               ring: `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}` };
    });
    if (what !== 'body.') rings.set(what, ring);  // past the last control
  }
  const kinds = [/^button/, /^select/, /^summary/, /^input#file/, /^input#work-step/, /^a#link/, /^a\.work-save/, /^td/,
                 /^div\.work-scroll/, /^textarea/];
  for (const kind of kinds) {
    assert.ok([...rings.keys()].some((what) => kind.test(what)), `the tab order reaches ${kind}: ${[...rings.keys()]}`);
  }
  assert.equal(new Set(rings.values()).size, 1, JSON.stringify(Object.fromEntries(rings)));
  assert.match([...rings.values()][0], /^solid 3px/);
});


rmSync(scratch, { recursive: true });
await finish('page');
