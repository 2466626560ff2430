// Opens the built page from file:// in Debian's chromium, headless, and holds what a new visitor
// meets, with a visitor's own inputs: a student's comma list, a word, a stray x and rows×columns
// pairs (named with their place and a hint, the box marked invalid), numbers read from a sign or a
// prefix, a negative dimension refused in a chain's answer and the page's minus pasted back, ratios
// rounded, the outline of 60 increasing and 500 and 5,000 scattered matrices (walked by keyboard,
// searched, its counts added up) with the drawn tree never under 10 px, the homework's tables on a
// 390 px phone, CSVs and file names from the input, the drop zone, a bad token at the 300,000th
// number of a picked file, the steps' first state, the console run out of a chain's way, and the
// small things (a favicon, the select's size, the corner header, one product). Figures are held
// to the native program's --chain --json, or to the test's own sums over the page's rows; axe-core
// checks each state it opens.
//
//   node web/test/visitor.test.mjs build/web/index.html build/native/matchain
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, frames, launchChromium, visit } from './browser.mjs';

const [pagePath, nativePath] = process.argv.slice(2).map((path) => resolve(path));
if (!nativePath) throw new Error('usage: node web/test/visitor.test.mjs PAGE.html NATIVE-PROGRAM');
const pageUrl = pathToFileURL(pagePath).href;
const browser = await launchChromium();
const { check, finish } = checks(browser);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const scratch = mkdtempSync(join(tmpdir(), 'matchain-visitor-'));
const HOMEWORK = '30 35 15 5 10 20 25';  // the textbook's six matrices
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A chain of `n` matrices: dimensions 1 … 97 in a fixed scatter (as the page's suite makes them),
// or increasing.
const scattered = (n) => Array.from({ length: n + 1 }, (_, d) => 1 + ((d * 7919 + 13) % 97)).join(' ');
const increasing = (n) => Array.from({ length: n + 1 }, (_, d) => d + 1).join(' ');

// The native program's --chain --json answer for `mat` (bytes or text).
function nativeChain(mat) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-visitor-run-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), mat);
    const run = spawnSync(nativePath, ['--chain', '--json', 'mat.txt'], { cwd: folder, maxBuffer: 1 << 30 });
    return JSON.parse(run.stdout.toString());
  } finally {
    rmSync(folder, { recursive: true });
  }
}
const fileOf = (name, bytes) => {
  const path = join(scratch, name);
  writeFileSync(path, bytes);
  return path;
};
const grouped = (lang, count) => new Intl.NumberFormat(lang, lang === 'ru' ? { useGrouping: 'min2' } : {})
  .format(BigInt(count)).replace('-', '\u2212');
const box = (page) => page.locator('#mat');
// Runs `text` from the box (or picks the file at `path`) and waits for the work or the word that
// nothing was run.
async function runOf(page, { text = null, path = null } = {}) {
  await page.evaluate(() => {
    document.getElementById('work').removeAttribute('data-work');
    document.getElementById('status').textContent = '';
  });
  if (path) {
    await page.locator('#file').setInputFiles(path);
  } else {
    await box(page).fill(text);
    await page.locator('#run').click();
  }
  await page.waitForFunction(() => document.getElementById('work').dataset.work ||
    /Nothing was run|Ничего не запущено/.test(document.getElementById('status').textContent), null, { timeout: 300_000 });
}
const status = (page) => page.locator('#status').textContent();
async function violations(page) {
  await frames(page);
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const found = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] } });
    return found.violations.map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target).join(' ')}`);
  });
}

// A student's slips, each named with its place whatever the count of tokens, with a hint for the
// usual ones.
const SLIPS = [
  ['30,35,15,5,10,20,25', '“30,35,15,5,10,20,25” on line 1, column 1 is not a number: “,” is not a decimal digit.',
   'Separate the numbers with spaces or line ends, not “,”: 30 35 15 5 10 20.'],
  ['30;35;15', '“30;35;15” on line 1, column 1 is not a number: “;” is not a decimal digit.',
   'Separate the numbers with spaces or line ends, not “;”: 30 35 15.'],
  ['30, 35, 15', '“30,” on line 1, column 1 is not a number: “,” is not a decimal digit.',
   'Separate the numbers with spaces or line ends, not “,”: 30 35 15 5.'],
  ['abc', '“abc” on line 1, column 1 is not a number: “a” is not a decimal digit.', null],
  ['30 35 x 5', '“x” on line 1, column 7 is not a number: “x” is a letter; a dimension is written in digits, as 35.', null],
  ['30 35 $ 5', '“$” on line 1, column 7 is not a number: no digits follow “$”, so there is no number to read.', null],
  ['30x35 35x15', '“30x35” on line 1, column 1 is not a number: “x” is not a decimal digit.',
   'Type each dimension once, not as rows×columns pairs: 30×35 followed by 35×15 is typed 30 35 15.'],
];

await check('a student\'s slips are named with their place and a hint; the box is invalid until edited', async (page) => {
  await visit(page, pageUrl);
  assert.equal(await page.getByLabel('The chain\'s dimensions', { exact: true }).count(), 1, 'the box says what to type');
  for (const [text, said, hint] of SLIPS) {
    await runOf(page, { text });
    assert.equal(await status(page), said, text);
    assert.equal(await page.locator('#work .work-hint').count(), hint ? 1 : 0, text);
    if (hint) assert.equal(await page.locator('#work .work-hint').textContent(), hint);
    assert.equal(await box(page).getAttribute('aria-invalid'), 'true', `${text}: the box is marked`);
  }
  assert.deepEqual(await violations(page), [], 'a failure with its hint');
  await box(page).press('End');
  await box(page).type(' ');
  assert.equal(await box(page).getAttribute('aria-invalid'), null, 'an edit takes the mark away');
  await runOf(page, { text: '7' });
  assert.match(await status(page), /^There is one number here, and a chain needs at least two/);
  assert.equal(await box(page).getAttribute('aria-invalid'), null, 'one number is not a slip');
});

// The page's own Russian text as a reader sees it (the program's output and report left out):
// each dash after a no-break space, no straight quotes.
const russianFaults = (page) => page.evaluate(() => {
  const faults = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('pre, code, script, style, noscript, [lang="en"], #output, #report')) continue;
    const text = node.textContent;
    if (/(^|[^\u00a0])[—–]/.test(text.replace(/^[—–]/, '\u00a0—')) || /"/.test(text)) faults.push(text.trim().slice(0, 80));
  }
  return faults;
});

await check('in Russian: the slips in Russian words, Russian typography', async (page) => {
  await visit(page, `${pageUrl}?lang=ru`);
  for (const text of [HOMEWORK, '30 35 15 5 10 20 25 40 10 5', '30 -35 15', increasing(70)]) {
    await runOf(page, { text });
    await page.locator('#work details').evaluateAll((parts) => parts.forEach((part) => { part.open = true; }));
    assert.deepEqual(await russianFaults(page), [], text);
  }
  await runOf(page, { text: '30,35,15' });
  assert.equal(await status(page), '«30,35,15» в строке 1, столбце 1,\u00a0— не число: «,»\u00a0— не десятичная цифра.');
  assert.equal(await page.locator('#work .work-hint').textContent(),
               'Разделяйте числа пробелами или переводами строки, а не «,»: 30 35 15.');
  await runOf(page, { text: '30 35 x 5' });
  assert.equal(await status(page), '«x» в строке 1, столбце 7,\u00a0— не число: «x»\u00a0— буква, а размер записывается цифрами, например 35.');
  assert.equal(await page.locator('label[for="mat"]').textContent(), 'Размеры цепочки');
  assert.match(await page.locator('#mat-hint').textContent(), /N\u00a0−\u00a01 матриц/);
}, { locale: 'ru-RU' });

await check('numbers written with a sign or a prefix are said as the program read them', async (page) => {
  await visit(page, pageUrl);
  await runOf(page, { text: '0x1E 35 +30 $1F' });
  const json = nativeChain('0x1E 35 +30 $1F');
  assert.deepEqual(json.dims, [30, 35, 30, 31]);
  assert.equal(await page.locator('#work .work-read-as').textContent(),
               'Read as: 0x1E as 30 (hexadecimal); +30 as 30; $1F as 31 (hexadecimal).');
  await runOf(page, { text: HOMEWORK });
  assert.equal(await page.locator('#work .work-read-as').count(), 0, 'plain digits need no word');
});

await check('a negative dimension is refused in a chain\'s answer, its token marked; the page\'s minus pastes back',
  async (page) => {
    await visit(page, pageUrl);
    for (const [text, said] of [
      ['30 -35 15', '“-35” on line 1, column 4 is a negative dimension (p1 = −35, the columns of M1 and the rows of M2): ' +
                    'a matrix has 0 rows or more, and 0 columns or more.'],
      ['-2147483648 2147483647 -2147483648 2147483647', '“-2147483648” on line 1, column 1 is a negative dimension ' +
       '(p0 = −2,147,483,648, the rows of M1): a matrix has 0 rows or more, and 0 columns or more.'],
      ['5 5\n5 5 5 5 5 5 5 5 5 -1', '“-1”, the 12th number, on line 2, column 19 is a negative dimension ' +
       '(p11 = −1, the columns of M11): a matrix has 0 rows or more, and 0 columns or more.']]) {
      await runOf(page, { text });
      assert.equal(await status(page), said, text);
      assert.equal(await page.locator('#work .work-place mark').textContent(), said.slice(1, said.indexOf('”')));
      assert.equal(await page.locator('#work .work-answer').count(), 0, 'no count drawn from it');
    }
    await page.locator('#work .work-select').click();
    assert.equal(await page.evaluate(() => {
      const node = document.getElementById('mat');
      return node.value.slice(node.selectionStart, node.selectionEnd);
    }), '-1', 'Select it in the box selects the token');
    // A zero stays a dimension; the answer says what it does.
    await runOf(page, { text: '1 2 0 3' });
    assert.equal(await page.locator('#work dd[data-value="count"] strong').textContent(), '0');
    assert.match(await page.locator('#work .work-note').first().textContent(), /^A dimension of 0 is taken as it is/);
    // The minus the page writes, typed or pasted back, is the program's.
    await box(page).fill('');
    await box(page).type('30 \u221235 15');
    assert.equal(await box(page).inputValue(), '30 -35 15');
    await page.locator('#run').click();
    await page.locator('#work[data-work="failure"]').waitFor();
    assert.match(await status(page), /^“-35” on line 1, column 4 is a negative dimension/);
    // Ten numbers are the console program's run, which takes them as they are.
    await runOf(page, { text: '30 -35 15 5 10 20 25 40 10 5' });
    assert.equal(await page.locator('#work').getAttribute('data-work'), 'answer');
  });

// The ratio a count is of the least, rounded half up to two places, in BigInt.
const rounded = (part, whole) => Number((BigInt(part) * 200n / BigInt(whole) + 1n) / 2n) / 100;

await check('ratios are rounded to the digits shown, in English and Russian, in every place', async (page) => {
  for (const lang of ['en', 'ru']) {
    await visit(page, `${pageUrl}?lang=${lang}`);
    for (const text of [HOMEWORK, '10 20 30 40 30', '2 3 1 2 7 5 4 1 9 8 3 2', '40 20 30 10 30 41 17 23 9 13 2']) {
      const json = nativeChain(text);
      await runOf(page, { text });
      for (const name of ['leftToRight', 'worst']) {
        if (json[name] === json.count) continue;
        const times = new Intl.NumberFormat(lang, { maximumFractionDigits: 2 }).format(rounded(json[name], json.count));
        const shown = await page.locator(`#work dd[data-value="${name}"]`).textContent();
        assert.ok(shown.includes(lang === 'en' ? `(${times} times the least)` : `(в ${times} раз`), `${text} ${name}: ${shown}`);
      }
    }
    await runOf(page, { text: HOMEWORK });
    assert.equal(await page.locator('#work dd[data-value="leftToRight"]').textContent(),
                 lang === 'en' ? '40,500 (2.68 times the least)' : '40\u00a0500 (в 2,68 раза больше наименьшего)');
  }
});


// The depth of Mm (the root at 1) in `order`, a bracketing as the program writes one: one more
// than the brackets open around it, and one more for the whole product's level.
function depthIn(order, m) {
  const at = order.search(new RegExp(`M${m}(?!\\d)`));
  let open = 0;
  for (const c of order.slice(0, at)) open += c === '(' ? 1 : c === ')' ? -1 : 0;
  // Every factor of two or more matrices is in brackets, so a matrix is one level below the
  // innermost bracket around it, which is one below the level it stands on, from the root's.
  return open + 2;
}

// The outline's rows as shown: [level, expanded, text].
const rowsOf = (page) => page.locator('#work [role="tree"] [role="treeitem"]').evaluateAll((items) => items.map((item) =>
  [Number(item.getAttribute('aria-level')), item.getAttribute('aria-expanded'),
   item.querySelector('.work-outline-words').textContent]));
const focused = (page) => page.evaluate(() => document.activeElement.querySelector('.work-outline-words')?.textContent ?? null);
// A product's row: its sub-chain, size and count, as numbers.
function rowFigures(text) {
  const [, first, last, rows, cols, count] = /^M(\d+)(?: … M(\d+))? · ([\d,]+)×([\d,]+)(?: · ([\d,]+) multiplications?)?$/.exec(text);
  const number = (value) => (value === undefined ? null : BigInt(value.replaceAll(',', '')));
  return { first: Number(first), last: Number(last ?? first), rows: number(rows), cols: number(cols), count: number(count) };
}

for (const [name, mat, n] of [['60 increasing', increasing(60), 60], ['500 scattered', scattered(500), 500],
                              ['5,000 scattered', scattered(5000), 5000]]) {
  await check(`the outline of ${name}: walked by keyboard, searched, its counts the sums of its rows`, async (page) => {
    const json = nativeChain(mat);
    await visit(page, pageUrl);
    await runOf(page, { path: fileOf(`${n}.txt`, mat) });
    const tree = page.locator('#work [role="tree"]');
    await tree.waitFor();
    const [root] = await rowsOf(page);
    assert.deepEqual(root.slice(0, 2), [1, 'true'], 'the root, open');
    const whole = rowFigures(root[2]);
    assert.deepEqual(whole, { first: 1, last: n, rows: BigInt(json.dims[0]), cols: BigInt(json.dims[n]), count: BigInt(json.count) });
    // Keyboard: the root is the tab stop; Right goes to its first child, Left back, Left closes.
    await tree.locator('[tabindex="0"]').focus();
    await page.keyboard.press('ArrowRight');
    const child = rowFigures(await focused(page));
    assert.equal(child.first, 1);
    await page.keyboard.press('ArrowLeft');
    assert.equal(await focused(page), root[2]);
    await page.keyboard.press('ArrowLeft');
    assert.equal((await rowsOf(page)).length, 1, 'Left closes the root');
    await page.keyboard.press('Enter');
    assert.equal((await rowsOf(page)).length, 3, 'Enter opens it');
    // Search: the path to a matrix opens, each product on it the sum of its two rows and its own product.
    const m = Math.ceil(n * 0.6);
    await page.getByLabel('Find a matrix').fill(`M${m}`);
    await page.getByRole('button', { name: 'Find', exact: true }).click();
    const at = rowFigures(await focused(page));
    assert.deepEqual([at.first, at.last, at.rows, at.cols], [m, m, BigInt(json.dims[m - 1]), BigInt(json.dims[m])]);
    const depth = depthIn(json.cheapest, m);
    assert.equal(await page.evaluate(() => Number(document.activeElement.getAttribute('aria-level'))), depth);
    assert.equal(await page.locator('#work .work-outline-found').textContent(),
                 `M${m} is on level ${grouped('en', depth)}; the rows on the way to it are open.`);
    const rows = await rowsOf(page);
    const dims = json.dims.map(BigInt);
    const figures = rows.map(([level, expanded, text]) => ({ level, expanded, ...rowFigures(text) }));
    let checked = 0;
    figures.forEach((row, r) => {
      if (row.expanded !== 'true') return;
      // Its two children: the next rows one level down.
      const kids = figures.slice(r + 1).filter((other, o, after) => other.level === row.level + 1 &&
        after.slice(0, o).every((between) => between.level > row.level));
      assert.equal(kids.length, 2, `M${row.first} … M${row.last} has two rows under it`);
      const [left, right] = kids;
      assert.deepEqual([left.first, left.last + 1, right.last], [row.first, right.first, row.last]);
      assert.equal(row.count, (left.count ?? 0n) + (right.count ?? 0n) + dims[row.first - 1] * dims[left.last] * dims[row.last]);
      checked += 1;
    });
    assert.ok(checked >= depth - 1, `every product on the path adds up (${checked})`);
    // However deep, a row's words start within the outline's left part, on a phone's width too.
    for (const width of [1280, 390]) {
      await page.setViewportSize({ width, height: 844 });
      const far = await tree.evaluate((node) => {
        const box = node.getBoundingClientRect();
        return Math.max(...[...node.querySelectorAll('.work-outline-words')].map((words) =>
          (words.getBoundingClientRect().left - box.left) / box.width));
      });
      assert.ok(far < 0.6, `at ${width} px the deepest row's words start ${(far * 100).toFixed(0)}% across`);
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.getByLabel('Find a matrix').fill(`M${n + 1}`);
    await page.getByRole('button', { name: 'Find', exact: true }).click();
    assert.equal(await page.locator('#work .work-outline-found').textContent(),
                 `“M${n + 1}” is not a matrix of this chain: type one of M1 … M${n}, as M3 or 3.`);
    // What is drawn, and the real limit of each view that is not.
    const limits = await page.locator('#work .work-limit > h2 + p').allTextContents();
    if (n <= 60) {
      assert.equal(await page.locator('#work svg.work-tree').count(), 1);
      assert.deepEqual(limits, [`The cost table and its steps are drawn for chains of up to 30 matrices; this one has ${n}.`]);
      assert.equal(await page.locator(`#work .work-limit a[download="${n}-cost.csv"]`).count(), 1, 'its tables as CSV');
      await page.locator('.work-zoom-fit').click();
      if ((await page.locator('.work-zoom-fit').getAttribute('aria-pressed')) !== 'true') await page.locator('.work-zoom-fit').click();
      const px = await page.locator('#work svg.work-tree').evaluate((svg) =>
        (svg.getBoundingClientRect().width / svg.viewBox.baseVal.width) * Number(svg.getAttribute('font-size')));
      assert.ok(px >= 10 - 0.01, `fitted, its text is ${px.toFixed(1)} px`);
    } else {
      assert.equal(await page.locator('#work svg.work-tree').count(), 0);
      assert.equal(limits[0], `The tree is drawn for chains of up to 60 matrices, whose text stays legible; this one has ` +
                   `${grouped('en', n)}. The outline above is the same tree, branch by branch.`);
      assert.match(limits[1], /which it gives for chains of up to 100 matrices; this one has/);
    }
    assert.deepEqual(await violations(page), []);
  });
}

await check('the homework on a 390 px phone: the answer cell and the products\' total in view, the steps by the table',
  async (page) => {
    for (const lang of ['en', 'ru']) {
      await visit(page, `${pageUrl}?lang=${lang}`);
      await runOf(page, { text: HOMEWORK });
      await frames(page);
      const cell = page.locator('#work td.work-cell[data-first="1"][data-last="6"]');
      await cell.scrollIntoViewIfNeeded();
      await frames(page);
      const seen = await page.evaluate(() => {
        const box = (node) => node.getBoundingClientRect();
        const cellBox = box(document.querySelector('#work td.work-cell[data-first="1"][data-last="6"]'));
        const region = box(document.querySelector('#work .work-table .work-scroll'));
        const caption = box(document.querySelector('#work .work-cost caption'));
        return { cell: [cellBox.left, cellBox.right], region: [region.left, region.right], caption: [caption.left, caption.right],
                 width: innerWidth, page: document.documentElement.scrollWidth };
      });
      assert.ok(seen.page <= seen.width, `${lang}: the page is no wider than the screen`);
      assert.ok(seen.cell[0] >= seen.region[0] - 1 && seen.cell[1] <= seen.region[1] + 1 && seen.cell[1] <= seen.width,
                `${lang}: M1 … M6 in view: ${JSON.stringify(seen)}`);
      assert.ok(seen.caption[0] >= 0, `${lang}: the table's caption starts in view`);
      assert.equal(await cell.locator('.work-cell-count').textContent(), grouped(lang, 15125));
      // The steps' slider right under the table.
      const gap = await page.evaluate(() => document.querySelector('#work .work-steps input[type="range"]').getBoundingClientRect().top -
        document.querySelector('#work .work-table .work-scroll').getBoundingClientRect().bottom);
      assert.ok(gap < 844 / 2, `${lang}: the slider is ${gap.toFixed(0)} px below the table`);
      await page.locator('#work details.work-products > summary').tap();
      const total = page.locator('#work .work-products td[data-value="total"]');
      await total.scrollIntoViewIfNeeded();
      const products = await page.evaluate(() => {
        const box = (node) => node.getBoundingClientRect();
        return { total: box(document.querySelector('#work .work-products td[data-value="total"]')).right,
                 table: box(document.querySelector('#work .work-products table')).right,
                 caption: box(document.querySelector('#work .work-products .work-caption')).right, width: innerWidth };
      });
      assert.ok(products.total <= products.width && products.table <= products.width + 1,
                `${lang}: the products and their total fit: ${JSON.stringify(products)}`);
      assert.ok(products.caption <= products.width, `${lang}: the caption whole`);
      assert.equal(await total.textContent(), grouped(lang, 15125));
      assert.deepEqual(await violations(page), [], `${lang}, the phone`);
    }
  }, PHONE);

// The text a link saves: the link followed, its download held, the file read from its address.
const savedText = (page, file) => page.locator(`#work a[download="${file}"]`).evaluate(async (node) => {
  const hold = (event) => event.preventDefault();
  window.addEventListener('click', hold);
  node.click();
  window.removeEventListener('click', hold);
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(await (await fetch(node.href)).arrayBuffer());
});

await check('files are named from the input; CSVs open right in a spreadsheet of the page\'s language; the report has the products',
  async (page) => {
    const json = nativeChain(HOMEWORK);
    for (const [lang, comma, linkNames] of [
      ['en', ',', ['Save the report (.txt)', 'Save the answer (.json)', 'Save the products (.csv)', 'Save the cost table (.csv)', 'Save the cut table (.csv)']],
      ['ru', ';', ['Сохранить отчёт (.txt)', 'Сохранить ответ (.json)', 'Сохранить произведения (.csv)', 'Сохранить таблицу стоимостей (.csv)', 'Сохранить таблицу разрезов (.csv)']]]) {
      await visit(page, `${pageUrl}?lang=${lang}`);
      await runOf(page, { text: HOMEWORK });
      assert.deepEqual(await page.locator('#work a[download]').evaluateAll((links) => links.map((link) => link.download)),
                       ['chain-6-report.txt', 'chain-6-order.json', 'chain-6-products.csv', 'chain-6-cost.csv', 'chain-6-cuts.csv']);
      assert.deepEqual(await page.locator('#work a[download]').allTextContents(), linkNames);
      await runOf(page, { path: fileOf('five.txt', `${HOMEWORK}\n`) });
      const names = await page.locator('#work a[download]').evaluateAll((links) => links.map((link) => link.download));
      assert.deepEqual(names, ['five-report.txt', 'five-order.json', 'five-products.csv', 'five-cost.csv', 'five-cuts.csv']);
      const products = await savedText(page, 'five-products.csv');
      assert.ok(products.startsWith('\uFEFF'), 'a byte-order mark');
      const rows = products.slice(1).trimEnd().split('\r\n').map((line) => line.split(comma));
      assert.equal(rows[0].length, 8, rows[0].join('|'));
      // The numeric factors rebuild the order and add up to the least count.
      const made = new Map();
      let total = 0n;
      for (const [, a, b, c, d, r, cols, count] of rows.slice(1).map((row) => row.map(Number))) {
        assert.equal(b + 1, c);
        const factor = (i, j) => (i === j ? `M${i}` : `(${made.get(`${i},${j}`)})`);
        made.set(`${a},${d}`, factor(a, b) + factor(c, d));
        assert.deepEqual([r, cols], [json.dims[a - 1], json.dims[d]]);
        assert.equal(count, json.dims[a - 1] * json.dims[b] * json.dims[d]);
        total += BigInt(count);
      }
      assert.equal(made.get('1,6'), json.cheapest);
      assert.equal(total, BigInt(json.count));
      const cost = (await savedText(page, 'five-cost.csv')).slice(1).trimEnd().split('\r\n').map((line) => line.split(comma));
      assert.deepEqual(cost[1].slice(1), json.cost[0]);
      const report = (await savedText(page, 'five-report.txt')).split('\n');
      const listed = report.slice(report.findIndex((line) => /^(The products|Произведения)/.test(line)) + 1).filter(Boolean);
      assert.deepEqual(listed, rows.slice(1).map(([step, a, b, c, d, r, cols, count]) =>
        `${step}. ${a === b ? `M${a}` : `M${a} … M${b}`} · ${c === d ? `M${c}` : `M${c} … M${d}`} = ${r}×${cols}: ${count}`));
      assert.equal(await page.locator('#save-input').isVisible(), false, 'no Save of the file just opened');
    }
  });

await check('a drop zone: said in both languages, it shows a file dragged over, and a drop runs it', async (page) => {
  for (const [lang, hint, now] of [['en', 'or drop one here', 'Drop the file to open and run it'],
                                   ['ru', 'или перетащите его сюда', 'Отпустите файл, чтобы открыть и запустить его']]) {
    await visit(page, `${pageUrl}?lang=${lang}`);
    assert.equal(await page.locator('#drop-hint').textContent(), hint);
    assert.equal(await page.locator('#drop-hint').isVisible(), true);
    const files = await page.evaluateHandle((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], 'dropped.txt', { type: 'text/plain' }));
      return data;
    }, HOMEWORK);
    const borderOf = () => page.locator('#drop').evaluate((node) => getComputedStyle(node).borderTopColor);
    const still = await borderOf();
    await page.dispatchEvent('#mat', 'dragenter', { dataTransfer: files });
    assert.equal(await page.locator('#drop').getAttribute('data-dragging'), '');
    assert.equal(await page.locator('#drop-hint').textContent(), now);
    assert.notEqual(await borderOf(), still, 'the zone looks different');
    assert.deepEqual(await violations(page), [], `${lang}: dragging`);
    await page.dispatchEvent('#mat', 'dragleave', { dataTransfer: files });
    assert.equal(await page.locator('#drop').getAttribute('data-dragging'), null);
    await page.evaluate(() => document.getElementById('work').removeAttribute('data-work'));
    await page.dispatchEvent('#mat', 'dragenter', { dataTransfer: files });
    await page.dispatchEvent('#mat', 'drop', { dataTransfer: files });
    await page.locator('#work[data-work="answer"]').waitFor();
    assert.equal(await page.locator('#drop').getAttribute('data-dragging'), null);
    assert.equal(await page.locator('#work dd[data-value="count"] strong').textContent(), grouped(lang, 15125));
    assert.equal(await page.locator('#file-name').textContent(), 'dropped.txt');
  }
});

await check('a bad token at the 300,000th number of a picked file: that file, grouped figures, which number, a line from a token',
  async (page) => {
    const numbers = Array.from({ length: 300_000 }, (_, k) => String(1 + ((k * 7919 + 13) % 9_999_991)));
    numbers[299_999] = '12a4';
    const lines = [];
    for (let at = 0; at < numbers.length; at += 20) lines.push(numbers.slice(at, at + 20).join(' '));
    const text = `${lines.join('\n')}\n`;
    const column = lines.at(-1).length - 3;
    await visit(page, pageUrl);
    await runOf(page, { path: fileOf('bad300k.txt', text) });
    assert.equal(await status(page), `“12a4”, the 300,000th number, on line 15,000, column ${column} is not a number: ` +
                 '“a” is not a decimal digit.');
    assert.equal(await page.locator('#work .work-report').textContent(), `matchain: bad300k.txt:15000:${column}: invalid number '12a4'\n`);
    const line = await page.locator('#work .work-place').textContent();
    const before = line.slice(1, line.indexOf('12a4'));  // after the '…'
    assert.ok(line.startsWith('…') && lines.at(-1).includes(` ${before}12a4`), `the line begins at a token: ${line}`);
    assert.equal(await page.locator('#save-input').isVisible(), false, 'no Save of the file just opened');
    assert.equal(await box(page).getAttribute('aria-invalid'), null, 'the file is not in the box');
    assert.deepEqual(await violations(page), [], 'a failure deep in a file');
    // A dimension is named p0 … pn, as Mi is p(i−1)×p(i), whatever the program's message counts from.
    const long = Array.from({ length: 2101 }, (_, d) => (d === 1500 ? -1 : 1 + (d % 50))).join(' ');
    await runOf(page, { path: fileOf('long.txt', long) });
    assert.match(await status(page), /^“-1”, the 1,501st number, on line 1, column [\d,]+ is a negative dimension \(p1500 = −1, the columns of M1500 and the rows of M1501\)/);
  });

await check('the steps open on their last step, the whole table filled and its cell marked; a cell picked agrees with every step',
  async (page) => {
    await visit(page, pageUrl);
    await runOf(page, { text: HOMEWORK });
    const slider = page.locator('#work .work-steps input[type="range"]');
    const marks = () => page.evaluate(() => ({
      later: document.querySelectorAll('#work td.work-later').length,
      current: [...document.querySelectorAll('#work td.work-current')].map((td) => `${td.dataset.first},${td.dataset.last}`),
      step: document.querySelector('#work .work-step-name').textContent,
      picked: document.querySelector('#work .work-picked').textContent }));
    assert.equal(await slider.inputValue(), '15');
    assert.deepEqual(await marks(), { later: 0, current: ['1,6'], step: 'Step 15 of 15: M1 … M6', picked: '' });
    // The steps in the order the table is filled: pairs, then triples, …
    const order = [];
    for (let span = 1; span < 6; span += 1) for (let i = 1; i + span <= 6; i += 1) order.push([i, i + span]);
    await slider.focus();
    await slider.press('Home');
    assert.deepEqual(await marks(), { later: 14, current: ['1,2'], step: 'Step 1 of 15: M1 … M2', picked: '' });
    await page.locator('#work td.work-cell[data-first="2"][data-last="5"]').click();
    const step = order.findIndex(([i, j]) => i === 2 && j === 5) + 1;
    for (let at = 1; at <= 15; at += 1) {
      await slider.fill(String(at));
      const shown = await marks();
      const blank = await page.locator('#work td.work-cell[data-first="2"][data-last="5"]').evaluate((td) => td.classList.contains('work-later'));
      assert.equal(blank, at < step, `step ${at}`);
      assert.equal(shown.picked, at < step
        ? `M2 … M5 is not filled yet at this step; step ${step} fills it. It is the product of M2 … M3 and M4 … M5, whose cells are marked.`
        : 'M2 … M5: 7,125 multiplications. It is the product of M2 … M3 and M4 … M5, whose cells are marked.', `step ${at}`);
      if (at === step - 1) assert.deepEqual(await violations(page), [], 'a cell picked, not filled yet');
    }
  });

await check('a chain of six reads cleanly: the console run folded at the end, its note inside it; the intro about any chain',
  async (page) => {
    await visit(page, pageUrl);
    assert.doesNotMatch(await page.locator('[data-t="page.intro"]').textContent(), /nine|mat\.txt/);
    await runOf(page, { text: HOMEWORK });
    assert.equal(await page.locator('#console').evaluate((node) => node.open), false);
    assert.equal(await page.locator('#console-note').isVisible(), false, 'its note is inside the fold');
    await page.locator('#console > summary').click();
    assert.match(await page.locator('#console-note').textContent(), /nine-matrix console program's own run[^]*The chain's answer is above\.$/);
    await runOf(page, { text: '30 35 15 5 10 20 25 40 10 5' });
    assert.equal(await page.locator('#console').evaluate((node) => node.open), true, 'ten numbers are its own run, open');
  });

await check('the small things: a favicon, the select as large as the text, the corner header read out, one product, Russian labels',
  async (page) => {
    await visit(page, pageUrl);
    assert.match(await page.locator('link[rel="icon"]').getAttribute('href'), /^data:image\/svg\+xml,/);
    await runOf(page, { text: HOMEWORK });
    const sizes = await page.evaluate(() => [getComputedStyle(document.body).fontSize,
      getComputedStyle(document.querySelector('#work .work-tree-section select')).fontSize]);
    assert.equal(sizes[1], sizes[0]);
    assert.equal(await page.locator('#work .work-corner').evaluate((th) => th.querySelector('.work-hidden').textContent),
                 'Row: the first matrix; column: the last');
    assert.equal(await page.locator('#work .work-corner [aria-hidden="true"]').count(), 1);
    assert.match(await page.locator('#mat-hint').textContent(), /N\u00a0−\u00a01 matrices/);
    await runOf(page, { text: '30 35 15' });
    assert.equal(await page.locator('#work details.work-products > summary').textContent(), 'The one product to compute');
    assert.deepEqual(await violations(page), [], 'two matrices');
    await visit(page, `${pageUrl}?lang=ru`);
    await runOf(page, { text: HOMEWORK });
    assert.equal(await page.locator('#work .work-figures dt').first().textContent(), 'Число матриц');
    assert.equal(await page.locator('#work .work-figures dt').nth(1).textContent(),
                 'Наименьшее число умножений для M1\u00a0…\u00a0M6');
  });

await check('over http the page asks for nothing it lacks (no favicon.ico)', async (page) => {
  const { createServer } = await import('node:http');
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    const file = request.url.split('?')[0].replace(/^\/$/, '/index.html');
    try {
      const body = readFileSync(join(dirname(pagePath), file));
      response.writeHead(200, { 'content-type': file.endsWith('.js') ? 'text/javascript' : 'text/html' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  try {
    await visit(page, `http://127.0.0.1:${server.address().port}/index.html`);
    await frames(page);
    assert.deepEqual(asked.filter((url) => !/^\/(index\.html|matchain\.js)/.test(url)), []);
  } finally {
    server.close();
  }
});

rmSync(scratch, { recursive: true, force: true });
await finish('visitor');
