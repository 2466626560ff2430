// What a visitor takes away from an answer: download links (<a download>, which saves from a page
// opened from a file in every browser) of a text report, of the program's --chain --json object,
// of the cost and cut tables as CSV and of the products in the order to compute them; and those
// products shown as a table for a short chain. A file's text is made when its link is followed,
// not before, so that a long chain's answer is drawn without it. Files are named from the input
// (five.txt saves five-order.json, a typed chain of 6 chain-6-order.json); the CSVs begin with a
// byte-order mark and are split by the separator a spreadsheet of the page's language expects
// (',' in English, ';' in Russian, where ',' is the decimal comma), factors as numbers.
import { freshId, html } from './dom.js';
import { productsOf } from './order.js';
import { chainName, grouped, size } from './words.js';

// A link that saves the text make() gives as the file `name`.
export function downloadLink(label, name, type, make, attributes = {}) {
  const link = html('a', { href: '#', download: name, class: 'work-save', ...attributes }, label);
  let url = null;
  link.addEventListener('click', () => {
    if (url === null) {
      url = URL.createObjectURL(new Blob([make()], { type }));
      link.href = url;  // read by the click's own default action, which follows this handler
    }
  });
  return link;
}

const PER_LINE = 20;  // dimensions on a line of a report, as a long mat.txt holds them
const PRODUCTS_LIMIT = 30;  // matrices, up to which the report lists the products
const SEPARATORS = { en: ',', ru: ';' };
const BOM = '\uFEFF';

// The stem of the names of the files an answer saves: the picked file's name without its
// extension (as a file name may hold it), or chain-N for a chain of N typed in the box.
export function fileStem(name, n) {
  const stem = (name ?? '').replace(/\.[^.]*$/, '').replace(/[\u0000-\u001f/\\:*?"<>|]+/g, '-').trim();
  return stem === '' ? `chain-${n}` : stem;
}

// The answer as a text report in the page's language: the dimensions (as mat.txt holds them, so
// that they run again), the least count, the cheapest order, left to right, the costliest, the
// method and, for a short chain, the products in the order to compute them; counts in plain digits.
export function reportText(work, say) {
  const lines = [say('save.dims', work.dims.length, work.n)];
  for (let at = 0; at < work.dims.length; at += PER_LINE) {
    lines.push(Array.from(work.dims.subarray(at, at + PER_LINE)).join(' '));
  }
  lines.push('', `${say('work.least', chainName(1, work.n))}: ${work.count}`,
             `${say('work.cheapest')}: ${work.cheapest}`,
             `${say('save.leftToRight')}: ${work.leftToRight}`);
  if (work.worst !== null) lines.push(`${say('save.worst')}: ${work.worst}`);
  lines.push(`${say('save.method')}: ${say(work.algorithm === 'hu-shing' ? 'save.huShing' : 'save.dp')}`, '');
  if (work.n > 1 && work.n <= PRODUCTS_LIMIT) {
    lines.push(say('save.productsInOrder'));
    for (const { step, left, right, rows, cols, count } of productList(work)) {
      lines.push(`${step}. ${left} · ${right} = ${rows}×${cols}: ${count}`);
    }
    lines.push('');
  }
  return lines.join('\n');
}

// A table of the chain's (cost or cut) as CSV: a header row and column of matrix names, the cell
// of row Mi and column Mj that of Mi … Mj, empty below the diagonal (and, for cuts, on it).
export function tableCsv(work, cell, lang = 'en') {
  const comma = SEPARATORS[lang] ?? ',';
  const names = Array.from({ length: work.n }, (_, m) => `M${m + 1}`);
  const rows = [['', ...names].join(comma)];
  for (let i = 1; i <= work.n; i += 1) {
    const row = [names[i - 1]];
    for (let j = 1; j <= work.n; j += 1) row.push(j < i ? '' : cell(i, j));
    rows.push(row.join(comma));
  }
  return `${BOM}${rows.join('\r\n')}\r\n`;
}

// The products of the cheapest order, in the order to compute them, each with its factors, its
// size and its count; from the order itself, so for any chain.
export function productList(work) {
  const p = work.p ?? Array.from(work.dims, BigInt);
  return (productsOf(work.cheapest, work.n) ?? []).map(({ first, cut, last }, step) => ({
    step: step + 1, first, cut, last, left: chainName(first, cut), right: chainName(cut + 1, last),
    rows: work.dims[first - 1], cols: work.dims[last], count: p[first - 1] * p[cut] * p[last] }));
}

// The products as CSV, with a header row in the page's language: each factor by the numbers of
// its first and last matrices.
export function productsCsv(work, say, lang = 'en') {
  const comma = SEPARATORS[lang] ?? ',';
  const rows = [say('save.productsHead').join(comma)];
  for (const { step, first, cut, last, rows: r, cols, count } of productList(work)) {
    rows.push([step, first, cut, cut + 1, last, r, cols, count].join(comma));
  }
  return `${BOM}${rows.join('\r\n')}\r\n`;
}

// The links of an answer: the report, the JSON (when the run wrote one) and the products, their
// files named from `stem` (fileStem).
export function answerLinks(work, say, json, stem, lang = 'en') {
  return [
    downloadLink(say('save.report'), `${stem}-report.txt`, 'text/plain;charset=utf-8', () => reportText(work, say)),
    json?.length ? downloadLink(say('save.json'), `${stem}-order.json`, 'application/json', () => json) : null,
    work.n > 1 ? downloadLink(say('save.products'), `${stem}-products.csv`, 'text/csv;charset=utf-8',
                              () => productsCsv(work, say, lang)) : null,
  ].filter(Boolean).flatMap((link) => [link, ' ']);
}

// The links of the chain's tables as CSV.
export function tableLinks(work, say, stem, lang = 'en') {
  return html('p', { class: 'work-take' },
    downloadLink(say('save.cost'), `${stem}-cost.csv`, 'text/csv;charset=utf-8',
                 () => tableCsv(work, (i, j) => String(work.cost[i - 1][j - 1]), lang)), ' ',
    downloadLink(say('save.split'), `${stem}-cuts.csv`, 'text/csv;charset=utf-8',
                 () => tableCsv(work, (i, j) => (i === j ? '' : String(work.split[i - 1][j - 1])), lang)));
}

// The products shown, for a short chain: a table in a part that opens, which adds up to the count;
// its caption stands above the region it scrolls in, so that a phone keeps it whole in view.
export function productsSection(work, say, lang) {
  const caption = freshId('products');
  const list = productList(work);
  const head = say('work.productsHead');
  return html('details', { class: 'work-products' },
    html('summary', null, say('work.products', list.length)),
    html('p', { id: caption, class: 'work-caption' }, say('work.productsCaption')),
    html('div', { class: 'work-scroll', role: 'region', 'data-scrolls': true, 'aria-labelledby': caption },
      html('table', { 'aria-labelledby': caption },
        html('thead', null, html('tr', null, head.map((text) => html('th', { scope: 'col' }, text)))),
        html('tbody', null, list.map(({ step, left, right, rows, cols, count }) => html('tr', null,
          html('th', { scope: 'row' }, String(step)),
          html('td', { class: 'work-text' }, left), html('td', { class: 'work-text' }, right),
          html('td', { 'data-value': 'size' }, size(lang, rows, cols)),
          html('td', { 'data-value': 'count' }, grouped(lang, count))))),
        html('tfoot', null, html('tr', null, html('th', { scope: 'row', colspan: 4 }, say('work.productsTotal')),
          html('td', { 'data-value': 'total' }, grouped(lang, list.reduce((sum, product) => sum + product.count, 0n))))))));
}
