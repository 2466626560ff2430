// The cost table as a grid: row Mi, column Mj holds the least count of Mi … Mj and its cut, shaded
// by count (the lightness of one hue). One cell is in the tab order; the arrow keys move it within
// the triangle, Home and End to the row's ends, Enter or Space picks it, as the WAI-ARIA grid
// pattern has it. A picked cell marks the two cells it is built from; the steps mark the cell they
// fill and hide the cells not filled yet; a cell picked that the steps have not filled yet says
// so, and which step fills it. A legend names the shading and every mark. The header row and
// column stay in view as the table scrolls in its region, which opens on the whole chain's cell.
import { freshId, html } from './dom.js';
import { SHADES } from './style.js';
import { costOf, cutOf } from './model.js';
import { chainName, grouped } from './words.js';

const SWATCHES = 5;

// Where each cell of `work` lies between the least and the most count, as one of SHADES + 1 steps
// from 0 to SHADES: a class each (style.js), shared by many cells, which a table of hundreds
// styles far faster than a value of its own in every cell.
function levels(work) {
  const counts = work.cost.flat().filter((count) => count !== null);
  const least = counts.reduce((a, b) => (b < a ? b : a));
  const most = counts.reduce((a, b) => (b > a ? b : a));
  const range = most - least;
  const level = (count) => (range === 0n ? 0 : Number(((count - least) * BigInt(SHADES) * 2n + range) / (2n * range)));
  return { least, most, level };
}

// The table's element (its region), what goes after it (`after`: the legend, the marks and the
// cell picked in words) and what the others ask of it: pick(i, j, focus) as a visitor would, and
// current(i, j), the cell that the steps show being filled (null for none).
export function showTable(work, say, lang, onPick) {
  const { n } = work;
  const { least, most, level } = levels(work);
  const cells = new Map();  // "i,j" → td
  const key = (i, j) => `${i},${j}`;
  let active = [1, 1];

  const cellOf = (i, j) => {
    const count = costOf(work, i, j);
    const shade = level(count);
    const td = html('td', {
      role: 'gridcell', tabindex: -1, 'aria-selected': 'false', 'data-first': i, 'data-last': j,
      class: `work-cell work-level-${shade}` },
    html('span', { class: 'work-cell-count' }, grouped(lang, count)),
    html('span', { class: 'work-cell-cut' }, i === j ? '—' : say('work.cut', cutOf(work, i, j))));
    cells.set(key(i, j), td);
    return td;
  };

  // A word for a screen reader on a cell (`kind` 'part' or 'later'), or none (text null): made only
  // where one is said, as hundreds of clipped elements would slow the table's layout.
  const note = (td, kind, text) => {
    td.querySelector(`.work-${kind}-note`)?.remove();
    if (text !== null) td.append(html('span', { class: `work-hidden work-${kind}-note` }, text));
  };

  const caption = freshId('cost');
  const grid = html('table', { role: 'grid', class: 'work-cost', 'aria-labelledby': caption },
    html('caption', { id: caption }, say('work.tableCaption')),
    html('thead', null, html('tr', null, html('th', { scope: 'col', class: 'work-corner' },
      html('span', { 'aria-hidden': 'true' }, say('work.corner')), html('span', { class: 'work-hidden' }, say('work.cornerSaid'))),
      Array.from({ length: n }, (_, c) => html('th', { scope: 'col' }, `M${c + 1}`)))),
    html('tbody', null, Array.from({ length: n }, (_, r) => html('tr', null,
      html('th', { scope: 'row' }, `M${r + 1}`),
      r > 0 ? html('td', { class: 'work-empty', colspan: r }) : null,  // below the diagonal, one cell a row
      Array.from({ length: n - r }, (_, c) => cellOf(r + 1, r + c + 1))))));
  cells.get(key(...active)).setAttribute('tabindex', '0');
  const shown = html('p', { class: 'work-picked', 'aria-live': 'polite' });
  let picked = null;
  let current = null;  // the cell the steps fill: [i, j]
  // The step (from 1) that fills Mi … Mj: every shorter sub-chain before it, then those as long
  // that start before it.
  const stepOf = (i, j) => {
    let step = i;
    for (let span = 1; span < j - i; span += 1) step += n - span;
    return step;
  };
  // Filled by the time the steps reach Mi … Mj: every shorter sub-chain, and those as long that
  // start no later.
  const filled = (a, b, i, j) => b - a < j - i || (b - a === j - i && a <= i);
  const sayPicked = () => {
    if (picked === null) return;
    const [i, j] = picked;
    const text = [];
    if (i < j && current && !filled(i, j, ...current)) {
      text.push(say('work.pickedLater', chainName(i, j), stepOf(i, j)));
    } else {
      text.push(say('work.pickedCell', chainName(i, j), grouped(lang, costOf(work, i, j)), costOf(work, i, j)));
    }
    if (i < j) {
      const k = cutOf(work, i, j);
      text.push(say('work.builtFrom', chainName(i, k), chainName(k + 1, j)));
    }
    shown.textContent = text.join(' ');
  };

  const moveTo = (i, j, focus) => {
    cells.get(key(...active)).setAttribute('tabindex', '-1');
    active = [i, j];
    const td = cells.get(key(i, j));
    td.setAttribute('tabindex', '0');
    if (focus) td.focus();
  };

  const pick = (i, j, focus = false) => {
    for (const td of cells.values()) {
      td.setAttribute('aria-selected', 'false');
      if (td.classList.contains('work-part')) note(td, 'part', null);
      td.classList.remove('work-part');
    }
    moveTo(i, j, focus);
    cells.get(key(i, j)).setAttribute('aria-selected', 'true');
    if (i < j) {
      const k = cutOf(work, i, j);
      for (const [a, b] of [[i, k], [k + 1, j]]) {
        const part = cells.get(key(a, b));
        part.classList.add('work-part');
        note(part, 'part', ` (${say('work.part')})`);
      }
    }
    picked = [i, j];
    sayPicked();
    onPick(i, j);
  };

  grid.addEventListener('click', (event) => {
    const td = event.target.closest('td.work-cell');
    if (td) pick(Number(td.dataset.first), Number(td.dataset.last), true);
  });
  grid.addEventListener('keydown', (event) => {
    const [i, j] = active;
    const to = {
      ArrowLeft: [i, Math.max(i, j - 1)],
      ArrowRight: [i, Math.min(n, j + 1)],
      ArrowUp: [Math.max(1, i - 1), j],
      ArrowDown: [Math.min(j, i + 1), j],
      Home: [i, i],
      End: [i, n],
    }[event.key];
    if (to) {
      event.preventDefault();
      moveTo(...to, true);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      pick(i, j, true);
    }
  });

  const swatches = Array.from({ length: SWATCHES }, (_, s) => html('span', {
    class: `work-swatch work-level-${(s * SHADES) / (SWATCHES - 1)}`, 'aria-hidden': 'true' }));
  const region = html('div', { class: 'work-scroll', role: 'region', 'data-scrolls': true, 'aria-labelledby': caption }, grid);
  // Scrolled, once laid out, to show the whole chain's cell (the top right) where it is wide.
  requestAnimationFrame(() => { region.scrollLeft = region.scrollWidth; });
  const element = html('div', { class: 'work-table' }, region, shown);
  const after = html('div', { class: 'work-table-after' },
    html('p', { class: 'work-legend' }, say('work.legend'), ' ',
      html('span', null, say('work.legendLeast', grouped(lang, least))), ' ', swatches, ' ',
      html('span', null, say('work.legendMost', grouped(lang, most)))),
    html('ul', { class: 'work-marks' }, ['picked', 'part', 'current', 'later'].map((mark) => html('li', { 'data-mark': mark },
      html('span', { class: `work-sample work-sample-${mark}`, 'aria-hidden': 'true' }, mark === 'part' ? '◆' : ''),
      ' ', say(`work.mark.${mark}`)))));

  return {
    element,
    after,
    pick,
    current(i, j) {
      if (current) cells.get(key(...current)).classList.remove('work-current');
      current = i === null ? null : [i, j];
      if (current) cells.get(key(i, j)).classList.add('work-current');
      for (const td of cells.values()) {
        const later = i !== null && !filled(Number(td.dataset.first), Number(td.dataset.last), i, j);
        if (later === td.classList.contains('work-later')) continue;
        td.classList.toggle('work-later', later);
        note(td, 'later', later ? say('work.later') : null);
      }
      sayPicked();
    },
  };
}
