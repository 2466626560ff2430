// The answer first: the least count of the whole chain, its cheapest order, and how much more
// multiplying left to right and the costliest order take; then every prefix's figures.
import { freshId, html } from './dom.js';
import { chainName, grouped, ratio } from './words.js';

// How `count` compares with the least: how many times it is (when the least is above 0), or how
// many more it takes.
function beside(say, lang, count, least) {
  if (count === least) return say('work.asLeast');
  if (least > 0n) return say('work.times', ratio(lang, count, least));
  return say('work.more', grouped(lang, count - least));
}

// What the input leaves to be said: numbers that mat.txt did not hold, and the dimensions of 0 or
// below that it did.
function notes(work, say, lang) {
  const shown = [];
  const read = work.numbersRead;
  const last = work.dims.length - 1;
  if (read <= last) {
    const names = read === last ? `p${last}` : `p${read} … p${last}`;
    shown.push(html('p', { class: 'work-note' }, say('work.missing', read, last + 1 - read, names)));
  }
  const low = work.dims.flatMap((value, d) => (value > 0 || d >= read ? [] : [d]));
  if (low.length > 0) {
    const where = (d) => {
      if (d === 0) return say('work.rowsOf', 'M1');
      if (d === work.n) return say('work.colsOf', `M${work.n}`);
      return say('work.colsRows', `M${d}`, `M${d + 1}`);
    };
    shown.push(html('p', { class: 'work-note' }, say('work.notPositive')),
               html('ul', { class: 'work-note' }, low.map((d) => html('li', null,
                 say('work.dimension', `p${d}`, grouped(lang, work.dims[d]), where(d))))));
  }
  return shown;
}

function prefixTable(work, say, lang) {
  const caption = freshId('prefixes');
  const head = [say('work.matrices'), say('work.leastCount'),
                say('work.cheapest'), say('work.leftToRight'), say('work.worst')];
  return html('details', { class: 'work-every' }, html('summary', null, say('work.prefixes')),
    html('div', { class: 'work-scroll', role: 'region', tabindex: 0, 'aria-labelledby': caption },
    html('table', { class: 'work-prefixes' },
      html('caption', { id: caption }, say('work.prefixes')),
      html('thead', null, html('tr', null, head.map((text, n) =>
        html('th', { scope: 'col', class: n === 2 ? 'work-text' : null }, text)))),
      html('tbody', null, work.prefixes.map((prefix) => html('tr', { 'data-prefix': prefix.matrices },
        html('th', { scope: 'row' }, chainName(1, prefix.matrices)),
        html('td', { 'data-value': 'count' }, grouped(lang, prefix.count)),
        html('td', { 'data-value': 'cheapest' }, html('code', null, prefix.cheapest)),
        html('td', { 'data-value': 'leftToRight' }, grouped(lang, prefix.leftToRight)),
        html('td', { 'data-value': 'worst' }, grouped(lang, prefix.worst))))))));
}

// The answer's section.
export function showAnswer(work, say, lang) {
  const whole = work.prefixes[work.n - 1];
  const heading = freshId('answer');
  const figure = (name, value, text) =>
    [html('dt', null, name), html('dd', { 'data-value': value }, ...text)];
  return html('section', { class: 'work-answer', 'aria-labelledby': heading },
    html('h2', { id: heading }, say('work.answer')),
    html('dl', { class: 'work-figures' },
      figure(say('work.least', chainName(1, work.n)), 'count',
             [html('strong', null, grouped(lang, whole.count)), ` ${say('work.multiplications')}`]),
      figure(say('work.cheapest'), 'cheapest', [html('code', null, whole.cheapest)]),
      figure(say('work.leftToRight'), 'leftToRight',
             [grouped(lang, whole.leftToRight), ` (${beside(say, lang, whole.leftToRight, whole.count)})`]),
      figure(say('work.worst'), 'worst',
             [grouped(lang, whole.worst), ` (${beside(say, lang, whole.worst, whole.count)})`])),
    notes(work, say, lang),
    prefixTable(work, say, lang));
}
