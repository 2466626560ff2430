// How the answer is found, short and plain: what a product costs, the recurrence, why the table
// is filled by length, ties and the two cut rules, Hu and Shing's method, and when which is used.
import { freshId, html } from './dom.js';

const PARTS = ['method.cost', 'method.recurrence', 'method.order', 'method.ties', 'method.huShing', 'method.which'];

export function showMethod(say) {
  const heading = freshId('method');
  return html('section', { class: 'work-method', 'aria-labelledby': heading },
    html('details', null, html('summary', null, html('h2', { id: heading }, say('method.heading'))),
      PARTS.map((key) => html('p', { 'data-part': key.slice(7) }, say(key)))));
}
