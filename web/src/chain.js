// What the worker needs to answer a chain through the matchain package rather than the program:
// the input's dimensions, read by the program's rules for a number, and the object and the JSON
// bytes that `matchain --chain --json` writes for an answer. An input that these rules do not
// read whole (a token that is no number, or one out of range) is left to the program, whose
// failure the page shows in its words.

const END = 26;        // a byte 26 ends the input
const TOKEN_MOST = 32; // bytes in a number
export const TABLES_MOST = 100;  // matrices: the most that --chain --json gives tables for
const DP_MOST = 2000;            // matrices: the most that --chain orders by the DP

// The value of the token bytes[from, to), as the program reads a number, or null where it reads
// none: a sign, then decimal digits, or hexadecimal ones after $, x, X or 0x; a decimal number in
// the 32-bit range, a hexadecimal one of at most 32 bits, taken as its bit pattern.
function numberOf(bytes, from, to) {
  let at = from;
  let negative = false;
  if (bytes[at] === 0x2b || bytes[at] === 0x2d) {
    negative = bytes[at] === 0x2d;
    at += 1;
  }
  let hex = false;
  if (bytes[at] === 0x24 || bytes[at] === 0x78 || bytes[at] === 0x58) {
    hex = true;
    at += 1;
  } else if (to - at >= 2 && bytes[at] === 0x30 && (bytes[at + 1] === 0x78 || bytes[at + 1] === 0x58)) {
    hex = true;
    at += 2;
  }
  if (at === to) return null;
  const limit = hex ? 0xffffffff : negative ? 0x80000000 : 0x7fffffff;
  let value = 0;
  for (; at < to; at += 1) {
    const c = bytes[at];
    let digit = c >= 0x30 && c <= 0x39 ? c - 0x30 : -1;
    if (hex && digit < 0) digit = c >= 0x41 && c <= 0x46 ? c - 0x37 : c >= 0x61 && c <= 0x66 ? c - 0x57 : -1;
    if (digit < 0) return null;
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return null;
  }
  return (negative ? -value : value) | 0;
}

// The dimensions that `bytes` hold (an Int32Array), or null where the program would refuse them.
export function readChain(bytes) {
  let dims = new Int32Array(1024);
  let count = 0;
  let at = 0;
  const end = bytes.length;
  while (at < end) {
    let c = bytes[at];
    if (c === END) break;
    if (c <= 0x20) {
      at += 1;
      continue;
    }
    const from = at;
    while (at < end && (c = bytes[at]) > 0x20 && c !== END) at += 1;
    if (at - from > TOKEN_MOST) return null;
    const value = numberOf(bytes, from, at);
    if (value === null) return null;
    if (count === dims.length) {
      const more = new Int32Array(dims.length * 2);
      more.set(dims);
      dims = more;
    }
    dims[count] = value;
    count += 1;
  }
  return dims.slice(0, count);
}

// How the page orders a chain of `dims` through the package, as --chain orders it where nothing
// the page draws needs more: the DP with the costliest count up to 100 matrices (--chain's tables
// are for those), and up to 2,000 where a dimension is below 1; Hu and Shing's method past them.
export function chainMethod(dims) {
  const n = dims.length - 1;
  const dp = n <= TABLES_MOST || (n <= DP_MOST && !dims.every((dim) => dim >= 1));
  return dp ? { method: 'dp', worst: true } : { method: 'hu-shing' };
}

// The object that --chain --json writes for `order` (of the package) of `dims`, with the tables
// (of the package too, or null for none) as it gives them for a chain of up to 100 matrices.
export function chainAnswer(dims, order, tables) {
  const rows = tables?.toJSON() ?? null;
  return {
    dims,
    matrices: order.matrices,
    count: order.countText,
    cheapest: order.bracketing,
    leftToRight: String(order.leftToRight),
    worst: order.worst === undefined ? null : String(order.worst),
    algorithm: order.method,
    cost: rows?.cost ?? null,
    split: rows?.split ?? null,
  };
}

// The bytes --chain --json writes for `answer` (a chainAnswer): a top key to a line, a table a
// row to a line.
export function chainJson(answer) {
  const { dims } = answer;
  let numbers = '';
  for (let i = 0; i < dims.length; i += 1) numbers += (i ? ',' : '') + dims[i];
  const quoted = (text) => (text === null ? 'null' : JSON.stringify(text));
  const table = (rows, cell) => `[\n${rows.map((row) => `    [${row.map(cell).join(',')}]`).join(',\n')}\n  ]`;
  const lines = [
    `  "dims":[${numbers}]`,
    `  "matrices":${answer.matrices}`,
    `  "count":${quoted(answer.count)}`,
    `  "cheapest":${quoted(answer.cheapest)}`,
    `  "leftToRight":${quoted(answer.leftToRight)}`,
    `  "worst":${quoted(answer.worst)}`,
    `  "algorithm":${quoted(answer.algorithm)}`,
    `  "cost":${answer.cost ? table(answer.cost, quoted) : 'null'}`,
    `  "split":${answer.split ? table(answer.split, (cut) => (cut === null ? 'null' : String(cut))) : 'null'}`,
  ];
  return new TextEncoder().encode(`{\n${lines.join(',\n')}\n}\n`);
}
