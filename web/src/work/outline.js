// The cheapest order as an outline, for a chain of any length the page answers: a tree of
// sub-chains, each row with its matrices, its size and its count (a product) or its size (a
// matrix), that opens and closes branch by branch. It is a WAI-ARIA tree: one row in the tab
// order, the arrow keys move and open (Right) or close (Left), Home and End go to the ends, Enter
// or Space opens or closes. A search for a matrix (M300, or 300) opens the path to it and moves
// there. It is read from the order itself, so it needs no tables: in slices of a few milliseconds
// for a long chain, so that the page never stops answering; and it shows at most WINDOW rows at a
// time, around the row the keyboard is on, however many are open.
import { freshId, html } from './dom.js';
import { chainName, grouped, size } from './words.js';

const WINDOW = 400;     // rows shown at a time
const SLICE_MS = 8;     // the longest a slice of the reading runs
const INDENT_MOST = 16; // levels indented (and never past 35% of the width); deeper rows say their level

// The products of `order` (a bracketing of M1 … Mn as the program writes one), read a slice at a
// time: each product q (in the order to compute them, a product after the two it is made of) has
// first[q], cut[q], last[q], count[q] (its sub-chain's, a BigInt) and the parent of every product
// and matrix. done(outline) is called once all is read; the returned stop() ends the reading.
export function readOutline(order, dims, done) {
  const n = dims.length - 1;
  const first = new Int32Array(n - 1);
  const cut = new Int32Array(n - 1);
  const last = new Int32Array(n - 1);
  const count = new Array(n - 1);
  const parent = new Int32Array(n - 1).fill(-1);       // product → product
  const leafParent = new Int32Array(n + 1).fill(-1);   // matrix → product
  // The stack of factors: a product's index, or −m for the matrix Mm, or OPEN for a '('.
  const OPEN = -(n + 1);
  const stack = new Int32Array(n + 2 + order.length);
  let top = 0;
  let made = 0;
  let at = 0;
  const firstOf = (f) => (f < 0 ? -f : first[f]);
  const lastOf = (f) => (f < 0 ? -f : last[f]);
  const countOf = (f) => (f < 0 ? 0n : count[f]);
  const join = () => {
    const right = stack[--top];
    const left = stack[--top];
    const q = made++;
    first[q] = firstOf(left);
    cut[q] = lastOf(left);
    last[q] = lastOf(right);
    count[q] = countOf(left) + countOf(right) +
      BigInt(dims[first[q] - 1]) * BigInt(dims[cut[q]]) * BigInt(dims[last[q]]);
    for (const f of [left, right]) {
      if (f < 0) leafParent[-f] = q;
      else parent[f] = q;
    }
    stack[top++] = q;
  };
  let timer = null;
  const slice = () => {
    const until = performance.now() + SLICE_MS;
    while (at < order.length) {
      for (let steps = 0; steps < 4096 && at < order.length; steps += 1) {
        const c = order.charCodeAt(at);
        if (c === 40) {          // (
          stack[top++] = OPEN;
          at += 1;
        } else if (c === 41) {   // )
          join();
          stack[top - 2] = stack[top - 1];  // the '(' under the factor made
          top -= 1;
          at += 1;
        } else {                 // M and digits
          let m = 0;
          at += 1;
          for (let d = order.charCodeAt(at); d >= 48 && d <= 57; d = order.charCodeAt(at)) {
            m = m * 10 + d - 48;
            at += 1;
          }
          stack[top++] = -m;
        }
      }
      if (performance.now() > until) {
        timer = setTimeout(slice, 0);
        return;
      }
    }
    if (top === 2) join();
    timer = null;
    done({ n, dims, first, cut, last, count, parent, leafParent, root: n - 2 });
  };
  timer = setTimeout(slice, 0);
  return () => clearTimeout(timer);
}

// Row keys: a product's index q (0 or more), or −m for the matrix Mm.
const childrenOf = (o, q) => {
  const right = o.last[q] > o.cut[q] + 1 ? q - 1 : -o.last[q];
  const left = o.cut[q] > o.first[q] ? q - 1 - (o.last[q] - o.cut[q] - 1) : -o.first[q];
  return [left, right];
};
const parentOf = (o, key) => (key < 0 ? o.leafParent[-key] : o.parent[key]);

// The rows open: every row under the root whose parents are all open, in order, each [key, level].
function openRows(o, expanded) {
  const rows = [];
  const stack = [[o.root, 1]];
  while (stack.length) {
    const [key, level] = stack.pop();
    rows.push([key, level]);
    if (key >= 0 && expanded.has(key)) {
      const [left, right] = childrenOf(o, key);
      stack.push([right, level + 1], [left, level + 1]);
    }
  }
  return rows;
}

// The outline's section. `view` keeps what is open and where the keyboard is ({ expanded, at })
// from one drawing to the next (a language switch).
export function showOutline(work, say, lang, view) {
  const heading = freshId('outline');
  const search = freshId('outline-find');
  const section = html('section', { class: 'work-outline', 'aria-labelledby': heading },
    html('h2', { id: heading }, say('work.outline')),
    html('p', null, say('work.outlineNote')));
  if (work.n < 2) return { element: section, stop() {} };
  const reading = html('p', { class: 'work-outline-reading' }, say('work.outlineReading'));
  section.append(reading);
  const stop = readOutline(work.cheapest, work.dims, (o) => {
    reading.remove();
    section.append(...outlineOf(o, say, lang, view, heading, search));
  });
  return { element: section, stop };
}

function outlineOf(o, say, lang, view, heading, searchId) {
  view.expanded ??= new Set([o.root]);
  view.at ??= o.root;
  const tree = html('ul', { role: 'tree', class: 'work-tree-outline', 'aria-labelledby': heading });
  const above = html('p', { class: 'work-outline-more', hidden: true });
  const below = html('p', { class: 'work-outline-more', hidden: true });
  const found = html('p', { class: 'work-outline-found', role: 'status' });
  const field = html('input', { id: searchId, type: 'text', inputmode: 'text', autocomplete: 'off',
                                spellcheck: 'false', placeholder: 'M1', size: 10 });
  const form = html('form', { class: 'work-outline-search', role: 'search' },
    html('label', { for: searchId }, say('work.outlineFind')), ' ', field, ' ',
    html('button', { type: 'submit' }, say('work.outlineFindButton')));
  let rows = [];

  const words = (key) => {
    if (key < 0) return [html('strong', null, `M${-key}`), ` · ${size(lang, o.dims[-key - 1], o.dims[-key])}`];
    return [html('strong', null, chainName(o.first[key], o.last[key])),
            ` · ${size(lang, o.dims[o.first[key] - 1], o.dims[o.last[key]])} · `,
            `${grouped(lang, o.count[key])} ${say('work.multiplications', o.count[key])}`];
  };
  const draw = (focus = false) => {
    rows = openRows(o, view.expanded);
    let at = rows.findIndex(([key]) => key === view.at);
    if (at < 0) {
      at = 0;
      view.at = rows[0][0];
    }
    const start = Math.max(0, Math.min(at - WINDOW / 2, rows.length - WINDOW));
    const end = Math.min(rows.length, start + WINDOW);
    tree.replaceChildren(...rows.slice(start, end).map(([key, level]) => {
      const parent = parentOf(o, key);
      const item = html('li', {
        role: 'treeitem', 'aria-level': level, 'aria-setsize': parent < 0 ? 1 : 2,
        'aria-posinset': parent < 0 ? 1 : 1 + childrenOf(o, parent).indexOf(key),
        'aria-expanded': key >= 0 ? String(view.expanded.has(key)) : null,
        tabindex: key === view.at ? 0 : -1, 'data-key': key,
        class: key >= 0 ? 'work-outline-product' : 'work-outline-matrix',
        style: `padding-left: calc(min(${Math.min(level - 1, INDENT_MOST) * 0.9}rem, 35%) + 1.3rem)` },
      level > INDENT_MOST + 1 ? html('span', { class: 'work-outline-level', 'aria-hidden': 'true' }, `${level} `) : null,
      html('span', { class: 'work-outline-words' }, words(key)));
      return item;
    }));
    above.hidden = start === 0;
    above.textContent = start === 0 ? '' : say('work.outlineAbove', grouped(lang, start));
    below.hidden = end === rows.length;
    below.textContent = end === rows.length ? '' : say('work.outlineBelow', grouped(lang, rows.length - end));
    if (focus) tree.querySelector(`[data-key="${view.at}"]`)?.focus();
  };
  const toggle = (key, open = !view.expanded.has(key)) => {
    if (key < 0) return;
    if (open) view.expanded.add(key);
    else view.expanded.delete(key);
  };
  const moveTo = (key) => {
    view.at = key;
    draw(true);
  };
  tree.addEventListener('click', (event) => {
    const item = event.target.closest('[role="treeitem"]');
    if (!item) return;
    const key = Number(item.dataset.key);
    toggle(key);
    moveTo(key);
  });
  tree.addEventListener('keydown', (event) => {
    const at = rows.findIndex(([key]) => key === view.at);
    const key = view.at;
    const open = key >= 0 && view.expanded.has(key);
    let to = null;
    switch (event.key) {
      case 'ArrowDown': to = rows[Math.min(at + 1, rows.length - 1)][0]; break;
      case 'ArrowUp': to = rows[Math.max(at - 1, 0)][0]; break;
      case 'Home': to = rows[0][0]; break;
      case 'End': to = rows.at(-1)[0]; break;
      case 'ArrowRight':
        if (key >= 0 && !open) toggle(key, true);
        else if (open) [to] = childrenOf(o, key);
        to ??= key;
        break;
      case 'ArrowLeft':
        if (open) toggle(key, false);
        else if (parentOf(o, key) >= 0) to = parentOf(o, key);
        to ??= key;
        break;
      case 'Enter': case ' ':
        toggle(key);
        to = key;
        break;
      default: return;
    }
    event.preventDefault();
    moveTo(to);
  });
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const asked = /^\s*[MmМм]?\s*(\d+)\s*$/.exec(field.value);
    const m = asked ? Number(asked[1]) : NaN;
    if (!(m >= 1 && m <= o.n)) {
      found.textContent = say('work.outlineNone', field.value.trim(), chainName(1, o.n));
      return;
    }
    let key = o.root;
    let depth = 1;
    while (key >= 0) {  // down the cuts to Mm, opening each product on the way
      view.expanded.add(key);
      const [left, right] = childrenOf(o, key);
      key = m <= o.cut[key] ? left : right;
      depth += 1;
    }
    found.textContent = say('work.outlineFound', `M${m}`, grouped(lang, depth), depth);
    moveTo(key);
  });
  draw();
  return [form, found, above, tree, below];
}
