// Prints the npm package's figures: order() of 10^6 dimensions from an Int32Array in node beside
// the native library's OrderChain on the same chain (each after a run to warm up), init() and the
// first order() of six dimensions in a fresh node, the sizes of matchain.wasm and of the packed
// tarball, and then the page's answers to picked files of 1,999 and 10^6 matrices (bench/page.mjs
// --chains). It asserts nothing.
//
//   node bench/js.mjs [--quick]    (after the native and wasm presets are built; --quick: no page)
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const quick = process.argv.includes('--quick');
const scratch = mkdtempSync(join(tmpdir(), 'matchain-bench-js-'));
const staged = join(scratch, 'matchain');
execFileSync('node', [join(root, 'js', 'build.mjs'), join(root, 'build', 'wasm'), staged]);

// The chain: 10^6 matrices, dimensions 1 … 1000 in a fixed scatter.
const n = 1_000_000;
const dims = new Int32Array(n + 1);
for (let i = 0, state = 1; i <= n; i += 1) {
  state = (Math.imul(state, 1103515245) + 12345) >>> 0;
  dims[i] = 1 + ((state >>> 8) % 1000);
}
writeFileSync(join(scratch, 'dims.txt'), dims.join(' '));

const timer = join(scratch, 'order_chain_time');
execFileSync('g++', ['-O2', '-std=c++20', '-I', join(root, 'include'), '-I', join(root, 'build', 'native', 'include'),
                     '-o', timer,
                     join(root, 'bench', 'order_chain_time.cpp'), join(root, 'build', 'native', 'libmatchain.a')]);
const [nativeMs, nativeMethod, nativeCount] = execFileSync(timer, [join(scratch, 'dims.txt')]).toString().trim().split(' ');

const matchain = await import(pathToFileURL(join(staged, 'lib', 'node.js')).href);
await matchain.init();
matchain.order(dims);  // warm
const start = performance.now();
const answer = matchain.order(dims);
const wasmMs = performance.now() - start;

// init() and the first order() in a node that has loaded nothing yet.
const first = spawnSync('node', ['--input-type=module', '-e', `const start = performance.now();
  const m = await import(${JSON.stringify(pathToFileURL(join(staged, 'lib', 'node.js')).href)});
  await m.init(); m.order([30, 35, 15, 5, 10, 20, 25]);
  console.log((performance.now() - start).toFixed(2));`]).stdout.toString().trim();

const tarball = join(scratch, execFileSync('npm', ['pack', '--pack-destination', scratch, '--loglevel=error'],
                                           { cwd: staged }).toString().trim().split('\n').at(-1));
const rows = [
  ['order() of 10^6 dimensions (Int32Array), node', `${wasmMs.toFixed(1)} ms (${answer.method}, count ${answer.countText})`],
  ['OrderChain of the same, native', `${Number(nativeMs).toFixed(1)} ms (${nativeMethod}, count ${nativeCount})`],
  ['ratio', `${(wasmMs / Number(nativeMs)).toFixed(2)}x`],
  ['init() + first order() of six, fresh node', `${first} ms (from the import on)`],
  ['lib/matchain.wasm', `${statSync(join(staged, 'lib', 'matchain.wasm')).size.toLocaleString('en')} bytes`],
  ['the WASI program, for comparison', `${statSync(join(root, 'build', 'wasm', 'matchain.wasm')).size.toLocaleString('en')} bytes`],
  ['the tarball', `${statSync(tarball).size.toLocaleString('en')} bytes`],
];
for (const [what, figure] of rows) console.log(`${what.padEnd(46)} ${figure}`);
rmSync(scratch, { recursive: true });
if (!quick) {
  execFileSync('node', [join(root, 'bench', 'page.mjs'), join(root, 'build', 'web', 'index.html'), '--chains'],
               { stdio: 'inherit' });
}
