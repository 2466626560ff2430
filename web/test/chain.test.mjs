// The page's reading of a chain and its --chain --json bytes (web/src/chain.js), against the WASI
// program on the same bytes: every input that the page reads, the program reads to the same
// dimensions and writes the same bytes for (by the package's answer, with the page's method);
// every input that the page leaves to the program, the program refuses. Numbers at every limit of
// their form, separators and the byte that ends the input, and random chains.
//
//   node web/test/chain.test.mjs PACKAGE-FOLDER PROGRAM.wasm
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chainAnswer, chainJson, chainMethod, readChain } from '../src/chain.js';
import { check, finish } from '../../js/test/checks.mjs';

const [packagePath, programPath] = process.argv.slice(2).map((path) => resolve(path));
if (!programPath) throw new Error('usage: node web/test/chain.test.mjs PACKAGE-FOLDER PROGRAM.wasm');
const runner = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'wasi', 'run.mjs');
const { init, order, tables } = await import(pathToFileURL(join(packagePath, 'lib', 'node.js')).href);
await init();
const folder = mkdtempSync(join(tmpdir(), 'matchain-chain-'));

function program(bytes, args) {
  writeFileSync(join(folder, 'mat.txt'), bytes);
  const run = spawnSync('node', ['--no-warnings', runner, programPath, '--chain', '--json', ...args, 'mat.txt'],
                        { cwd: folder, maxBuffer: 1 << 28 });
  return run.stdout.toString('latin1');
}

// What the page's worker writes for `bytes`, by the method it picks, beside the program's.
function compare(bytes, name) {
  const dims = readChain(bytes);
  if (dims === null) {
    assert.ok(JSON.parse(program(bytes, [])).error, `${name}: left to the program, which refuses it`);
    return 'refused';
  }
  const n = dims.length - 1;
  const how = chainMethod(dims);
  const written = program(bytes, ['--algorithm', how.method]);
  let answer;
  try {
    answer = chainAnswer(dims, order(dims, how), n <= 100 ? tables(dims) : null);
  } catch (error) {
    assert.ok(JSON.parse(written).error, `${name}: the package refused it (${error.message}), so does the program`);
    return 'refused';
  }
  assert.equal(Buffer.from(chainJson(answer)).toString('latin1'), written, name);
  return 'read';
}

// 'refused': left to the program, or refused by the package (a negative dimension), and by the
// program alike.
await check('numbers at every limit of their form: the page reads what the program reads, and leaves it the rest', () => {
  const tokens = [
    ['2147483647', 'read'], ['-2147483648', 'refused'], ['2147483648', 'refused'], ['-2147483649', 'refused'],
    ['+7', 'read'], ['-0', 'read'], ['+', 'refused'], ['-', 'refused'], ['+-1', 'refused'], ['1e3', 'refused'],
    ['0xFFFFFFFF', 'refused'], ['$ffffffff', 'refused'], ['0x7FFFFFFF', 'read'], ['$7fffffff', 'read'], ['xA', 'read'], ['XaB', 'read'], ['0X1f', 'read'],
    ['0x100000000', 'refused'], ['$', 'refused'], ['0x', 'refused'], ['x', 'refused'], ['-x10', 'refused'],
    ['0xG', 'refused'], ['00000000000000000000000000000012', 'read'], ['000000000000000000000000000000012', 'refused'],
    ['0x000000000000000000000000000001', 'read'], ['12\u00a0', 'refused'], ['\ufeff12', 'refused'], ['1,5', 'refused'],
  ];
  for (const [token, want] of tokens) {
    assert.equal(compare(Buffer.from(`3 ${token} 4 5\n`), token), want, token);
  }
});

await check('separators are the bytes 0 to 32; byte 26 ends the input where it stands', () => {
  const cases = [
    Buffer.from([0x33, 0x00, 0x34, 0x09, 0x35, 0x0d, 0x0a, 0x36, 0x1f, 0x37, 0x20, 0x38]),
    Buffer.from('3 4 5\x1a 6 7 x'), Buffer.from('3 4\x1ajunk'), Buffer.from('\x1a3 4'), Buffer.from('3 4 5\x7f'),
    Buffer.from('30 35 15 5 10 20 25 40 10 5 1\r\n'), Buffer.from('1 0 -3 2'),
  ];
  for (const bytes of cases) compare(bytes, JSON.stringify(bytes.toString('latin1')));
});

await check('random chains of 2 to 300 matrices, and 3,000, with hexadecimal numbers, zeros and negatives', () => {
  let state = 12345;
  const next = (n) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  for (let run = 0; run < 40; run += 1) {
    const n = run === 39 ? 3000 : 2 + next(300);
    const words = [];
    for (let i = 0; i <= n; i += 1) {
      const kind = next(20);
      const value = kind === 0 ? 0 : kind === 1 ? -(1 + next(9)) : 1 + next(kind < 10 ? 30 : 5000);
      words.push(kind === 2 ? `0x${value.toString(16)}` : String(value));
    }
    compare(Buffer.from(words.join(next(2) ? ' ' : '\n')), `run ${run}, ${n} matrices`);
  }
});

rmSync(folder, { recursive: true });
finish('chain-reading');
