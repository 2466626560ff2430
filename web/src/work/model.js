// The program's work as the page draws it, read from its --json or --chain --json answer: every
// count a BigInt, the tables indexed by matrix (1 … n). The page adds the program's counts to
// show a cell's candidates; the cut it draws is always the program's own, from `split`.

// The model of what the program wrote (an object from --json, or from --chain --json), or null
// when it wrote none: {error} on a failure. Both give n, dims, the whole chain's count, cheapest
// order, left-to-right and costliest counts (worst null where the program gives none), and cost
// and split (null for a chain too long for them), and what the worker counted of their ties (null
// without tables); --json also gives every prefix and the run's product (`chain` false),
// --chain --json the algorithm.
export function readWork(answer) {
  if (answer === null || typeof answer !== 'object') return null;
  if (answer.error) return { error: answer.error };
  const big = (count) => (count === null || count === undefined ? null : BigInt(count));
  const tables = Array.isArray(answer.cost) && Array.isArray(answer.split);
  const work = {
    dims: answer.dims,
    p: tables ? Array.from(answer.dims, BigInt) : null,
    cost: tables ? answer.cost.map((row) => row.map(big)) : null,
    split: tables ? answer.split : null,
  };
  // Counted in the worker (see tiesOf): how many bracketings reach the least count, and the
  // textbook's order where that is more than one.
  const ties = { ways: answer.ways === undefined ? null : BigInt(answer.ways), textbook: answer.textbook ?? null };
  if (answer.prefixes === undefined) {
    return { ...work, ...ties, chain: true, n: answer.matrices, count: BigInt(answer.count),
             cheapest: answer.cheapest, leftToRight: BigInt(answer.leftToRight),
             worst: big(answer.worst), algorithm: answer.algorithm };
  }
  const prefixes = answer.prefixes.map((prefix) => ({
    matrices: prefix.matrices,
    cut: prefix.cut,
    count: BigInt(prefix.count),
    cheapest: prefix.cheapest,
    leftToRight: BigInt(prefix.leftToRight),
    worst: BigInt(prefix.worst),
  }));
  const whole = prefixes.at(-1);
  return { ...work, ...ties, chain: false, n: prefixes.length, count: whole.count, cheapest: whole.cheapest,
           leftToRight: whole.leftToRight, worst: whole.worst, algorithm: 'dp', prefixes,
           expression: answer.expression };
}

// The least count of Mi … Mj, and its cut k: (Mi … Mk)(Mk+1 … Mj); the cut is 0 for one matrix.
export const costOf = (work, i, j) => work.cost[i - 1][j - 1];
export const cutOf = (work, i, j) => (i === j ? 0 : work.split[i - 1][j - 1]);

// The cheapest order of Mi … Mj as the program's cuts give it: a leaf {first, last, rows, cols}
// for one matrix, else also {cut, adds (the multiplications of its own product), count, left,
// right}.
export function orderTree(work, i, j) {
  const node = { first: i, last: j, rows: work.dims[i - 1], cols: work.dims[j] };
  if (i === j) return node;
  const k = cutOf(work, i, j);
  node.cut = k;
  node.adds = work.p[i - 1] * work.p[k] * work.p[j];
  node.count = costOf(work, i, j);
  node.left = orderTree(work, i, k);
  node.right = orderTree(work, k + 1, j);
  return node;
}

// A product written as the program writes one: every factor of two or more matrices in
// brackets, the whole product not.
export function bracketing(node) {
  if (!node.left) return `M${node.first}`;
  const factor = (part) => (part.left ? `(${bracketing(part)})` : bracketing(part));
  return factor(node.left) + factor(node.right);
}

// Every way of cutting Mi … Mj (i < j), with the sum of its three parts: the least of them is the
// cell's count, and the program's cut the largest k that has it.
export function candidates(work, i, j) {
  const list = [];
  for (let k = i; k < j; k += 1) {
    const left = costOf(work, i, k);
    const right = costOf(work, k + 1, j);
    const product = work.p[i - 1] * work.p[k] * work.p[j];
    list.push({ k, left, right, product, sum: left + right + product });
  }
  return list;
}

// The cells of two or more matrices in the order the program fills them: shortest first, then
// from the left.
export function fillOrder(n) {
  const cells = [];
  for (let span = 1; span < n; span += 1) {
    for (let i = 1; i + span <= n; i += 1) cells.push([i, i + span]);
  }
  return cells;
}

// How many bracketings of Mi … Mj reach its least count, exactly: the same DP over sub-chains as
// the program's, counting, for every cut that reaches a cell's count, the ways of its two parts.
export function cheapestWays(work, i = 1, j = work.n) {
  const side = work.n + 1;
  const ways = new Array(side * side);  // cell (a, b) at a·side + b, a BigInt
  for (let a = i; a <= j; a += 1) ways[a * side + a] = 1n;
  for (let span = 1; span <= j - i; span += 1) {
    for (let a = i; a + span <= j; a += 1) {
      const b = a + span;
      const least = costOf(work, a, b);
      const outer = work.p[a - 1] * work.p[b];
      let total = 0n;
      for (let k = a; k < b; k += 1) {
        if (costOf(work, a, k) + costOf(work, k + 1, b) + outer * work.p[k] === least) {
          total += ways[a * side + k] * ways[(k + 1) * side + b];
        }
      }
      ways[a * side + b] = total;
    }
  }
  return ways[i * side + j];
}

// The cheapest order of Mi … Mj that takes the smallest cut on a tie, as the textbook's DP does,
// written as the program writes an order.
export function smallestCutOrder(work, i = 1, j = work.n) {
  const write = (a, b, whole) => {
    if (a === b) return `M${a}`;
    const { k } = candidates(work, a, b).find(({ sum }) => sum === costOf(work, a, b));
    const text = write(a, k, false) + write(k + 1, b, false);
    return whole ? text : `(${text})`;
  };
  return write(i, j, true);
}

// What the worker adds to an answer that has tables, so that the page's thread does not count it:
// `ways`, how many bracketings reach the least count (a string), and `textbook`, the order that
// takes the smallest cut on a tie, where there is more than one.
export function tiesOf(answer) {
  const work = readWork(answer);
  if (work === null || work.error || work.cost === null) return {};
  const ways = cheapestWays(work);
  return { ways: String(ways), textbook: ways > 1n ? smallestCutOrder(work) : null };
}
