// The page's view of the program's work: the answer, the cheapest order as an outline (any chain)
// and as a tree, the cost table with the filling step by step under it and (for nine matrices) a
// gloss of the program's output, or a failure in words, all drawn from its --json or --chain
// --json answer; the products in the order to compute them for a short chain; links that save the
// answer, its products and its tables (as CSV), named from the input. A chain's answer with a
// negative dimension is a failure. A chain too long for a part to stay readable gets a sentence in
// its place naming that part's limit, and the tables' CSV where the program gave them. Called
// after every run and when the language changes; what a visitor picked in the table, the step
// shown and the rows open in the outline are kept while the answer stays the same.
import { numberCount } from '../bytes.js';
import { showAnswer } from './answer.js';
import { html, freshId } from './dom.js';
import { showFailure } from './failure.js';
import { showGloss } from './gloss.js';
import { showMethod } from './method.js';
import { orderTree, readWork } from './model.js';
import { showOutline } from './outline.js';
import { showSteps } from './steps.js';
import { addStyle } from './style.js';
import { showTable } from './table.js';
import { fileStem, productsSection, tableLinks } from './takeaway.js';
import { showTree } from './tree.js';
import { chainName, grouped } from './words.js';

const shown = new WeakMap();  // container → what it shows: { answer, picked, step, stop }

// The most matrices each part is drawn for: the tree while its text stays legible, the table and
// its steps while a screen holds them; the outline for any chain.
const TREE_LIMIT = 60;
const TABLE_LIMIT = 30;
const PRODUCTS_LIMIT = 30;

// A part not drawn, and why: its heading, one sentence and what stands in its place.
function notDrawn(heading, why, instead = null) {
  const id = freshId('limit');
  return html('section', { class: 'work-limit', 'aria-labelledby': id },
    html('h2', { id }, heading), html('p', null, why), instead);
}

// The first negative dimension of a chain, which its answer refuses, or -1.
const negativeAt = (dims) => dims.findIndex((d) => d < 0);
// The codes of a chain refused for a negative dimension (or past the DP's reach with one), whose
// message names it from 1.
const NEGATIVE = [110, 108];
const NEGATIVE_WORDS = /dimension (\d+) is (-\d+)/;
// The tree's section: a choice of sub-chain (the whole chain, a prefix, or the cell picked in
// the table) and its tree.
function treeSection(work, say, lang, state) {
  const heading = freshId('tree');
  const choice = freshId('tree-of');
  const select = html('select', { id: choice });
  const holder = html('div', { class: 'work-tree-holder' });
  const view = state.view ?? (state.view = { zoom: null });
  const draw = (i, j) => holder.replaceChildren(showTree(orderTree(work, i, j), say, lang, view));
  const choose = (i, j) => {
    const value = `${i},${j}`;
    select.querySelector('option.work-picked-option')?.remove();
    if (![...select.options].some((option) => option.value === value)) {
      select.append(html('option', { value, class: 'work-picked-option' },
                         say('work.treePicked', chainName(i, j))));
    }
    select.value = value;
    draw(i, j);
  };
  for (let j = work.n; j >= 2; j -= 1) select.append(html('option', { value: `1,${j}` }, chainName(1, j)));
  select.addEventListener('change', () => {
    const [i, j] = select.value.split(',').map(Number);
    state.picked = [i, j];
    draw(i, j);
  });
  const element = html('section', { class: 'work-tree-section', 'aria-labelledby': heading },
    html('h2', { id: heading }, say('work.tree')),
    html('p', null, html('label', { for: choice }, say('work.treeOf')), ' ', select),
    holder);
  return { element, choose };
}

// Draws what `answer` (the object the program's --json or --chain --json wrote, or null) holds
// into `container`, replacing what it showed. lang is 'en' or 'ru', t(key, ...args) the page's
// texts, input the bytes that were run, box the text box (or null when the input is not in it),
// report the run's standard error and json the bytes --chain --json wrote.
export function showWork(container, { answer, lang, t: say, input, box, report, json, name = null }) {
  const before = shown.get(container);
  before?.stop();
  container.replaceChildren();
  delete container.dataset.work;
  let work = readWork(answer ?? null);
  const state = before && before.answer === answer ? before : { answer, picked: null, step: null, outline: {} };
  state.stop = () => {};
  shown.set(container, state);
  if (work === null) return;
  addStyle();
  // A chain's answer takes no negative dimension: a matrix has 0 rows or more.
  const negative = work.chain ? negativeAt(work.dims) : -1;
  const refused = NEGATIVE.includes(work.error?.code) && input ? NEGATIVE_WORDS.exec(work.error.message) : null;
  if (negative >= 0) {
    work = { error: { negative, value: work.dims[negative], matrices: work.n } };
  } else if (refused) {
    work = { error: { negative: Number(refused[1]) - 1, value: Number(refused[2]), matrices: numberCount(input) - 1 } };
  }
  if (work.error) {
    container.append(showFailure(work.error, { say, lang, input, box, report }));
    container.dataset.work = 'failure';
    return;
  }

  const { n } = work;
  const matrices = grouped(lang, n);
  const stem = fileStem(name, n);
  container.append(showAnswer(work, say, lang, { json, input, stem }));
  const outline = n > 1 ? showOutline(work, say, lang, state.outline) : null;
  if (outline) container.append(outline.element);
  if (n > 1 && n <= PRODUCTS_LIMIT) container.append(productsSection(work, say, lang));
  const tree = n > 1 && n <= TREE_LIMIT && work.cost ? treeSection(work, say, lang, state) : null;
  const table = n > 1 && n <= TABLE_LIMIT && work.cost ? showTable(work, say, lang, (i, j) => {
    state.picked = [i, j];
    tree.choose(i, j);
  }) : null;
  const steps = table ? showSteps(work, say, lang, state, (i, j) => table.current(i, j)) : null;
  state.stop = () => {
    outline?.stop();
    steps?.stop();
  };
  if (n > 1) {
    const tableHeading = freshId('table');
    container.append(
      tree ? tree.element : notDrawn(say('work.tree'), say('work.treeLimit', matrices, TREE_LIMIT)),
      table ? html('section', { class: 'work-table-section', 'aria-labelledby': tableHeading },
        html('h2', { id: tableHeading }, say('work.table')),
        html('p', null, say('work.tableNote')),
        table.element, steps.element, table.after, tableLinks(work, say, stem, lang))
        : notDrawn(say('work.table'), say(work.cost ? 'work.tableLimit' : 'work.noTables', matrices, TABLE_LIMIT),
                   work.cost ? [html('p', null, say('work.tableCsv')), tableLinks(work, say, stem, lang)] : null));
  }
  if (!work.chain) container.append(showGloss(work, say, (j) => table.pick(1, j, true)));
  container.append(showMethod(say));
  if (table && state.picked) table.pick(...state.picked);
  else tree?.choose(1, n);
  container.dataset.work = 'answer';
}
