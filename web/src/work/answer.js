// The answer first: the number of matrices (for any chain but nine), the least count of the whole
// chain, its cheapest order, and how much more multiplying left to right and the costliest order
// take; then, for nine matrices, every prefix's figures. A number written other than in plain
// digits (+30, 0x1E, $1F) is said as the program read it. Every order breaks between names only;
// one too long to read is shown by its two ends, cut between names, with its length. Every answer
// can be taken away: Copy for the cheapest order, and links that save the whole answer.
import { copyButton } from '../save.js';
import { freshId, html } from './dom.js';
import { dimensionName } from './failure.js';
import { breakAfter, breakBefore, orderText } from './order.js';
import { unusualNumbers } from '../bytes.js';
import { answerLinks } from './takeaway.js';
import { chainName, grouped, ratio, ratioOf } from './words.js';

const ORDER_SHOWN = 4096;  // characters of an order shown whole
const ORDER_BOXED = 400;   // characters of an order past which it scrolls in a box of a few lines
const ENDS = 600;                 // characters shown at either end of a longer one
const LOW_SHOWN = 10;             // dimensions of 0 or below named one by one

// How `count` compares with the least: how many times it is (when the least is above 0), or how
// many more it takes.
function beside(say, lang, count, least) {
  if (count === least) return say('work.asLeast');
  if (least > 0n) return say('work.times', ratio(lang, count, least), ratioOf(count, least));
  return say('work.more', grouped(lang, count - least));
}

// The dimensions of 0 or below, named with the matrices they size.
function notes(work, say, lang) {
  const low = [];
  let more = 0;
  for (let d = 0; d < work.dims.length; d += 1) {
    if (work.dims[d] > 0) continue;
    if (low.length < LOW_SHOWN) low.push(d);
    else more += 1;
  }
  if (low.length === 0) return [];
  const where = (d) => dimensionName(say, d, work.n);
  return [html('p', { class: 'work-note' }, say(work.chain ? 'work.zeros' : 'work.notPositive')),
          html('ul', { class: 'work-note' }, low.map((d) => html('li', null,
            say('work.dimension', `p${d}`, grouped(lang, work.dims[d]), where(d))))),
          more > 0 ? html('p', { class: 'work-note' }, say('work.lowMore', grouped(lang, more))) : null];
}

// How the numbers written with a sign or a hexadecimal prefix were read, or nothing.
function readAs(work, say, lang, input) {
  if (!input) return null;
  const read = unusualNumbers(input).filter(({ index }) => index < work.dims.length);
  if (read.length === 0) return null;
  return html('p', { class: 'work-note work-read-as' }, say('work.readAs',
    read.map(({ index, text }) => say('work.readOne', text, grouped(lang, work.dims[index]), /[xX$]/.test(text)))));
}

// An order as the program writes it: whole, or by its two ends, each cut between two names.
function orderShown(order, say, lang) {
  if (order.length <= ORDER_BOXED) return [html('code', { class: 'work-order-text' }, orderText(order))];
  if (order.length <= ORDER_SHOWN) {
    return [html('div', { class: 'work-scroll work-order-box', role: 'region', 'data-scrolls': true,
                          'aria-label': say('work.orderBox', grouped(lang, order.length), order.length) },
      html('code', { class: 'work-order-text' }, orderText(order)))];
  }
  return [
    html('code', { class: 'work-order-start work-order-text' }, orderText(order.slice(0, breakBefore(order, ENDS)))), ' … ',
    html('code', { class: 'work-order-end work-order-text' }, orderText(order.slice(breakAfter(order, order.length - ENDS)))),
    html('p', { class: 'work-order-size' }, say('work.orderLong', grouped(lang, order.length), order.length)),
  ];
}

function prefixTable(work, say, lang) {
  const caption = freshId('prefixes');
  const head = [say('work.matrices'), say('work.leastCount'),
                say('work.cheapest'), say('work.leftToRight'), say('work.worst')];
  return html('details', { class: 'work-every' }, html('summary', null, say('work.prefixes')),
    html('div', { class: 'work-scroll', role: 'region', 'data-scrolls': true, 'aria-labelledby': caption },
    html('table', { class: 'work-prefixes' },
      html('caption', { id: caption }, say('work.prefixes')),
      html('thead', null, html('tr', null, head.map((text, n) =>
        html('th', { scope: 'col', class: n === 2 ? 'work-text' : null }, text)))),
      html('tbody', null, work.prefixes.map((prefix) => html('tr', { 'data-prefix': prefix.matrices },
        html('th', { scope: 'row' }, chainName(1, prefix.matrices)),
        html('td', { 'data-value': 'count' }, grouped(lang, prefix.count)),
        html('td', { 'data-value': 'cheapest' }, html('code', null, orderText(prefix.cheapest))),
        html('td', { 'data-value': 'leftToRight' }, grouped(lang, prefix.leftToRight)),
        html('td', { 'data-value': 'worst' }, grouped(lang, prefix.worst))))))));
}

// The cheapest order, or, where more than one bracketing reaches the least count, how many do
// and two of them, each with its rule for a tie: the program's and the textbook's (both counted
// in the worker, from the tables).
function cheapest(work, say, lang, figure) {
  const ways = work.ways ?? 1n;
  if (ways === 1n) return { figures: figure(say('work.cheapest'), 'cheapest', orderShown(work.cheapest, say, lang)) };
  const rule = (key) => html('span', { class: 'work-rule' }, ` (${say(key)})`);
  return {
    figures: [
      ...figure(say('work.cheapestOurs'), 'cheapest', [...orderShown(work.cheapest, say, lang), rule('work.oursRule')]),
      ...figure(say('work.cheapestTextbook'), 'textbook',
             [...orderShown(work.textbook, say, lang), rule('work.textbookRule')])],
    note: html('p', { class: 'work-ties', 'data-ways': String(ways) },
               say('work.ties', grouped(lang, ways), grouped(lang, work.count), ways)),
  };
}

// The answer's section; json is what --chain --json wrote (bytes), when the run wrote it, input the
// bytes run and stem that of the names of the files it saves.
export function showAnswer(work, say, lang, { json, input, stem }) {
  const heading = freshId('answer');
  const figure = (name, value, text) =>
    [html('dt', null, name), html('dd', { 'data-value': value }, ...text)];
  const compared = (count) => [grouped(lang, count), ` (${beside(say, lang, count, work.count)})`];
  const orders = cheapest(work, say, lang, figure);
  return html('section', { class: 'work-answer', 'aria-labelledby': heading, tabindex: -1 },
    html('h2', { id: heading }, say('work.answer')),
    html('dl', { class: 'work-figures' },
      work.chain ? figure(say('work.matrixCount'), 'matrices', [grouped(lang, work.n)]) : null,
      // The chain's name is one word, never broken at a line's end.
      figure(say('work.least', chainName(1, work.n).replaceAll(' ', '\u00a0')), 'count',
             [html('strong', null, grouped(lang, work.count)), ` ${say('work.multiplications', work.count)}`]),
      orders.figures,
      figure(say('work.leftToRight'), 'leftToRight', compared(work.leftToRight)),
      work.worst === null ? null : figure(say('work.worst'), 'worst', compared(work.worst))),
    orders.note ?? null,
    readAs(work, say, lang, input),
    html('p', { class: 'work-take' }, say('work.take'), ' ', copyButton(say, work.cheapest, answerLinks(work, say, json, stem, lang))),
    work.algorithm === 'hu-shing' ? html('p', { class: 'work-note' }, say('work.huShing')) : null,
    notes(work, say, lang),
    work.prefixes ? prefixTable(work, say, lang) : null);
}
