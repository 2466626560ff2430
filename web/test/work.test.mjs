// Opens the built page in headless chromium and holds the work it shows to the native program's
// own --json answer on the same bytes (ten numbers), or its --chain --json answer (any other
// count): the answer, every prefix, every cell of the cost table, the trees, every step's
// candidates and the gloss, for the example, edge cases, random inputs and random chains of 10 to
// 60 matrices. It walks the table and the steps by keyboard, holds a failure's token and place,
// checks that input is never read as markup and that the page never scrolls sideways, and saves a
// desktop and a phone screenshot beside the page (page-desktop.png, page-phone.png).
//
//   node web/test/work.test.mjs build/web/index.html build/native/matchain [SEED]
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, frames, launchChromium, visit } from './browser.mjs';

const [pagePath, nativePath] = process.argv.slice(2, 4).map((path) => resolve(path));
if (!nativePath) throw new Error('usage: node web/test/work.test.mjs PAGE.html NATIVE-PROGRAM [SEED]');
const pageUrl = pathToFileURL(pagePath).href;
const seed = Number(process.argv[4] ?? Date.now() % 1e9);
const EXAMPLE = '30 35 15 5 10 20 25 40 10 5\n';

// What the native program gives for `mat` (bytes) with `args`: its standard output and error.
function native(mat, args) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-work-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), mat);
    const run = spawnSync(nativePath, args, { cwd: folder, input: '\n' });
    return { out: run.stdout.toString('latin1'), err: run.stderr.toString('latin1'), code: run.status };
  } finally {
    rmSync(folder, { recursive: true });
  }
}
const nativeJson = (mat) => JSON.parse(native(mat, ['--json']).out);
const CHAIN = ['--chain', '--json', 'mat.txt'];
const nativeChain = (mat) => JSON.parse(native(mat, CHAIN).out);
// The arguments of --chain --json for the method the page orders a chain by: the DP up to 100
// matrices (and up to 2,000 with a dimension below 1), Hu and Shing's method past 100.
function pageChainArgs(mat) {
  const { dims } = nativeChain(mat);
  const fast = dims && dims.length > 101 && dims.every((dim) => dim >= 1);
  return fast ? ['--chain', '--json', '--algorithm', 'hu-shing', 'mat.txt'] : CHAIN;
}
// The arguments of the run whose work the page draws: --json for ten numbers, else --chain --json.
function workArgs(mat) {
  const numbers = mat.toString('latin1').split('\x1a')[0].split(/[\x00-\x19\x1b-\x20]+/).filter(Boolean);
  return numbers.length === 10 ? ['--json'] : CHAIN;
}

// Random numbers, the same for one seed (mulberry32).
let randomState = seed;
function next() {
  randomState = (randomState + 0x6d2b79f5) | 0;
  let x = Math.imul(randomState ^ (randomState >>> 15), 1 | randomState);
  x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
  return ((x ^ (x >>> 14)) >>> 0) / 2 ** 32;
}
const below = (n) => Math.floor(next() * n);

// Random inputs of ten numbers: many ties (small dimensions), zeros and negatives, wide values,
// hexadecimal numbers and odd separators.
function randomInputs(count) {
  const kinds = [
    () => String(1 + below(4)),
    () => String(1 + below(60)),
    () => String(below(11) - 3),
    () => String(below(2 ** 32) - 2 ** 31),
    () => `$${(1 + below(255)).toString(16).toUpperCase()}`,
  ];
  const separators = [' ', '  ', '\t', '\r\n', '\n\n'];
  return Array.from({ length: count }, (_, n) => {
    const kind = kinds[n % kinds.length];
    const numbers = Array.from({ length: 10 }, () => kind());
    return numbers.map((number) => number + separators[below(separators.length)]).join('');
  });
}

// A count as the page writes it in `lang`.
// A count as the page writes it in `lang`, a negative one with the minus sign.
// Russian does not group four digits (1300, 19 000).
const grouped = (lang, count) => new Intl.NumberFormat(lang, lang === 'ru' ? { useGrouping: 'min2' } : {})
  .format(BigInt(count)).replace('-', '\u2212');

// The cheapest order of Mi … Mj as the program's split table cuts it.
function orderOf(json, i, j) {
  if (i === j) return `M${i}`;
  const k = json.split[i - 1][j - 1];
  const factor = (a, b) => (a === b ? `M${a}` : `(${orderOf(json, a, b)})`);
  return factor(i, k) + factor(k + 1, j);
}

const browser = await launchChromium();
const { check, finish } = checks(browser);

// Runs `text` from the box and waits for the work it shows.
async function runText(page, text) {
  await page.evaluate(() => document.getElementById('work').removeAttribute('data-work'));
  await page.locator('#mat').fill(text);
  await page.getByRole('button', { name: /^Run|^Запустить/ }).click();
  await page.locator('#work[data-work]').waitFor();
}

// What the work shows, read from the page as text.
const shownWork = (page) => page.evaluate(() => {
  const work = document.getElementById('work');
  const text = (node) => node?.textContent ?? null;
  const figure = (name) => work.querySelector(`.work-figures dd[data-value="${name}"]`);
  const tree = () => ({
    order: text(work.querySelector('.work-order')),
    title: text(work.querySelector('svg.work-tree title')),
    described: work.querySelector('svg.work-tree')?.hasAttribute('aria-describedby') ?? null,
    caption: text(work.querySelector('svg.work-tree')?.closest('figure').querySelector('figcaption')),
    nodes: [...work.querySelectorAll('svg.work-tree .work-node')].map((node) => ({
      first: Number(node.dataset.first), last: Number(node.dataset.last),
      lines: [...node.querySelectorAll('text')].map(text) })),
  });
  const rule = (node) => text(node?.querySelector('.work-rule'));
  const order = (node) => {  // the order alone, without its rule for a tie
    if (!node) return null;
    const copy = node.cloneNode(true);
    copy.querySelector('.work-rule')?.remove();
    return copy.textContent;
  };
  return {
    answer: {
      matrices: text(figure('matrices')),
      count: text(figure('count').querySelector('strong')),
      countWords: text(figure('count')),
      cheapest: order(figure('cheapest')),
      textbook: order(figure('textbook')),
      rules: [rule(figure('cheapest')), rule(figure('textbook'))],
      ways: work.querySelector('.work-ties')?.dataset.ways ?? null,
      waysText: text(work.querySelector('.work-ties')),
      leftToRight: text(figure('leftToRight')),
      worst: text(figure('worst')),
    },
    notes: [...work.querySelectorAll('p.work-note')].map(text),
    low: [...work.querySelectorAll('ul.work-note li')].map(text),
    prefixes: [...work.querySelectorAll('.work-prefixes tbody tr')].map((row) =>
      [...row.querySelectorAll('td')].map(text)),
    cells: [...work.querySelectorAll('.work-cost td.work-cell')].map((cell) => ({
      first: Number(cell.dataset.first), last: Number(cell.dataset.last),
      count: text(cell.querySelector('.work-cell-count')), cut: text(cell.querySelector('.work-cell-cut')),
      part: cell.classList.contains('work-part'), selected: cell.getAttribute('aria-selected'),
      current: cell.classList.contains('work-current'),
      tabindex: cell.getAttribute('tabindex') })),
    tree: tree(),
    listing: [...work.querySelectorAll('.work-listing button')].map(text),
    expression: text(work.querySelector('.work-expression')),
    step: text(work.querySelector('.work-step-name')),
    candidates: [...work.querySelectorAll('.work-candidate')].map((item) => ({
      cut: Number(item.dataset.cut), sum: text(item.querySelector('[data-value="sum"]')),
      chosen: item.classList.contains('work-chosen'), text: text(item) })),
    tie: text(work.querySelector('.work-tie')),
    limits: [...work.querySelectorAll('.work-limit')].map((part) =>
      [text(part.querySelector('h2')), text(part.querySelector('p'))]),
    consoleNote: document.getElementById('console-note').hidden ? null
      : text(document.getElementById('console-note')),
    consoleOpen: document.getElementById('console').open,
    focused: document.activeElement?.closest('td.work-cell')
      ? [Number(document.activeElement.dataset.first), Number(document.activeElement.dataset.last)] : null,
  };
});

// The tree shown is the cheapest order of Mi … Mj: its text, its leaves with their sizes, each
// product its size, and the multiplications of its products add up to the program's count.
function holdTree(tree, json, i, j, lang = 'en') {
  const order = orderOf(json, i, j);
  assert.equal(tree.order, order, `the order of M${i} … M${j}`);
  assert.ok(tree.title.includes(i === j ? `M${i}` : `M${i} … M${j}`), 'the picture is named by its sub-chain');
  assert.ok(tree.caption.startsWith(order), 'its caption is its order');
  assert.equal(tree.described, false, 'the picture is named by its title alone: the outline is the tree to read');
  const size = (a, b) => `${grouped(lang, json.dims[a - 1])}×${grouped(lang, json.dims[b])}`;
  const leaves = tree.nodes.filter((node) => node.first === node.last);
  assert.deepEqual(leaves.map((leaf) => leaf.lines).sort(),
                   Array.from({ length: j - i + 1 }, (_, n) => [`M${i + n}`, size(i + n, i + n)]).sort());
  let adds = 0n;
  for (const node of tree.nodes.filter((item) => item.first !== item.last)) {
    assert.equal(node.lines[0], size(node.first, node.last));
    adds += BigInt(node.lines[1].replace('−', '-').replace(/[^0-9-]/g, ''));
  }
  assert.equal(adds, BigInt(json.cost[i - 1][j - 1]), 'the products add up to the least count');
}

// "multiplication(s)", "умножение", "умножения", "умножений" for the count `n` (a BigInt), by the
// languages' own rules.
function multiplications(lang, n) {
  const a = n < 0n ? -n : n;
  if (lang === 'en') return a === 1n ? 'multiplication' : 'multiplications';
  const [last, two] = [a % 10n, a % 100n];
  if (last === 1n && two !== 11n) return 'умножение';
  if (last >= 2n && last <= 4n && (two < 12n || two > 14n)) return 'умножения';
  return 'умножений';
}

// The least count of the chain of `dims`, how many bracketings reach it and the one that takes
// the smallest cut on a tie, worked out here from the dimensions alone, with BigInt.
function tiesOf(dims) {
  const p = dims.map(BigInt);
  const memo = new Map();
  const best = (i, j) => {
    if (i === j) return { count: 0n, ways: 1n, order: `M${i}` };
    const key = `${i},${j}`;
    if (memo.has(key)) return memo.get(key);
    let found = null;
    for (let k = i; k < j; k += 1) {
      const [left, right] = [best(i, k), best(k + 1, j)];
      const count = left.count + right.count + p[i - 1] * p[k] * p[j];
      const ways = left.ways * right.ways;
      const order = (i === k ? left.order : `(${left.order})`) + (k + 1 === j ? right.order : `(${right.order})`);
      if (found === null || count < found.count) found = { count, ways, order };
      else if (count === found.count) found.ways += ways;  // the first k, the smallest, keeps its order
    }
    memo.set(key, found);
    return found;
  };
  return best(1, dims.length - 1);
}

// The answer's ties against tiesOf: where more than one bracketing reaches the least count, how
// many, and the textbook's order beside the program's, each with its rule; else one order alone.
// The count's noun in its plural form.
function holdTies(shown, json, lang = 'en') {
  const { count, ways, order } = tiesOf(json.dims);
  assert.equal(shown.answer.count, grouped(lang, count), 'the least count, worked out here');
  assert.equal(shown.answer.countWords, `${grouped(lang, count)} ${multiplications(lang, count)}`);
  if (ways === 1n) {
    assert.deepEqual([shown.answer.textbook, shown.answer.ways], [null, null], 'one cheapest order, no tie named');
    return;
  }
  assert.equal(shown.answer.ways, String(ways));
  assert.ok(shown.answer.waysText.startsWith(lang === 'en' ? `${grouped(lang, ways)} bracketings reach the least count, ${grouped(lang, count)}.`
    : `Наименьшее число умножений, ${grouped(lang, count)}, получается при ${grouped(lang, ways)} расстанов`), shown.answer.waysText);
  assert.equal(shown.answer.textbook, order);
  assert.notEqual(shown.answer.textbook, shown.answer.cheapest, 'a tie on the way makes the two orders differ');
  assert.deepEqual(shown.answer.rules, lang === 'en'
    ? [' (on a tie, the largest cut)', ' (on a tie, the smallest cut, as in Cormen, Leiserson, Rivest and Stein, Introduction to Algorithms, §15.2)']
    : [' (из равных разрезов берётся наибольший)',
       ' (из равных разрезов берётся наименьший, как у Кормена, Лейзерсона, Ривеста и Штайна, «Алгоритмы: построение и анализ», § 15.2)']);
}

// Every figure of the answer, every prefix and every cell against the program's --json.
function holdFigures(shown, json, lang = 'en') {
  const n = json.prefixes.length;
  const whole = json.prefixes[n - 1];
  assert.equal(shown.answer.count, grouped(lang, whole.count));
  assert.equal(shown.answer.cheapest, whole.cheapest);
  holdTies(shown, json, lang);
  for (const name of ['leftToRight', 'worst']) {
    assert.ok(shown.answer[name].startsWith(`${grouped(lang, whole[name])} (`), `${name}: ${shown.answer[name]}`);
    const least = BigInt(whole.count);
    const value = BigInt(whole[name]);
    if (least > 0n && value !== least) {
      const times = Number((value * 200n / least + 1n) / 2n) / 100;  // rounded half up
      assert.ok(shown.answer[name].includes(new Intl.NumberFormat(lang, { maximumFractionDigits: 2 }).format(times)));
    } else if (value !== least) {
      assert.ok(shown.answer[name].includes(grouped(lang, value - least)), 'the difference');
    }
  }
  assert.deepEqual(shown.prefixes, json.prefixes.map((prefix) =>
    [grouped(lang, prefix.count), prefix.cheapest, grouped(lang, prefix.leftToRight), grouped(lang, prefix.worst)]));
  const cells = [];
  for (let i = 1; i <= n; i += 1) {
    for (let j = i; j <= n; j += 1) {
      cells.push({ first: i, last: j, count: grouped(lang, json.cost[i - 1][j - 1]),
                   cut: i === j ? '—' : `k = ${json.split[i - 1][j - 1]}` });
    }
  }
  assert.deepEqual(shown.cells.map(({ first, last, count, cut }) => ({ first, last, count, cut })), cells);
  assert.deepEqual(shown.listing, json.prefixes.map((prefix) => prefix.cut.join(' ')));
  assert.equal(shown.expression, json.expression);
}

// The step shown is the cell of Mi … Mj: its candidates are the program's counts of the two parts
// and the product of the cut, the least is the cell's count, the chosen one its cut, and a tie says
// why.
function holdStep(shown, json, i, j, lang = 'en') {
  const p = json.dims.map(BigInt);
  const cost = (a, b) => BigInt(json.cost[a - 1][b - 1]);
  const sums = [];
  for (let k = i; k < j; k += 1) sums.push({ cut: k, sum: cost(i, k) + cost(k + 1, j) + p[i - 1] * p[k] * p[j] });
  assert.deepEqual(shown.candidates.map(({ cut, sum }) => ({ cut, sum })),
                   sums.map(({ cut, sum }) => ({ cut, sum: grouped(lang, sum) })), `the candidates of M${i} … M${j}`);
  const chosen = json.split[i - 1][j - 1];
  assert.deepEqual(shown.candidates.filter((item) => item.chosen).map((item) => item.cut), [chosen]);
  const least = sums.reduce((a, b) => (b.sum < a.sum ? b : a)).sum;
  assert.equal(least, cost(i, j), 'the least candidate is the cell\'s count');
  const tied = sums.filter((item) => item.sum === least).map((item) => item.cut);
  assert.equal(Math.max(...tied), chosen, 'the program keeps the largest of equally cheap cuts');
  if (tied.length > 1) assert.ok(shown.tie?.includes(tied.join(', ')), `a tie of ${tied} is explained`);
  else assert.equal(shown.tie, null);
}

// The figures of a chain's answer against the program's --chain --json: the matrices, the least
// count, the order, and left to right and the costliest with how they compare with the least.
function holdChainFigures(shown, json, lang = 'en') {
  assert.equal(shown.answer.matrices, grouped(lang, json.matrices));
  assert.equal(shown.answer.count, grouped(lang, json.count));
  assert.equal(shown.answer.cheapest, json.cheapest);
  if (json.cost) holdTies(shown, json, lang);
  for (const name of ['leftToRight', 'worst']) {
    if (json[name] === null) {
      assert.equal(shown.answer[name], null, `no ${name} shown`);
      continue;
    }
    assert.ok(shown.answer[name].startsWith(`${grouped(lang, json[name])} (`), `${name}: ${shown.answer[name]}`);
    const least = BigInt(json.count);
    const value = BigInt(json[name]);
    if (least > 0n && value !== least) {
      // Rounded half up to two places, in BigInt, as a calculator rounds it.
      const times = new Intl.NumberFormat(lang, { maximumFractionDigits: 2 }).format(Number((value * 200n / least + 1n) / 2n) / 100);
      assert.ok(shown.answer[name].includes(`${times} times`), `${name}: ${shown.answer[name]} has ${times}`);
    }
  }
}

// Everything the page shows for `text`, after a run of it, against the program.
async function holdAll(page, text) {
  const json = nativeJson(Buffer.from(text));
  await runText(page, text);
  const shown = await shownWork(page);
  holdFigures(shown, json);
  holdTree(shown.tree, json, 1, json.prefixes.length);
  return json;
}

// The text of the file that the work's link saving `file` saves: downloaded, or (as chromium lets
// a page download only so many files) read from the link once it is followed, its download held.
async function saved(page, file, download = true) {
  const link = page.locator(`#work a[download="${file}"]`);
  if (!download) {
    return link.evaluate(async (node) => {
      const hold = (event) => event.preventDefault();
      window.addEventListener('click', hold);
      node.click();
      window.removeEventListener('click', hold);
      return new TextDecoder('utf-8', { ignoreBOM: true }).decode(await (await fetch(node.href)).arrayBuffer());
    });
  }
  const downloaded = page.waitForEvent('download');
  await link.click();
  return readFileSync(await (await downloaded).path(), 'utf8');
}
// A CSV as the page saves it: a byte-order mark, CR LF line ends, split by the separator of the
// page's language.
const csv = (text, lang = 'en') => {
  assert.ok(text.startsWith('\uFEFF'), 'a CSV begins with a byte-order mark');
  assert.ok(text.endsWith('\r\n'), 'a CSV ends its last line');
  return text.slice(1, -2).split('\r\n').map((line) => line.split(lang === 'ru' ? ';' : ','));
};
const REPORT = {
  en: { dims: (numbers, n) => `The dimensions, ${grouped('en', numbers)} numbers for ${grouped('en', n)} ${n === 1 ? 'matrix' : 'matrices'}:`,
        least: 'Least count for', cheapest: 'Cheapest order', leftToRight: 'Count left to right', worst: 'Count of the costliest order',
        method: { dp: /^Method: dynamic programming/, 'hu-shing': /^Method: Hu and Shing's method/ } },
  ru: { dims: (numbers) => `Размеры: ${grouped('ru', numbers)} `,
        least: 'Наименьшее число умножений для', cheapest: 'Самый дешёвый порядок', leftToRight: 'Число умножений слева направо',
        worst: 'Число умножений для самого дорогого порядка', method: { dp: /^Метод: динамическое программирование/, 'hu-shing': /^Метод: метод Ху и Шинга/ } },
};

// What the work's links save, against the program's --chain --json on the same bytes: the report
// (the dimensions, as mat.txt holds them, and every figure), the JSON as the program wrote it, the
// tables as CSV where the program gave them, and the products, which rebuild the cheapest order
// and add up to the least count; those shown for a short chain, the same.
async function holdTakeaway(page, mat, lang = 'en', download = true) {
  const written = native(mat, pageChainArgs(mat)).out;
  const json = JSON.parse(written);
  const n = json.matrices;
  const stem = `chain-${n}`;  // typed in the box: named from its count
  assert.equal(await saved(page, `${stem}-order.json`, download), written, 'the JSON as the program wrote it');
  const words = REPORT[lang];
  const report = (await saved(page, `${stem}-report.txt`, download)).split('\n');
  assert.ok(report[0].startsWith(words.dims(n + 1, n)), report[0]);
  const dimLines = Math.ceil((n + 1) / 20);
  assert.deepEqual(report.slice(1, 1 + dimLines).join(' ').split(' ').map(Number), json.dims, 'the dimensions');
  assert.ok(report.slice(1, 1 + dimLines).every((line) => line.split(' ').length <= 20));
  const figures = [`${words.least} ${n === 1 ? 'M1' : `M1 … M${n}`}: ${json.count}`, `${words.cheapest}: ${json.cheapest}`,
                   `${words.leftToRight}: ${json.leftToRight}`, ...(json.worst === null ? [] : [`${words.worst}: ${json.worst}`])];
  assert.deepEqual(report.slice(1 + dimLines, 2 + dimLines + figures.length), ['', ...figures]);
  const method = 2 + dimLines + figures.length;
  assert.match(report[method], words.method[json.algorithm]);
  assert.equal(report.at(-1), '', 'the report ends its last line');
  if (json.cost) {
    const names = Array.from({ length: n }, (_, m) => `M${m + 1}`);
    for (const [file, cell] of [[`${stem}-cost.csv`, (i, j) => json.cost[i][j]],
                                [`${stem}-cuts.csv`, (i, j) => (i === j ? '' : String(json.split[i][j]))]]) {
      assert.deepEqual(csv(await saved(page, file, download), lang), [['', ...names], ...names.map((name, i) =>
        [name, ...names.map((_, j) => (j < i ? '' : cell(i, j)))])], file);
    }
  } else {
    assert.equal(await page.locator(`#work a[download="${stem}-cost.csv"]`).count(), 0, 'no tables, no CSV of them');
  }
  const rows = csv(await saved(page, `${stem}-products.csv`, download), lang);
  assert.equal(rows.length, n, 'a header and n − 1 products');
  // The report lists the same products, in the same order, for a chain the page shows them for.
  const listed = report.slice(method + 3, -1);
  assert.deepEqual(listed, n <= 30 ? rows.slice(1).map(([step, a, b, c, d, r, cols, count]) =>
    `${step}. ${a === b ? `M${a}` : `M${a} … M${b}`} · ${c === d ? `M${c}` : `M${c} … M${d}`} = ${r}×${cols}: ${count}`) : [],
  'the products in the report');
  const made = new Map();
  const text = (first, last) => {
    const [a, b] = [Number(first), Number(last)];
    const name = `M${a} … M${b}`;
    if (a === b) return { a, b, text: `M${a}` };
    assert.ok(made.has(name), `${name} is made before it is used`);
    return { a, b, text: `(${made.get(name)})` };
  };
  let total = 0n;
  for (const [step, a, b, c, d, r, cols, count] of rows.slice(1)) {
    const [x, y] = [text(a, b), text(c, d)];
    assert.equal(x.b + 1, y.a, `step ${step}: neighbours`);
    assert.deepEqual([Number(r), Number(cols)], [json.dims[x.a - 1], json.dims[y.b]]);
    assert.equal(BigInt(count), BigInt(json.dims[x.a - 1]) * BigInt(json.dims[x.b]) * BigInt(json.dims[y.b]));
    made.set(`M${x.a} … M${y.b}`, x.text + y.text);
    total += BigInt(count);
  }
  if (n > 1) assert.equal(made.get(`M1 … M${n}`), json.cheapest, 'the products rebuild the cheapest order');
  assert.equal(total, BigInt(json.count), 'the products add up to the least count');
  const shown = await page.locator('#work .work-products tbody tr').evaluateAll((trs) =>
    trs.map((tr) => tr.querySelector('[data-value="count"]').textContent));
  assert.deepEqual(shown, n <= 30 ? rows.slice(1).map((row) => grouped(lang, row[7])) : [], 'the products shown');
}

// Walks every step with the keyboard, from the first to the last.
async function walkSteps(page, json) {
  const slider = page.locator('#work input[type="range"]');
  await slider.focus();
  await slider.press('Home');
  const n = json.dims.length - 1;
  for (let span = 1; span < n; span += 1) {
    for (let i = 1; i + span <= n; i += 1) {
      const shown = await shownWork(page);
      assert.ok(shown.step.endsWith(`M${i} … M${i + span}`), `step ${shown.step}`);
      holdStep(shown, json, i, i + span);
      await slider.press('ArrowRight');
    }
  }
}

await check('the example: the answer, every prefix, every cell, the tree and the gloss', async (page) => {
  await visit(page, pageUrl);
  const json = await holdAll(page, EXAMPLE);
  const shown = await shownWork(page);
  assert.equal(shown.answer.count, '19,000');
  assert.match(shown.answer.leftToRight, /^84,000 \(4\.42 times the least\)$/);
  assert.deepEqual(shown.notes, []);
  await page.locator('details.work-every > summary').click();
  assert.ok(await page.locator('#work .work-every .work-scroll').evaluate((node) => node.scrollWidth <= node.clientWidth + 1),
            'every prefix fits the column at 1280 px, its orders broken between names');
  // Every prefix's tree, chosen by its name.
  for (let j = 2; j <= 9; j += 1) {
    await page.locator('#work select').selectOption({ label: `M1 … M${j}` });
    holdTree((await shownWork(page)).tree, json, 1, j);
  }
  // A line of the listing leads to its cell, which is picked and shows its tree.
  await page.locator('#work .work-listing button').nth(6).click();
  const picked = await shownWork(page);
  assert.deepEqual(picked.focused, [1, 7]);
  assert.deepEqual(picked.cells.filter((cell) => cell.selected === 'true').map((cell) => [cell.first, cell.last]), [[1, 7]]);
  holdTree(picked.tree, json, 1, 7);
  assert.equal(await page.locator('#work .work-listing button').nth(6).getAttribute('aria-label'),
               `Line 7, ${json.prefixes[6].cut.join(' ')}: the cell of M1 … M7`);
  assert.equal(await page.locator('#work .work-gloss dd').last().locator('p').textContent(),
               '“Final result”: the console program\'s overlay of the prefix cuts, which lays the cuts of all nine ' +
               `prefixes over one another. It is not a cheapest order of M1 … M9; the program's is ${json.prefixes[8].cheapest}.`);
  await holdTakeaway(page, Buffer.from(EXAMPLE));
});

await check('the table by keyboard: arrows move one tab stop, Enter picks and marks the parts', async (page) => {
  await visit(page, pageUrl);
  const json = await holdAll(page, EXAMPLE);
  await page.locator('#work td.work-cell').first().focus();
  const press = async (...keys) => {
    for (const key of keys) await page.keyboard.press(key);
    return shownWork(page);
  };
  let shown = await press('ArrowLeft', 'ArrowUp');  // the corner stays
  assert.deepEqual(shown.focused, [1, 1]);
  shown = await press('End', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowLeft');
  assert.deepEqual(shown.focused, [4, 8]);
  assert.deepEqual(shown.cells.filter((cell) => cell.tabindex === '0').map((cell) => [cell.first, cell.last]), [[4, 8]]);
  shown = await press('Enter');
  const k = json.split[3][7];
  assert.deepEqual(shown.cells.filter((cell) => cell.part).map((cell) => [cell.first, cell.last]), [[4, k], [k + 1, 8]]);
  holdTree(shown.tree, json, 4, 8);
  shown = await press('Home', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowLeft');
  assert.deepEqual(shown.focused, [4, 4]);  // down and left stop at the diagonal
  shown = await press('ArrowUp', 'ArrowUp', 'ArrowRight', ' ');
  assert.deepEqual(shown.focused, [2, 5]);
  holdTree(shown.tree, json, 2, 5);
  assert.equal(await page.locator('#work select').inputValue(), '2,5');
});

await check('the steps: every candidate of every cell by keyboard; play and pause', async (page) => {
  await visit(page, pageUrl);
  const json = await holdAll(page, EXAMPLE);
  await walkSteps(page, json);
  const step = await page.locator('#work .work-step-name').textContent();
  assert.match(step, /^Step 36 of 36: M1 … M9$/);
  const shown = await shownWork(page);
  assert.ok(shown.candidates[0].text.startsWith('k = 1: m[1,1] + m[2,9] + p0·p1·p9 = 0 + 13,750 + 30·35·5 = 19,000'),
            shown.candidates[0].text);
  const play = page.getByRole('button', { name: /^Play$/ });
  await play.focus();
  await page.keyboard.press('Enter');  // from the last step a play starts again at the first
  await page.locator('#work .work-step-name').filter({ hasText: /^Step 2 of/ }).waitFor();
  await page.keyboard.press(' ');
  const paused = await page.locator('#work .work-step-name').textContent();
  assert.equal(await page.locator('#work .work-play').getAttribute('aria-pressed'), 'false');
  await page.waitForTimeout(2000);
  assert.equal(await page.locator('#work .work-step-name').textContent(), paused, 'a pause holds the step');
});

await check('edge cases: ties, zeros and negatives, a short file, counts past 2^64', async (page) => {
  await visit(page, pageUrl);
  const cases = [
    '5 5 5 5 5 5 5 5 5 5',  // every cut ties
    '3 0 -2 7 -1 4 0 5 -6 2',
    '2147483647 -2147483648 2147483647 -2147483648 2147483647 2147483647 -2147483648 2147483647 1 2147483647',
    '$FFFFFFFF 1 2 3 4 5 6 7 8 $7FFFFFFF',
  ];
  for (const text of cases) {
    const json = await holdAll(page, text);
    const shown = await shownWork(page);
    assert.equal(shown.consoleNote, null, 'ten numbers: the console run is the program\'s own');
    assert.equal(shown.consoleOpen, true);
    const low = json.dims.flatMap((value, d) => (value <= 0 ? [`p${d} = ${grouped('en', value)}, `] : []));
    assert.deepEqual(shown.low.map((item) => item.slice(0, item.indexOf(', ') + 2)), low,
                     `dimensions of 0 or below: ${text}`);
    await walkSteps(page, json);
  }
  const ties = nativeJson(Buffer.from(cases[0]));
  await runText(page, cases[0]);
  assert.equal(ties.expression, ties.prefixes[8].cheapest, 'every cut ties: the overlay is the program\'s order');
  assert.match(await page.locator('#work .work-gloss dd').last().locator('p').textContent(),
               /over one another\. Here it is also a cheapest order of M1 … M9, the program's own\.$/);
  await page.locator('#work input[type="range"]').fill('36');
  const shown = await shownWork(page);
  assert.match(shown.tie, /^The cuts 1, 2, 3, 4, 5, 6, 7, 8 give the same least count/);
  holdStep(shown, ties, 1, 9);
});

// A chain of `n` matrices, its dimensions mostly 1 … 60 with now and then one of 0 … 2 (--chain
// refuses a negative one).
function randomChain(n) {
  const dims = Array.from({ length: n + 1 }, () => (below(15) === 0 ? below(3) : 1 + below(60)));
  return `${dims.join(below(2) ? ' ' : '\r\n')}\n`;
}

// A chain's whole work against --chain --json: the answer; the tree, the table and a step where
// the chain is short enough for them, and the sentence in place of each where it is not; no
// gloss; the console run folded, with its sentence, and its output the native program's. A chain
// with a negative dimension is refused, naming the first.
async function holdChain(page, text) {
  const mat = Buffer.from(text);
  const json = nativeChain(mat);
  await runText(page, text);
  const dims = json.dims ?? text.trim().split(/\s+/).map(Number);
  const negative = dims.findIndex((d) => d < 0);
  if (negative >= 0) {
    assert.equal(await page.locator('#work').getAttribute('data-work'), 'failure');
    assert.match(await page.locator('#work .work-why').textContent(),
                 new RegExp(`^“${dims[negative]}”.* is a negative dimension \\(p${negative} = −${-dims[negative]}, `));
    return json;
  }
  const n = json.matrices;
  const shown = await shownWork(page);
  holdChainFigures(shown, json);
  const limited = shown.limits.map(([heading]) => heading);
  if (n <= 60) holdTree(shown.tree, json, 1, n);
  assert.equal(limited.includes('The cheapest order as a tree'), n > 60, `the tree of ${n} matrices`);
  assert.equal(limited.includes('The cost table'), n > 30, `the table of ${n} matrices`);
  // The steps stand under the table they drive, and go with it.
  assert.equal(limited.includes('Step by step'), false);
  if (n > 30) assert.match(shown.limits.find(([heading]) => heading === 'The cost table')[1], /^The cost table and its steps are drawn for chains of up to 30 matrices/);
  for (const [, why] of shown.limits) assert.match(why, new RegExp(`this one has ${n}\\b`));
  if (n <= 30) {
    const cells = [];
    for (let i = 1; i <= n; i += 1) {
      for (let j = i; j <= n; j += 1) {
        cells.push([i, j, grouped('en', json.cost[i - 1][j - 1]), i === j ? '—' : `k = ${json.split[i - 1][j - 1]}`]);
      }
    }
    assert.deepEqual(shown.cells.map(({ first, last, count, cut }) => [first, last, count, cut]), cells);
    const steps = (n * (n - 1)) / 2;
    const step = 1 + below(steps);
    await page.locator('#work input[type="range"]').fill(String(step));
    const [, i, j] = /M(\d+) … M(\d+)$/.exec((await shownWork(page)).step).map(Number);
    assert.ok(j > i, `step ${step} is a cell of two or more matrices`);
    holdStep(await shownWork(page), json, i, j);
  } else {
    assert.equal(shown.cells.length, 0);
  }
  assert.deepEqual(shown.listing, [], 'no gloss: the console run is not this chain\'s');
  assert.equal(shown.consoleOpen, false);
  assert.match(shown.consoleNote, /console program's own run, which reads only the first ten numbers/);
  const plain = native(mat, []);
  assert.equal(await page.locator('#output').textContent(), new TextDecoder('ibm866').decode(Buffer.from(plain.out, 'latin1')));
  await holdTakeaway(page, mat, 'en', false);
  return json;
}

// Where the page orders by which method: the DP with its tables up to 100 matrices, Hu and
// Shing's method past them, and the DP again where a dimension is below 1; each answer saved as
// the program writes it by that method.
await check('100 matrices by the DP, 101 and 1,999 by Hu and Shing\'s method, 150 with a 0 by the DP', async (page) => {
  await visit(page, pageUrl);
  for (const [n, zero, method] of [[100, false, 'dp'], [101, false, 'hu-shing'], [150, true, 'dp'], [1999, false, 'hu-shing']]) {
    const dims = Array.from({ length: n + 1 }, (_, i) => 1 + ((i * 7919) % 89));
    if (zero) dims[n >> 1] = 0;
    const mat = Buffer.from(`${dims.join(' ')}\n`);
    assert.equal(JSON.parse(native(mat, pageChainArgs(mat)).out).algorithm, method, `${n}: the page's method`);
    await runText(page, mat.toString());
    await holdTakeaway(page, mat, 'en', false);
    assert.equal(await page.locator('#work .work-limit').count() > 0, n > 60, `${n}: parts not drawn`);
  }
});

await check(`random chains of 10 to 60 matrices (seed ${seed}) against the program's --chain --json`, async (page) => {
  await visit(page, pageUrl);
  for (const n of [10, 30, 31, 60, 10 + below(51), 10 + below(51)]) {
    const text = randomChain(n);
    try {
      await holdChain(page, text);
    } catch (error) {
      error.message = `${n} matrices, ${JSON.stringify(text)}: ${error.message}`;
      throw error;
    }
  }
});

await check(`random inputs (seed ${seed}) against the program's --json`, async (page) => {
  await visit(page, pageUrl);
  for (const text of randomInputs(10)) {
    try {
      const json = await holdAll(page, text);
      const n = json.prefixes.length;
      await page.locator('#work select').selectOption({ label: `M1 … M${n - 1}` });
      holdTree((await shownWork(page)).tree, json, 1, n - 1);
      await page.locator('#work input[type="range"]').fill('33');
      holdStep(await shownWork(page), json, 3, 9);  // the 33rd cell filled
      await page.locator('#work td.work-cell[data-first="3"][data-last="9"]').click();
      holdTree((await shownWork(page)).tree, json, 3, 9);
    } catch (error) {
      error.message = `${JSON.stringify(text)}: ${error.message}`;
      throw error;
    }
  }
});

await check('in Russian: counts grouped as Russian writes them; a language switch keeps the pick and the step', async (page) => {
  await visit(page, `${pageUrl}?lang=ru`);
  const json = nativeJson(Buffer.from(EXAMPLE));
  await runText(page, EXAMPLE);
  let shown = await shownWork(page);
  holdFigures(shown, json, 'ru');
  holdTree(shown.tree, json, 1, 9, 'ru');
  assert.equal(shown.answer.count, '19\u00a0000');
  assert.match(shown.answer.leftToRight, /^84\u00a0000 \(в 4,42 раза больше наименьшего\)$/);
  await page.locator('#work td.work-cell[data-first="2"][data-last="6"]').click();
  await page.locator('#work input[type="range"]').fill('19');
  holdStep(await shownWork(page), json, 4, 7, 'ru');
  await holdTakeaway(page, Buffer.from(EXAMPLE), 'ru');
  await page.getByRole('button', { name: 'English' }).click();
  await page.locator('#work .work-step-name').filter({ hasText: /^Step 19 of 36: M4 … M7$/ }).waitFor();
  shown = await shownWork(page);
  holdFigures(shown, json, 'en');
  holdTree(shown.tree, json, 2, 6, 'en');
  assert.deepEqual(shown.cells.filter((cell) => cell.selected === 'true').map((cell) => [cell.first, cell.last]), [[2, 6]]);
  await runText(page, '30 35 1q5 5');
  await page.getByRole('button', { name: 'Русский' }).click();
  await page.locator('#work .work-why').filter({ hasText: /^«1q5» в строке 1, столбце 7,\u00a0— не число: «q»\u00a0— не десятичная цифра\.$/ }).waitFor();
  for (const [text, said] of [
    ['1 3000000000 2', '«3000000000» в строке 1, столбце 3,\u00a0— число вне допустимых пределов: десятичное число ' +
      'должно лежать в пределах от −2\u00a0147\u00a0483\u00a0648 до 2\u00a0147\u00a0483\u00a0647.'],
    ['5 x 3', '«x» в строке 1, столбце 3,\u00a0— не число: «x»\u00a0— буква, а размер записывается цифрами, например 35.'],
    ['5 0x 3', '«0x» в строке 1, столбце 3,\u00a0— не число: после «0x» нет цифр, так что читать здесь нечего.'],
    ['5 - 3', '«-» в строке 1, столбце 3,\u00a0— не число: «-»\u00a0— знак без цифр, а после знака нужны цифры.'],
    ['\ufeff30 35', '«\ufeff30» в строке 1, столбце 1,\u00a0— не число: в нём метка порядка байтов (U+FEFF, байты ' +
      'EF BB BF), которую поле не показывает; сохраните файл в UTF-8 без BOM или удалите невидимый знак перед числом.']]) {
    await runText(page, text);
    assert.equal(await page.locator('#work .work-why').textContent(), said);
    assert.match(await page.locator('#work .work-report-means').textContent(), /^По-русски: «Неверное число»\u00a0— /);
  }
});


// The table's marks: none before a pick or a step; the legend names the shading and each mark;
// a pick marks the cell and its two parts, a step the cell it fills; no mark covers a digit.
await check('the table\'s marks: a legend for each, no pick before one, the steps\' cell at their last, none over the digits', async (page) => {
  await visit(page, pageUrl);
  for (const [lang, marks] of [
    ['en', ['the cell picked', 'the two cells it is built from', 'the cell the steps are filling',
            'a cell the steps have not filled yet, left blank']],
    ['ru', ['выбранная ячейка', 'две ячейки, из которых она складывается', 'ячейка, которую заполняет шаг',
            'ячейка, которую шаги ещё не заполнили: она пуста']]]) {
    await page.getByRole('button', { name: lang === 'en' ? 'English' : 'Русский' }).click();
    await runText(page, EXAMPLE);
    let shown = await shownWork(page);
    const marked = (what) => shown.cells.filter((cell) => cell[what] === true || cell[what] === 'true')
      .map((cell) => [cell.first, cell.last]);
    for (const what of ['part', 'selected']) assert.deepEqual(marked(what), [], `no ${what} mark at first`);
    assert.deepEqual(marked('current'), [[1, 9]], 'the steps open on the last, the whole chain\'s cell');
    assert.deepEqual(await page.locator('#work .work-marks li').allTextContents(),
                     marks.map((mark, n) => `${n === 1 ? '◆' : ''} ${mark}`));
    await page.locator('#work td.work-cell[data-first="4"][data-last="8"]').click();
    await page.locator('#work input[type="range"]').fill('3');
    shown = await shownWork(page);
    assert.deepEqual(marked('selected'), [[4, 8]]);
    assert.deepEqual(marked('part'), [[4, 7], [8, 8]]);
    assert.deepEqual(marked('current'), [[3, 4]], 'step 3 fills M3 … M4');
    // The steps fill the table as they go: past step 3, every cell of three or more matrices, and
    // those of two from M4 … M5 on, are blank, their counts out of sight and named as not filled.
    const later = await page.evaluate(() => [...document.querySelectorAll('#work td.work-later')].map((cell) => ({
      cell: [Number(cell.dataset.first), Number(cell.dataset.last)],
      hidden: getComputedStyle(cell.querySelector('.work-cell-count')).visibility === 'hidden',
      said: cell.querySelector('.work-later-note')?.textContent })));
    const expected = [];
    for (let i = 1; i <= 9; i += 1) for (let j = i + 1; j <= 9; j += 1) if (j - i > 1 || i > 3) expected.push([i, j]);
    assert.deepEqual(later.map((item) => item.cell), expected);
    assert.ok(later.every((item) => item.hidden && item.said === (lang === 'en' ? 'not filled yet' : 'ещё не заполнена')));
    assert.equal(await page.locator('#work input[type="range"]').getAttribute('aria-valuetext'),
                 lang === 'en' ? 'Step 3 of 36: M3 … M4' : 'Шаг 3 из 36: M3 … M4');
    const look = await page.evaluate(() => {
      const style = (node) => getComputedStyle(node);
      const sample = (mark) => style(document.querySelector(`.work-sample-${mark}`));
      const as = (cell, mark) => [style(cell).outlineStyle, style(cell).outlineColor,
                                  sample(mark).borderTopStyle, sample(mark).borderTopColor];
      return {
        picked: as(document.querySelector('td[aria-selected="true"]'), 'picked'),
        part: as(document.querySelector('td.work-part'), 'part'),
        diamond: getComputedStyle(document.querySelector('td.work-part .work-cell-cut'), '::after').content,
        // Every count stays clear of its cell's 3 px outline, on every side.
        covered: [...document.querySelectorAll('td.work-cell')].filter((cell) => {
          const outer = cell.getBoundingClientRect();
          const range = document.createRange();
          range.selectNodeContents(cell.querySelector('.work-cell-count'));
          const inner = range.getBoundingClientRect();
          return inner.left < outer.left + 3 || inner.right > outer.right - 3 ||
                 inner.top < outer.top + 3 || inner.bottom > outer.bottom - 3;
        }).map((cell) => `${cell.dataset.first},${cell.dataset.last}`),
      };
    });
    assert.deepEqual(look.picked.slice(0, 2), look.picked.slice(2), 'the sample of a pick is drawn as the pick');
    assert.deepEqual(look.part.slice(0, 2), look.part.slice(2), 'the sample of a part is drawn as a part');
    assert.deepEqual([look.picked[0], look.part[0]], ['solid', 'dashed']);
    const ring = await page.evaluate(() => {  // the focus ring's colour, as the page's controls show it
      const probe = document.createElement('span');
      probe.style.color = getComputedStyle(document.documentElement).getPropertyValue('--focus');
      document.body.append(probe);
      const colour = getComputedStyle(probe).color;
      probe.remove();
      return colour;
    });
    assert.notEqual(look.picked[1], ring, 'the picked cell\'s mark is not the focus ring\'s colour');
    assert.equal(look.diamond, '" ◆"', 'the diamond follows the cut, not the count');
    assert.deepEqual(look.covered, []);
  }
});

// Plural forms of every count the page writes with a noun: the answer, the tree and a cell picked.
await check('plurals: 1 multiplication, 2 умножения, 5 умножений, 21 умножение, in every place', async (page) => {
  await visit(page, pageUrl);
  const cases = [
    ['1 1 1', '1', 'multiplication', 'умножение'],
    ['1 2 1', '2', 'multiplications', 'умножения'],
    ['1 5 1', '5', 'multiplications', 'умножений'],
    ['1 21 1', '21', 'multiplications', 'умножение'],
    ['1 12 1', '12', 'multiplications', 'умножений'],
    ['1 1001 1', '1,001', 'multiplications', 'умножение'],
  ];
  for (const lang of ['en', 'ru']) {
    await page.getByRole('button', { name: lang === 'en' ? 'English' : 'Русский' }).click();
    for (const [text, count, en, ru] of cases) {
      await runText(page, text);
      const words = lang === 'en' ? `${count} ${en}` : `${count.replace(',', '')} ${ru}`;  // 1001: four digits, not grouped
      await page.locator('#work td.work-cell[data-first="1"][data-last="2"]').click();
      const shown = await page.evaluate(() => ({
        answer: document.querySelector('.work-figures dd[data-value="count"]').textContent,
        tree: document.querySelector('.work-tree-figure figcaption').textContent,
        picked: document.querySelector('.work-picked').textContent,
      }));
      assert.equal(shown.answer, words, text);
      assert.ok(shown.tree.includes(` = ${words}.`), shown.tree);
      assert.ok(shown.picked.startsWith(`M1 … M2: ${words}.`), shown.picked);
    }
  }
});

// A failure: the token in quotes, its line and column, why, the line with the token marked, the
// program's report, and the token selected in the box.
const NOT = 'is not a number';
const OUT = 'is a number out of range';
const FAILURES = [
  { text: '30 35 1q5 5', said: NOT, why: '“q” is not a decimal digit' },
  { text: '30 35 15 5 10 2O 25 40 10 5', said: NOT, why: '“O” is not a decimal digit' },  // ten: --json's
  { text: '30 35\r\n15 5\n\n10 2O 25', said: NOT, why: '“O” is not a decimal digit' },
  { text: `1 2 ${'0'.repeat(40)} 4`, said: NOT, why: 'at most 32 bytes long' },
  { text: '5 7 8€ 9', said: NOT, why: '“€” is not a decimal digit' },
  { text: '5 $1G 3', said: NOT, why: '“G” is not a hexadecimal digit' },
  { text: '5 -0x 3', said: NOT, why: 'no digits follow “0x”, so there is no number to read' },
  { text: '5 x 3', said: NOT, why: '“x” is a letter; a dimension is written in digits, as 35' },
  { text: '5 + 3', said: NOT, why: '“+” is a sign alone, and a sign needs digits after it' },
  { text: '1 2147483648', said: OUT, why: 'within −2,147,483,648 … 2,147,483,647' },
  { text: '1 3000000000 2', said: OUT, why: 'within −2,147,483,648 … 2,147,483,647' },
  { text: '1 -2147483649', said: OUT, why: 'within −2,147,483,648 … 2,147,483,647' },
  { text: '1 $100000000', said: OUT, why: 'at most 8 digits' },
  { text: '\ufeff30 35', said: NOT, why: 'byte-order mark (U+FEFF, the bytes EF BB BF), which the box does not show; save the file as UTF-8 without BOM' },
  { text: '30 \ufeff35', said: NOT, why: 'delete the invisible character' },
];
await check('a failure in words: the token, its place and why, the report beside it', async (page) => {
  await visit(page, pageUrl);
  for (const { text, said, why } of FAILURES) {
    const bytes = Buffer.from(text.replace(/\r\n/g, '\n'));  // as the box holds it
    const { error } = JSON.parse(native(bytes, workArgs(bytes)).out);
    const token = bytes.subarray(error.offset, error.offset + error.length).toString();
    await runText(page, text);
    const failure = page.locator('#work .work-failure');
    await page.waitForFunction(() => document.activeElement.closest('.work-failure') !== null);  // focus after Run
    const words = await failure.locator('.work-why').textContent();
    assert.ok(words.startsWith(`“${token}” on line ${error.line}, column ${error.column} ${said}: `), words);
    assert.ok(words.includes(why), `${words} gives why: ${why}`);
    assert.equal(await failure.locator('.work-place mark').textContent(), token);
    assert.equal(await failure.locator('.work-report').textContent(), native(bytes, workArgs(bytes)).err);
    await failure.getByRole('button', { name: 'Select it in the box' }).click();
    const selected = await page.evaluate(() => {
      const box = document.activeElement;
      return box.value.slice(box.selectionStart, box.selectionEnd);
    });
    assert.equal(selected, token);
  }
});

await check('a failure in a file too large for the box: its place from the bytes, nothing to select', async (page) => {
  const bytes = Buffer.from(`30 35\n${' \n'.repeat(100000)}\t15 7x 5\n`);
  const { error } = JSON.parse(native(bytes, workArgs(bytes)).out);
  await visit(page, pageUrl);
  await page.getByLabel('Open a file…').setInputFiles({ name: 'mat.txt', mimeType: 'text/plain', buffer: bytes });
  await page.locator('#work[data-work="failure"]').waitFor();
  const failure = page.locator('#work .work-failure');
  assert.equal(await failure.locator('.work-why').textContent(),
               `“7x” on line ${error.line.toLocaleString('en')}, column ${error.column} is not a number: “x” is not a decimal digit.`);
  assert.equal(await failure.locator('.work-place').textContent(), '␉15 7x 5');
  assert.equal(await failure.locator('.work-place mark').textContent(), '7x');
  assert.equal(await failure.getByRole('button').count(), 0);
});

await check('input is text, never markup: a link holding elements shows their characters', async (page) => {
  for (const hostile of ['<img src=x onerror="window.pwned=1">', '<svg onload="window.pwned=2"><title>x']) {
    await visit(page, pageUrl);
    await page.getByLabel('The chain\'s dimensions', { exact: true }).fill(`3 ${hostile} 4`);
    const link = await page.evaluate(() => document.getElementById('link').href);
    await page.goto('about:blank');
    await page.goto(link);  // the page's own link to that input, opened afresh
    await page.locator('#work[data-work="failure"]').waitFor();
    const seen = await page.evaluate(() => ({
      pwned: window.pwned ?? null,
      img: document.querySelectorAll('img').length,
      svg: document.querySelectorAll('#work svg').length,
      place: document.querySelector('#work .work-place').textContent,
      token: document.querySelector('#work .work-place mark').textContent,
    }));
    assert.deepEqual(seen, { pwned: null, img: 0, svg: 0, place: `3 ${hostile} 4`, token: hostile.split(' ')[0] });
  }
});

await check('dark and light: the shading grows with the count in both, the legend with it', async (page) => {
  await visit(page, pageUrl);
  const json = nativeJson(Buffer.from(EXAMPLE));
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    await runText(page, EXAMPLE);
    const shades = await page.evaluate(() => {
      const lightness = (node) => {
        const [r, g, b] = getComputedStyle(node).backgroundColor.match(/\d+/g).map(Number);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      return {
        cells: [...document.querySelectorAll('#work td.work-cell')].map((cell) =>
          [Number(cell.dataset.first), Number(cell.dataset.last), lightness(cell)]),
        legend: [...document.querySelectorAll('#work .work-swatch')].map(lightness),
      };
    });
    const sign = colorScheme === 'light' ? -1 : 1;  // darker for more in light, lighter in dark
    const byCount = shades.cells.map(([i, j, shade]) => [BigInt(json.cost[i - 1][j - 1]), shade])
      .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    for (let n = 1; n < byCount.length; n += 1) {
      if (byCount[n][0] > byCount[n - 1][0]) assert.ok(sign * (byCount[n][1] - byCount[n - 1][1]) >= 0, colorScheme);
    }
    assert.ok(sign * (byCount.at(-1)[1] - byCount[0][1]) > 60, `${colorScheme}: the most stands apart from the least`);
    for (let n = 1; n < shades.legend.length; n += 1) assert.ok(sign * (shades.legend[n] - shades.legend[n - 1]) > 0);
  }
});

await check('axe finds nothing wrong with the work, light or dark, answer or failure', async (page) => {
  const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    for (const text of [EXAMPLE, '30 35 1q5 5']) {
      await visit(page, pageUrl);
      await runText(page, text);
      const cell = page.locator('#work td.work-cell[data-first="2"][data-last="6"]');
      if (await cell.count()) await cell.click();
      await frames(page);
      await page.addScriptTag({ path: axe });
      const { violations, incomplete } = await page.evaluate(() => window.axe.run('#work'));
      // An ARIA attribute where it is not allowed is only "for review" to axe; it is a fault here.
      const faults = [...violations, ...incomplete.filter((found) => found.id === 'aria-prohibited-attr')];
      assert.deepEqual(faults.map((found) => `${found.id}: ${found.nodes.map((node) => node.target).join(' ')}`),
                       [], `${colorScheme}, ${text}`);
    }
  }
});

await check('wide counts scroll inside their regions on a phone; the tree whole, its text 12 px or more; the page never sideways',
  async (page) => {
    await visit(page, pageUrl);
    const wide = '2147483647 -2147483648 2147483647 -2147483648 2147483647 2147483647 -2147483648 2147483647 -2147483648 2147483647';
    const same = Array(10).fill('2147483647').join(' ');
    for (const [text, treeScrolls] of [[EXAMPLE, false], [wide, true], [same, true]]) {
      await holdAll(page, text);
      await frames(page);
      const widths = await page.evaluate(() => {
        const tree = document.querySelector('#work svg.work-tree');
        const box = tree.viewBox.baseVal;
        const region = tree.parentElement;
        return {
          page: document.documentElement.scrollWidth,
          view: document.documentElement.clientWidth,
          regions: [...document.querySelectorAll('#work .work-scroll')].map((node) =>
            [node.scrollWidth > node.clientWidth + 1, node.tabIndex]),
          font: (Number(tree.getAttribute('font-size')) * tree.getBoundingClientRect().width) / box.width,
          tree: { scrolls: region.scrollWidth > region.clientWidth + 1, drawn: region.scrollWidth,
                  width: tree.getBoundingClientRect().width, height: tree.getBoundingClientRect().height,
                  boxHeight: (box.height * tree.getBoundingClientRect().width) / box.width },
        };
      });
      assert.ok(widths.page <= widths.view, `the page is ${widths.page} px wide in ${widths.view}`);
      for (const [scrolls, tabIndex] of widths.regions) assert.equal(tabIndex, scrolls ? 0 : -1, 'a tab stop only while it scrolls');
      assert.ok(widths.font >= 12 - 0.01, `the tree's text is ${widths.font} px`);
      assert.equal(widths.tree.scrolls, treeScrolls, `the tree of ${text} scrolls: ${treeScrolls}`);
      assert.ok(widths.tree.drawn >= widths.tree.width - 1, 'the whole width of the tree can be scrolled to');
      assert.ok(Math.abs(widths.tree.height - widths.tree.boxHeight) < 1, 'the tree keeps its proportions');
    }
  }, { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });

// A chain of `n` matrices whose dimensions scatter over 1 … 97, as a long mat.txt holds them.
const scatter = (n) => `${Array.from({ length: n + 1 }, (_, d) => 1 + ((d * 7919 + 13) % 97)).join(' ')}\n`;
// A chain whose cheapest order cuts after its first matrix all the way down: the deepest tree.
const comb = (n) => `${Array.from({ length: n + 1 }, (_, d) => n + 1 - d).join(' ')}\n`;

// Where the tree's root lies in its region, and how the picture fits it.
const treeView = (page) => page.evaluate(() => {
  const region = document.querySelector('#work .work-tree-region');
  const picture = region.querySelector('svg');
  const root = [...picture.querySelectorAll('.work-node')].find((node) =>
    Number(node.dataset.first) === Math.min(...[...picture.querySelectorAll('.work-node')].map((n) => Number(n.dataset.first))) &&
    Number(node.dataset.last) === Math.max(...[...picture.querySelectorAll('.work-node')].map((n) => Number(n.dataset.last))));
  const [r, b] = [root.getBoundingClientRect(), region.getBoundingClientRect()];
  const within = (box) => box.right > b.left && box.left < b.left + region.clientWidth && box.bottom > b.top &&
                          box.top < b.top + region.clientHeight;
  return { inView: r.left >= b.left - 1 && r.right <= b.left + region.clientWidth + 1 && r.top >= b.top - 1 &&
                   r.bottom <= b.top + region.clientHeight + 1,
           nodes: [...picture.querySelectorAll('.work-node rect')].filter((rect) => within(rect.getBoundingClientRect())).length,
           width: picture.getBoundingClientRect().width, regionWidth: region.clientWidth,
           // The width at which its text is 10 px, the least it is ever drawn at.
           floor: (picture.viewBox.baseVal.width * 10) / Number(picture.getAttribute('font-size')),
           regionHeight: b.height, screen: innerHeight, page: document.documentElement.scrollWidth, view: innerWidth,
           fit: region.parentElement.querySelector('.work-zoom-fit').getAttribute('aria-pressed') };
});

for (const [width, lang] of [[1280, 'en'], [360, 'ru']]) {
  await check(`a deep tree opens on its root, fits the width and zooms, at ${width} px (${lang})`, async (page) => {
    await visit(page, `${pageUrl}?lang=${lang}`);
    const names = lang === 'en' ? ['Fit to width', 'Zoom out', 'Zoom in'] : ['Вписать по ширине', 'Уменьшить', 'Увеличить'];
    for (const text of [scatter(30), scatter(60), comb(60)]) {
      await runText(page, text);
      await frames(page);
      let view = await treeView(page);
      assert.ok(view.inView, `${text.slice(0, 20)}: the root is in view as the tree opens: ${JSON.stringify(view)}`);
      assert.ok(view.nodes >= 3, `more than the root is in view: ${JSON.stringify(view)}`);
      assert.ok(view.regionHeight <= view.screen * 0.75 + 1, 'the region stays within the screen');
      assert.ok(view.page <= view.view, 'the page does not scroll sideways');
      if (view.fit === 'true') await page.getByRole('button', { name: names[0] }).click();  // opened fitted
      await page.getByRole('button', { name: names[0] }).click();
      view = await treeView(page);
      assert.deepEqual([view.fit, view.inView], ['true', true]);
      // Fitted to the region, or, where that would draw its text under 10 px, at 10 px.
      const atFloor = (seen) => Math.abs(seen.width - seen.floor) < 1.5;
      assert.ok(view.width <= view.regionWidth + 1 || atFloor(view), `fitted: ${view.width} in ${view.regionWidth}`);
      assert.ok(view.width >= view.floor - 1, `fitted, its text 10 px or more: ${view.width}, ${view.floor}`);
      const fitted = view.width;
      await page.getByRole('button', { name: names[2] }).click();
      view = await treeView(page);
      assert.ok(Math.abs(view.width - fitted * 1.25) < 2 && view.inView, `zoomed in: ${JSON.stringify(view)}`);
      assert.equal(view.fit, 'false');
      await page.getByRole('button', { name: names[1] }).click();
      await page.getByRole('button', { name: names[1] }).click();
      view = await treeView(page);
      assert.ok((view.width < fitted || atFloor(view)) && view.width >= view.floor - 1 && view.inView,
                `zoomed out, never under 10 px: ${JSON.stringify(view)}`);
      await page.getByRole('button', { name: names[0] }).click();
      await page.getByRole('button', { name: names[0] }).click();  // fitted, then as it opened
      assert.equal((await treeView(page)).fit, 'false');
    }
  }, { viewport: { width, height: 800 }, ...(width < 400 ? { isMobile: true, hasTouch: true } : {}) });
}

// The cost table of a long chain on a phone: its region within the screen, a shadow on the side
// where more lies, the header row and column in view as it scrolls either way.
await check('a wide cost table on a phone: a sign that it scrolls, its headers staying in view', async (page) => {
  for (const lang of ['en', 'ru']) {
    await visit(page, `${pageUrl}?lang=${lang}`);
    await runText(page, scatter(30));
    await frames(page);
    const region = page.locator('#work .work-table .work-scroll');
    const look = () => region.evaluate((node) => {
      const box = node.getBoundingClientRect();
      const head = node.querySelector('thead th:nth-child(3)').getBoundingClientRect();
      const row = node.querySelector('tbody tr:nth-child(3) th').getBoundingClientRect();
      return { more: node.dataset.more ?? null, shadow: getComputedStyle(node).boxShadow, height: box.height,
               screen: innerHeight, headTop: head.top - box.top, rowLeft: row.left - box.left };
    });
    let seen = await look();
    assert.equal(seen.more, 'left', `${lang}: it opens on the whole chain's cell, more to the left`);
    assert.notEqual(seen.shadow, 'none');
    await region.evaluate((node) => node.scrollTo(0, 0));
    await page.waitForFunction(() => document.querySelector('#work .work-table .work-scroll').dataset.more === 'right');
    assert.ok(seen.height <= seen.screen * 0.75 + 1, 'the region stays within the screen');
    await region.evaluate((node) => node.scrollTo(node.scrollWidth, node.scrollHeight));
    await page.waitForFunction(() => document.querySelector('#work .work-table .work-scroll').dataset.more === 'left');
    seen = await look();
    assert.ok(Math.abs(seen.headTop) < 1.5 && Math.abs(seen.rowLeft) < 1.5, `the headers stay in view: ${JSON.stringify(seen)}`);
    await region.evaluate((node) => node.scrollTo(node.scrollWidth / 2, 0));
    await page.waitForFunction(() => document.querySelector('#work .work-table .work-scroll').dataset.more === 'left right');
  }
}, { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });

// Every order on the page breaks between names only: no line ends inside a piece between two
// breaks, the text read is the order itself, and a shortened one is cut between two names.
await check('orders break between names only, on a phone; a shortened one is cut between names', async (page) => {
  await visit(page, pageUrl);
  for (const n of [60, 800]) {
    const text = scatter(n);
    const json = nativeChain(Buffer.from(text));
    await runText(page, text);
    const seen = await page.evaluate(() => [...document.querySelectorAll('#work .work-order-text')].map((code) => ({
      text: code.textContent,
      start: code.classList.contains('work-order-start'),
      end: code.classList.contains('work-order-end'),
      lines: new Set([...code.getClientRects()].map((rect) => Math.round(rect.top))).size,
      split: [...code.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).filter((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size > 1;
      }).map((node) => node.textContent),
    })));
    assert.ok(seen.length >= 1 && seen.some((order) => order.lines > 1), `${n}: orders that take more than one line`);
    for (const order of seen) assert.deepEqual(order.split, [], `${n}: no line breaks inside a name`);
    if (n === 60) {
      assert.equal(seen[0].text, json.cheapest, 'the order read is the order itself');
    } else {
      const [start, end] = [seen.find((order) => order.start).text, seen.find((order) => order.end).text];
      assert.ok(json.cheapest.startsWith(start) && json.cheapest.endsWith(end));
      assert.match(start, /[\d)]$/);
      assert.match(json.cheapest[start.length], /[M(]/, 'the start ends between two names');
      assert.match(end, /^[M(]/);
      assert.match(json.cheapest.at(-end.length - 1), /[\d)]/, 'the end begins between two names');
    }
  }
}, { viewport: { width: 360, height: 800 }, isMobile: true, hasTouch: true });

// The method explained, in both languages, for a chain of any length: a product's cost, the
// recurrence, the order of filling, ties and the two rules with the textbook named, Hu and Shing's
// method with its papers, and when the page uses which.
await check('the method is explained with its sources, in English and Russian, for any chain', async (page) => {
  const said = {
    en: [/p×q matrix by a q×r one takes p·q·r multiplications/, /m\[i,k\] \+ m\[k\+1,j\] \+ p\(i−1\)·p\(k\)·p\(j\)/,
         /filled by length/, /Cormen, Leiserson, Rivest and Stein, Introduction to Algorithms \(§15\.2/,
         /T\. C\. Hu and M\. T\. Shing's method .*SIAM J\. Comput\. 11 \(1982\) and 13 \(1984\)/, /up to 100 matrices, and for chains of up to 2,000 with a dimension below 1/],
    ru: [/матрицы p×q на матрицу q×r требует p·q·r умножений/, /m\[i,k\] \+ m\[k\+1,j\] \+ p\(i−1\)·p\(k\)·p\(j\)/,
         /заполняется по длине/, /Кормен, Лейзерсон, Ривест и Штайн, «Алгоритмы: построение и анализ» \(§ 15\.2/,
         /Ху и М\. Т\. Шинга .*SIAM J\. Comput\. 11 \(1982\) и 13 \(1984\)/, /не длиннее 100 матриц, а также для цепочек до 2000 матриц с размером меньше 1/],
  };
  for (const lang of ['en', 'ru']) {
    await visit(page, `${pageUrl}?lang=${lang}`);
    for (const text of [EXAMPLE, scatter(12), scatter(150)]) {
      await runText(page, text);
      const parts = await page.locator('#work .work-method p').allTextContents();
      assert.equal(parts.length, said[lang].length, `${lang}: ${text.slice(0, 12)}`);
      said[lang].forEach((pattern, n) => assert.match(parts[n], pattern, `${lang}: part ${n + 1}`));
    }
  }
});

// The screenshots: the example with a cell picked and a step shown; the whole page on a desktop,
// the answer and the tree as a phone shows them.
async function picture(page, path, whole) {
  await visit(page, pageUrl);
  await runText(page, EXAMPLE);
  await page.locator('#work td.work-cell[data-first="2"][data-last="6"]').click();
  await page.locator('#work input[type="range"]').fill('19');
  if (!whole) await page.evaluate(() => document.getElementById('work').scrollIntoView());
  await page.screenshot({ path, fullPage: whole });
}
await check('screenshot: desktop', async (page) => {
  await picture(page, join(dirname(pagePath), 'page-desktop.png'), true);
}, { viewport: { width: 1000, height: 900 } });
await check('screenshot: phone', async (page) => {
  await picture(page, join(dirname(pagePath), 'page-phone.png'), false);
}, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

await finish('work');
