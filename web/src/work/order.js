// An order as the program writes one ("(M1(M2M3))M4": every factor of two or more matrices in
// brackets, the whole product not): the products it makes, in the order to compute them, and
// the places where a line may break, between the names of matrices and never inside one.
import { html } from './dom.js';

const TOKEN = /\(|\)|M(\d+)/y;

// The products of `order`, each { first, cut, last }: (M first … M cut)(M cut+1 … M last), a
// product after the two it is made of, left before right; or null when `order` is not a
// bracketing of M1 … Mn written so. Read with a stack, not by recursion, as deep as it goes.
export function productsOf(order, n) {
  const stack = [];  // factors { first, last } and '(' marks
  const products = [];
  const join = () => {
    const right = stack.pop();
    const left = stack.pop();
    if (typeof left !== 'object' || typeof right !== 'object' || left.last + 1 !== right.first) return false;
    products.push({ first: left.first, cut: left.last, last: right.last });
    stack.push({ first: left.first, last: right.last });
    return true;
  };
  TOKEN.lastIndex = 0;
  while (TOKEN.lastIndex < order.length) {
    const token = TOKEN.exec(order);
    if (token === null) return null;
    if (token[0] === '(') {
      stack.push('(');
    } else if (token[0] === ')') {
      if (!join() || stack.at(-2) !== '(') return null;
      const factor = stack.pop();
      stack.pop();
      stack.push(factor);
    } else {
      stack.push({ first: Number(token[1]), last: Number(token[1]) });
    }
  }
  if (stack.length === 2 && !join()) return null;
  const [whole] = stack;
  return stack.length === 1 && typeof whole === 'object' && whole.first === 1 && whole.last === n ? products : null;
}

// The count of `products` over dimensions `p` (BigInt), as the program counts one.
export function countOf(products, p) {
  let count = 0n;
  for (const { first, cut, last } of products) count += p[first - 1] * p[cut] * p[last];
  return count;
}

// Where a line may break in `order`: anywhere but inside a name, so before every bracket or name
// (a run of brackets longer than a line breaks too).
const BREAK = /(?=[^\d])/;

// `order` as text with <wbr> between its factors: the text itself unchanged, for Copy and for
// whoever reads it.
export function orderText(order) {
  const parts = order.split(BREAK);
  return parts.flatMap((part, n) => (n === 0 ? [part] : [html('wbr', null), part]));
}

// The first place at or before `at` where `order` may break (0 when none), and the first at or
// after it (order.length when none): a shortened order is cut there, between two names.
export function breakBefore(order, at) {
  for (let place = Math.min(at, order.length); place > 0; place -= 1) {
    if (/[M(]/.test(order[place]) && /[\d)]/.test(order[place - 1])) return place;
  }
  return 0;
}
export function breakAfter(order, at) {
  for (let place = Math.max(at, 1); place < order.length; place += 1) {
    if (/[M(]/.test(order[place]) && /[\d)]/.test(order[place - 1])) return place;
  }
  return order.length;
}
