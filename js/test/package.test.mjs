// The npm package's calls under node, against the WASI program's --chain --json on the same
// chains (run under node's WASI): answers of both methods and every kind of input, the tables,
// failures of each kind with nothing left behind, progress and a stop through an AbortSignal,
// init() before and after, and the inlined entry.
//
//   node js/test/package.test.mjs PACKAGE-FOLDER PROGRAM.wasm
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { check, finish } from './checks.mjs';

const [packagePath, programPath] = process.argv.slice(2).map((path) => resolve(path));
if (!programPath) throw new Error('usage: node js/test/package.test.mjs PACKAGE-FOLDER PROGRAM.wasm');
const runner = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'wasi', 'run.mjs');
const entry = (name) => pathToFileURL(join(packagePath, 'lib', name)).href;
const matchain = await import(entry('node.js'));
const { MatchainError, codes, init, order, tables } = matchain;


// What the WASI program's --chain --json (with `args`) writes for `dims`.
function program(dims, args = []) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-js-'));
  try {
    writeFileSync(join(folder, 'mat.txt'), `${Array.from(dims).join(' ')}\n`);
    const run = spawnSync('node', ['--no-warnings', runner, programPath, '--chain', '--json', ...args, 'mat.txt'],
                          { cwd: folder, maxBuffer: 1 << 30 });
    return JSON.parse(run.stdout.toString());
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// A chain of `n` matrices with dimensions 1 … top, the same every time.
function chain(n, top = 100, seed = n) {
  const dims = new Int32Array(n + 1);
  let state = seed;
  for (let i = 0; i <= n; i += 1) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    dims[i] = 1 + ((state >>> 8) % top);
  }
  return dims;
}

// The count of the order that `cuts` describe (preorder, 1-based), and (for a chain short
// enough to write it so) the bracketing that it writes.
function fromCuts(dims, cuts) {
  const n = dims.length - 1;
  let next = 0;
  let count = 0n;
  const stack = [[1, n]];
  while (stack.length) {
    const [first, last] = stack.pop();
    if (first === last) continue;
    const k = cuts[next++];
    assert.ok(k >= first && k < last, `cut ${k} inside M${first} … M${last}`);
    count += BigInt(dims[first - 1]) * BigInt(dims[k]) * BigInt(dims[last]);
    stack.push([k + 1, last], [first, k]);
  }
  assert.equal(next, cuts.length, 'every cut taken');
  if (n > 3000) return { count };
  next = 0;
  const write = (first, last, whole) => {
    if (first === last) return `M${first}`;
    const k = cuts[next++];
    const text = write(first, k, false) + write(k + 1, last, false);
    return whole ? text : `(${text})`;
  };
  return { count, text: write(1, n, true) };
}

function sameAsProgram(answer, json) {
  assert.equal(answer.count, BigInt(json.count));
  assert.equal(answer.countText, json.count);
  assert.equal(answer.bracketing, json.cheapest);
  assert.equal(answer.leftToRight, BigInt(json.leftToRight));
  assert.equal(answer.worst, json.worst === null ? undefined : BigInt(json.worst));
  assert.equal(answer.method, json.algorithm);
  assert.equal(answer.matrices, json.matrices);
}

await check('order() before init() says to wait for it; a source that fails leaves init() to try again', async () => {
  const script = `const m = await import(${JSON.stringify(entry('node.js'))});
    try { m.order([1, 2]); console.log('ordered'); } catch (error) { console.log(error.message); }
    await m.init(new Uint8Array([0, 97, 115, 109])).then(() => console.log('started'), () => console.log('refused'));
    await m.init(); console.log(m.order([1, 2, 3]).countText);`;
  const run = spawnSync('node', ['--input-type=module', '-e', script]);
  assert.deepEqual(run.stdout.toString().trim().split('\n'),
                   ['matchain: init() has not ended; await it before order() or tables()', 'refused', '6']);
});

await init();
await init();  // once started, at once

await check('the textbook\'s six, by each method, as the program orders them', () => {
  const dims = [30, 35, 15, 5, 10, 20, 25];
  for (const [method, args] of [['dp', ['--algorithm', 'dp']], ['hu-shing', ['--algorithm', 'hu-shing']]]) {
    const answer = order(dims, { method, worst: true });
    sameAsProgram(answer, program(dims, args));
    assert.deepEqual(Array.from(answer.cuts), [3, 1, 2, 5, 4]);
    assert.ok(Object.isFrozen(answer) && answer.cuts instanceof Int32Array);
  }
});

await check('chains of 1 to 2,001 and 10^5 matrices: the program\'s answer, and cuts that give it', () => {
  for (const n of [1, 2, 3, 7, 31, 100, 2000, 2001, 100000]) {
    const dims = chain(n, n % 2 ? 8 : 1000);
    // --chain orders by the DP, with the costliest count, up to 2,000 matrices
    const answer = order(dims, n <= 2000 ? { method: 'dp', worst: true } : {});
    sameAsProgram(answer, program(dims));
    const walked = fromCuts(dims, answer.cuts);
    assert.equal(walked.count, answer.count, `${n} matrices: the cuts' count`);
    if (walked.text) assert.equal(walked.text, answer.bracketing, `${n} matrices: the cuts' bracketing`);
    if (n <= 2000 && n > 1) assert.equal(order(dims, { method: 'hu-shing' }).count, answer.count, `${n}: both methods`);
    assert.equal(order(dims).method, n <= 16 ? 'dp' : 'hu-shing', `${n}: the library's choice`);
    if (n <= 2000) assert.equal(order(dims, { method: 'dp' }).worst, undefined, `${n}: no costliest count unasked`);
  }
});

await check('every kind of dimensions gives the same answer', () => {
  const dims = [40, 20, 30, 10, 30];
  const want = order(dims);
  function* generated() { yield* dims; }
  for (const given of [Int32Array.from(dims), BigInt64Array.from(dims, BigInt), dims.map(BigInt), generated(),
                       new Float64Array(dims), { length: 0, [Symbol.iterator]: () => dims.values() }]) {
    assert.deepEqual(order(given), want, given.constructor.name);
  }
  // the limits of the 32-bit range, as numbers and as bigints
  const wide = [2 ** 31 - 1, 0, 2 ** 31 - 1, 2 ** 31 - 1];
  assert.deepEqual(order(wide), order(wide.map(BigInt)));
  for (const lowest of [[-(2 ** 31), 1], [-(2n ** 31n), 1n]]) {
    assert.throws(() => order(lowest), { code: codes.negativeDimension });  // in range, and negative
  }
  const widest = [2 ** 31 - 1, 2 ** 31 - 1, 2 ** 31 - 1];
  assert.equal(order(widest).count, (2n ** 31n - 1n) ** 3n);
});

await check('what is no integer, outside 32 bits or no chain fails with its error, and leaves nothing behind', () => {
  const cases = [
    [[1, 2.5], TypeError, /dimension 2 is 2\.5, not an integer/],
    [[1, NaN], TypeError, /dimension 2 is NaN/],
    [[1, '2'], TypeError, /dimension 2 is "2"/],
    [[1, null], TypeError, /dimension 2 is null/],
    [[1, Infinity], TypeError, /Infinity/],
    ['1 2 3', TypeError, /an array, a typed array or an iterable/],
    [42, TypeError, /an iterable/],
    [[1, 2 ** 31], RangeError, /dimension 2 is 2147483648, outside the 32-bit range/],
    [[-(2 ** 31) - 1, 1], RangeError, /dimension 1 is -2147483649/],
    [[1, 2n ** 31n], RangeError, /dimension 2 is 2147483648/],
    [new BigInt64Array([5n, -(2n ** 63n)]), RangeError, /dimension 2/],
    [[], MatchainError, /at least two dimensions/, codes.tooFewDimensions],
    [[7], MatchainError, /at least two dimensions/, codes.tooFewDimensions],
  ];
  for (const [dims, type, words, code] of cases) {
    assert.throws(() => order(dims), (error) => error instanceof type && words.test(error.message) &&
                  (code === undefined || error.code === code), JSON.stringify(String(dims)));
  }
  for (const method of ['dp', 'hu-shing']) {
    assert.throws(() => order([1, -2, 3], { method }), { name: 'MatchainError', code: codes.negativeDimension,
                  message: program([1, -2, 3], ['--algorithm', method]).error.message });
  }
  assert.throws(() => order(chain(2001), { method: 'dp' }), { code: codes.pastLimit });
  assert.throws(() => tables(chain(2001)), { code: codes.pastLimit });
  for (const method of ['fast', 'toString', 'DP', 1]) assert.throws(() => order([1, 2], { method }), TypeError, String(method));
  assert.equal(order(chain(40), { method: 'chosen' }).method, 'hu-shing');
  assert.ok(new MatchainError(107, 'x') instanceof Error);
  // Failures that would fill the module's 4 GiB if each kept its 160 MB of dimensions.
  const big = new Int32Array(2e7 + 1).fill(3);
  for (let i = 0; i < 30; i += 1) assert.throws(() => order(big, { method: 'dp' }), { code: codes.pastLimit });
  assert.equal(order([30, 35, 15, 5, 10, 20, 25]).count, 15125n);
});

await check('tables(): every cell as the program\'s --chain --json gives the cost and split tables', () => {
  for (const n of [1, 2, 12, 100]) {
    const dims = chain(n, 30);
    const got = tables(dims);
    const json = program(dims);
    const table = got.toJSON();
    assert.deepEqual(table.cost, json.cost, `${n}: cost`);
    assert.deepEqual(table.split, json.split, `${n}: split`);
    const byDp = order(dims, { method: 'dp', worst: true });
    assert.equal(got.worst(1, n), byDp.worst);
    assert.equal(got.cost(1, n), byDp.count);
    if (n > 1) assert.equal(got.cut(1, n), byDp.cuts[0]);
    assert.throws(() => got.cost(0, 1), RangeError);
    assert.throws(() => got.cost(2, 1), RangeError);
    assert.throws(() => got.cost(1, n + 1), RangeError);
  }
  // counts past 64 bits, in the tables too
  const wide = [2 ** 31 - 1, 2 ** 31 - 1, 2 ** 31 - 1, 2 ** 31 - 1];
  assert.equal(tables(wide).cost(1, 3), 2n * (2n ** 31n - 1n) ** 3n);
});

await check('progress is told in steps up to its total; an abort from it stops the run with the signal\'s reason', () => {
  for (const [method, n] of [['dp', 1500], ['hu-shing', 300000]]) {
    const told = [];
    order(chain(n), { method, progress: (done, total) => told.push([done, total]) });
    assert.ok(told.length > 1, `${method}: ${told.length} reports`);
    assert.ok(told.every(([done, total], i) => done <= total && (i === 0 || done >= told[i - 1][0])));
    assert.equal(told.at(-1)[0], told.at(-1)[1], `${method}: the last report is the whole`);
  }
  const controller = new AbortController();
  let reports = 0;
  const stop = () => order(chain(1500), { method: 'dp', signal: controller.signal, progress: () => {
    reports += 1;
    if (reports === 5) controller.abort(new Error('enough'));
  } });
  assert.throws(stop, { message: 'enough' });
  assert.equal(reports, 5, 'no report after the stop');
  assert.throws(() => order([1, 2, 3], { signal: controller.signal }), { message: 'enough' }, 'an aborted signal runs nothing');
  assert.throws(() => tables([1, 2, 3], { signal: AbortSignal.abort() }), { name: 'AbortError' });
  assert.throws(() => order(chain(300), { progress: () => { throw new Error('from progress'); } }), { message: 'from progress' });
  assert.throws(() => order([1, 2], { progress: 5 }), TypeError);
  assert.equal(order([30, 35, 15, 5, 10, 20, 25], { signal: new AbortController().signal }).count, 15125n);
});

await check('the inlined entry and initSync give the same answers', () => {
  const script = `const m = await import(${JSON.stringify(entry('inline.js'))});
    m.initSync(); const a = m.order([30, 35, 15, 5, 10, 20, 25]);
    console.log(a.countText, a.bracketing, m.tables([1, 2, 3]).cost(1, 2));`;
  const run = spawnSync('node', ['--input-type=module', '-e', script]);
  assert.equal(run.stdout.toString().trim(), '15125 (M1(M2M3))((M4M5)M6) 6n', run.stderr.toString());
});

finish('package');
