// What every entry of the package shares: the calls over an instance of matchain.wasm, the
// library's reactor. An entry finds the module's bytes its own way and hands them to start() or
// startSync(); order() and tables() then run on this thread, synchronously.

const METHODS = { chosen: 0, dp: 1, 'hu-shing': 2 };
const METHOD_NAMES = [undefined, 'dp', 'hu-shing'];
const STOPPED = 109;
const OUT_OF_MEMORY = 203;
const INT32_MIN = -0x80000000;
const INT32_MAX = 0x7fffffff;

/** A chain that the library cannot order: its code and its words. */
export class MatchainError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'MatchainError';
    this.code = code;
  }
}

/** The library's codes of failure. */
export const codes = Object.freeze({
  tooFewDimensions: 107,
  pastLimit: 108,
  stopped: STOPPED,
  negativeDimension: 110,
  unknownMethod: 111,
  noResult: 112,
  outOfRange: 201,
  outOfMemory: OUT_OF_MEMORY,
  internalFault: 204,
});

/** The most matrices each method orders, and the most that the library's own choice orders by the DP. */
export const limits = Object.freeze({ dp: 2000, huShing: 2 ** 30 - 2, chosenDp: 16 });

let wasm = null;        // the instance's exports, once started
let starting = null;    // the promise of the first start()
let watching = null;    // the watch of the run going on: { progress, signal, error }

const imports = {
  matchain: {
    // Told by the library now and then during a watched run; non-zero stops it.
    progress(done, total) {
      const watch = watching;
      if (watch === null) return 0;
      if (watch.progress && watch.error === undefined) {
        try {
          watch.progress(done, total);
        } catch (error) {
          watch.error = error;
        }
      }
      return watch.error !== undefined || watch.signal?.aborted ? 1 : 0;
    },
  },
};

function begin(instance) {
  instance.exports._initialize();
  wasm = instance.exports;
}

// Runs the entry's `instantiate(imports)` once; later calls share its promise, until one fails.
export function start(instantiate) {
  if (wasm !== null) return Promise.resolve();
  if (starting === null) {
    starting = Promise.resolve()
      .then(() => instantiate(imports))
      .then((result) => begin(result.instance ?? result))
      .catch((error) => {
        starting = null;  // a later init() may be given a source that works
        throw error;
      });
  }
  return starting;
}

// Instantiates bytes or a module at once.
export function startSync(source) {
  if (wasm !== null) return;
  const module = source instanceof WebAssembly.Module ? source : new WebAssembly.Module(source);
  begin(new WebAssembly.Instance(module, imports));
}

function ready() {
  if (wasm === null) throw new Error('matchain: init() has not ended; await it before order() or tables()');
  return wasm;
}

// A dimension as the library takes it: an integer in the 32-bit range, as a number.
function dimension(value, index) {
  const said = () => (typeof value === 'string' ? JSON.stringify(value) : String(value));
  if (typeof value === 'bigint') {
    if (value < BigInt(INT32_MIN) || value > BigInt(INT32_MAX)) outOfRange(index, said());
    return Number(value);
  }
  if (typeof value !== 'number' || !Number.isInteger(value)) {
    throw new TypeError(`matchain: dimension ${index + 1} is ${said()}, not an integer (a number or a bigint)`);
  }
  if (value < INT32_MIN || value > INT32_MAX) outOfRange(index, said());
  return value;
}

function outOfRange(index, said) {
  throw new RangeError(`matchain: dimension ${index + 1} is ${said}, outside the 32-bit range of a dimension`);
}

// The dimensions as an Int32Array of checked values; an Int32Array is taken as it is.
function dimsOf(dims) {
  if (dims instanceof Int32Array) return dims;
  if (dims === null || dims === undefined || typeof dims[Symbol.iterator] !== 'function' ||
      typeof dims === 'string') {
    throw new TypeError('matchain: the dimensions are an array, a typed array or an iterable of integers');
  }
  const list = Array.isArray(dims) || ArrayBuffer.isView(dims) ? dims : Array.from(dims);
  const values = new Int32Array(list.length);
  for (let i = 0; i < list.length; i += 1) values[i] = dimension(list[i], i);
  return values;
}

function fail(code, message) {
  throw new MatchainError(code, message);
}

// Copies `dims` into the module's memory; the block, to be freed.
function put(exports, dims) {
  const block = exports.matchain_alloc(Math.max(dims.length, 1) * 4) >>> 0;  // an address past 2 GiB too
  if (block === 0) fail(OUT_OF_MEMORY, 'out of memory');
  new Int32Array(exports.memory.buffer, block, dims.length).set(dims);
  return block;
}

const latin1 = new TextDecoder('latin1');
const text = (exports, at, size) => latin1.decode(new Uint8Array(exports.memory.buffer, at, size));

function count(view, at) {
  return (view.getBigInt64(at + 8, true) << 64n) | view.getBigUint64(at, true);
}

const WATCHED = 1;
const WORST = 2;

function watchFor(options) {
  const { progress, signal } = options;
  if (progress !== undefined && typeof progress !== 'function') {
    throw new TypeError('matchain: options.progress is a function (done, total)');
  }
  if (signal !== undefined && typeof signal?.aborted !== 'boolean') {
    throw new TypeError('matchain: options.signal is an AbortSignal');
  }
  if (signal?.aborted) throw signal.reason;
  return progress || signal ? { progress, signal, error: undefined } : null;
}

// Runs `body` under `watch` (restoring the watch of an outer run, if one calls this from its
// progress), then throws what the watch saw: the progress callback's error, or the signal's reason.
function watched(watch, body) {
  const outer = watching;
  watching = watch;
  try {
    return body();
  } finally {
    watching = outer;
  }
}

function stopped(watch) {
  if (watch?.error !== undefined) throw watch.error;
  if (watch?.signal?.aborted) throw watch.signal.reason;
}

/**
 * The cheapest order of the chain whose dimensions `dims` are (n + 1 of them for n matrices).
 * options.method: "dp", "hu-shing" or "chosen" (or unset: the library's choice, the DP up to 16 matrices,
 * Hu and Shing's past them and for a chain with a 0); options.worst: the DP's costliest count too;
 * options.progress(done, total) and options.signal watch a long run.
 */
export function order(dims, options = {}) {
  const exports = ready();
  const method = options.method === undefined ? 0 : METHODS[options.method];
  if (method === undefined || !Object.hasOwn(METHODS, options.method ?? 'chosen')) {
    throw new TypeError(`matchain: an unknown method ${JSON.stringify(options.method)}; the methods are "dp", "hu-shing" and "chosen"`);
  }
  const values = dimsOf(dims);
  const watch = watchFor(options);
  const flags = (watch ? WATCHED : 0) | (options.worst ? WORST : 0);
  const block = put(exports, values);
  let summary = 0;
  try {
    summary = watched(watch, () => exports.matchain_order(block, values.length, method, flags)) >>> 0;
    if (summary === 0) fail(OUT_OF_MEMORY, 'out of memory');
    const view = new DataView(exports.memory.buffer, summary, 96);
    const code = view.getInt32(0, true);
    if (code !== 0) {
      if (code === STOPPED) stopped(watch);
      fail(code, text(exports, view.getUint32(88, true), view.getUint32(92, true)));
    }
    const matrices = Number(view.getBigInt64(8, true));
    const cutsAt = view.getUint32(84, true);
    return Object.freeze({
      count: count(view, 16),
      countText: text(exports, view.getUint32(68, true), view.getUint32(72, true)),
      bracketing: text(exports, view.getUint32(76, true), view.getUint32(80, true)),
      cuts: new Int32Array(exports.memory.buffer, cutsAt, Math.max(matrices - 1, 0)).slice(),
      leftToRight: count(view, 32),
      worst: view.getInt32(64, true) ? count(view, 48) : undefined,
      method: METHOD_NAMES[view.getInt32(4, true)],
      matrices,
    });
  } finally {
    if (summary !== 0) exports.matchain_order_free(summary);
    exports.matchain_free(block);
  }
}

/**
 * The DP's tables of a chain of at most 2,000 matrices: for every sub-chain M(first) … M(last),
 * 1 <= first <= last <= matrices, its least count, its greatest and its cut.
 */
export function tables(dims, options = {}) {
  const exports = ready();
  const values = dimsOf(dims);
  const watch = watchFor(options);
  const block = put(exports, values);
  let held = 0;
  let filled = 0;
  try {
    held = watched(watch, () => exports.matchain_tables(block, values.length, watch ? WATCHED : 0)) >>> 0;
    if (held === 0) fail(OUT_OF_MEMORY, 'out of memory');
    const code = exports.matchain_tables_code(held);
    if (code !== 0) {
      if (code === STOPPED) stopped(watch);
      fail(code, text(exports, exports.matchain_tables_message(held) >>> 0, exports.matchain_tables_message_size(held)));
    }
    const n = values.length - 1;
    const cells = (n * (n + 1)) / 2;
    filled = exports.matchain_alloc(cells * 36) >>> 0;
    if (filled === 0) fail(OUT_OF_MEMORY, 'out of memory');
    exports.matchain_tables_fill(held, filled, filled + cells * 32);
    const counts = new BigUint64Array(exports.memory.buffer, filled, cells * 4).slice();
    const cuts = new Int32Array(exports.memory.buffer, filled + cells * 32, cells).slice();
    return tablesView(n, counts, cuts);
  } finally {
    if (filled !== 0) exports.matchain_free(filled);
    if (held !== 0) exports.matchain_tables_free(held);
    exports.matchain_free(block);
  }
}

// The tables over their cells, row by row of the upper triangle.
function tablesView(n, counts, cuts) {
  const cell = (first, last) => {
    if (!(Number.isInteger(first) && Number.isInteger(last) && first >= 1 && first <= last && last <= n)) {
      throw new RangeError(`matchain: no sub-chain M${first} … M${last} in a chain of ${n} matrices`);
    }
    return (first - 1) * n - ((first - 1) * (first - 2)) / 2 + (last - first);
  };
  const wide = (at) => (BigInt.asIntN(64, counts[at + 1]) << 64n) | counts[at];
  const table = {
    matrices: n,
    cost: (first, last) => wide(4 * cell(first, last)),
    worst: (first, last) => wide(4 * cell(first, last) + 2),
    cut: (first, last) => {
      const at = cell(first, last);
      return first < last ? cuts[at] : undefined;
    },
    // As `matchain --chain --json` writes them: rows of n, counts as strings, null where none.
    toJSON() {
      const rows = (value) => Array.from({ length: n }, (_, i) =>
        Array.from({ length: n }, (__, j) => value(i + 1, j + 1)));
      return {
        matrices: n,
        cost: rows((i, j) => (j < i ? null : String(table.cost(i, j)))),
        worst: rows((i, j) => (j < i ? null : String(table.worst(i, j)))),
        split: rows((i, j) => (j <= i ? null : table.cut(i, j))),
      };
    },
  };
  return Object.freeze(table);
}
