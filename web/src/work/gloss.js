// A gloss of the program's own output: its three headings, the listing of every prefix's cut
// (each line leads to its cell of the table) and the overlay of the prefix cuts, which is most
// often not a cheapest order, and is said to be one only where it reaches the least count.
import { freshId, html } from './dom.js';
import { countOf, orderText, productsOf } from './order.js';
import { chainName } from './words.js';

// The headings as the program prints them, whatever the page's language.
const READ = 'Читаем данные из файла mat';
const LIST = 'Промежуточный результат';
const FINAL = 'Конечный результат';

// The gloss's section; onLine(j) follows line j of the listing to the cell of M1 … Mj.
export function showGloss(work, say, onLine) {
  const heading = freshId('gloss');
  const lines = work.prefixes.map((prefix) => {
    const [, k, , j] = prefix.cut;
    const factor = (a, b) => (a === b ? `M${a}` : `(${chainName(a, b)})`);
    const words = k === 0 ? say('work.alone')
      : say('work.glossLine', chainName(1, prefix.matrices), factor(1, k) + factor(k + 1, j));
    const line = html('button', { type: 'button', class: 'work-line', 'data-prefix': prefix.matrices,
                                  'aria-label': say('work.glossButton', prefix.matrices, prefix.cut.join(' ')) },
      html('code', null, prefix.cut.join(' ')));
    line.addEventListener('click', () => onLine(prefix.matrices));
    return html('li', null, line, ' ', words);
  });
  return html('section', { class: 'work-gloss', 'aria-labelledby': heading },
    html('h2', { id: heading }, say('work.gloss')),
    html('dl', null,
      html('dt', null, html('code', { lang: 'ru' }, READ)),
      html('dd', null, say('work.glossRead')),
      html('dt', null, html('code', { lang: 'ru' }, LIST)),
      html('dd', null, say('work.glossList'), html('ol', { class: 'work-listing' }, lines)),
      html('dt', null, html('code', { lang: 'ru' }, FINAL)),
      html('dd', null, html('code', { class: 'work-expression work-order-text' }, orderText(work.expression)),
        html('p', null, say('work.glossFinal'), ' ', overlay(work, say)))));
}

// Whether the overlay is a cheapest order: a bracketing of M1 … M9 whose count is the least.
function overlay(work, say) {
  const products = productsOf(work.expression, work.n);
  if (products !== null && countOf(products, work.p) === work.count) {
    return say('work.glossSame', work.expression === work.cheapest);
  }
  return [say('work.glossNot'), ' ', html('code', { class: 'work-order-text' }, orderText(work.cheapest)), '.'];
}
