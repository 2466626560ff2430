// The npm package as users install it: packed (npm pack), checked by publint and
// @arethetypeswrong/cli, installed from the tarball into programs outside the tree, each of which
// orders the textbook's six and a chain of 10^5 matrices whose count the WASI program gives:
// node ESM; a TypeScript consumer under tsc --strict; an esbuild bundle for the browser, served
// over HTTP (with the .wasm served as application/wasm, and as another type), and one with the
// .wasm inlined, from HTTP and from file://; a module worker; Vite's build (exactly one .wasm
// emitted) and its dev server. Pages run in Debian's chromium under a CSP that allows
// 'wasm-unsafe-eval' and not 'unsafe-eval', and one without it is refused. npm installs the tools
// from the lock file beside this script.
//
//   node js/test/installed.test.mjs PACKAGE-FOLDER PROGRAM.wasm
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { check, finish } from './checks.mjs';

const [packagePath, programPath] = process.argv.slice(2).map((path) => resolve(path));
if (!programPath) throw new Error('usage: node js/test/installed.test.mjs PACKAGE-FOLDER PROGRAM.wasm');
const here = dirname(fileURLToPath(import.meta.url));
const bin = (tool) => join(here, 'node_modules', '.bin', tool);

// The tools, installed afresh only when the lock file changed since the last install.
const lock = join(here, 'package-lock.json');
const installed = join(here, 'node_modules', '.package-lock.json.installed');
let same = false;
try {
  same = readFileSync(lock).equals(readFileSync(installed));
} catch {
  // not installed yet
}
if (!same) {
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: here, stdio: 'inherit' });
  copyFileSync(lock, installed);
}
const { chromium } = await import(pathToFileURL(join(here, 'node_modules', 'playwright-core', 'index.mjs')).href);

const scratch = mkdtempSync(join(tmpdir(), 'matchain-npm-'));
const run = (command, args, cwd) => {
  const done = spawnSync(command, args, { cwd, encoding: 'utf8', maxBuffer: 1 << 28 });
  if (done.status !== 0) throw new Error(`${command} ${args.join(' ')}: ${done.status}\n${done.stdout}\n${done.stderr}`);
  return done.stdout;
};

// The chain of 10^5 matrices every fixture orders, and the textbook's six; the count the WASI
// program gives for the long one.
const CHAIN = `function chain(n) {
  const dims = new Int32Array(n + 1);
  let state = 7;
  for (let i = 0; i <= n; i += 1) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    dims[i] = 1 + ((state >>> 8) % 1000);
  }
  return dims;
}`;
const LONG = (0, eval)(`(${CHAIN})`)(100000);
writeFileSync(join(scratch, 'mat.txt'), `${LONG.join(' ')}\n`);
const runner = join(here, '..', '..', 'tests', 'wasi', 'run.mjs');
const longCount = JSON.parse(run('node', ['--no-warnings', runner, programPath, '--chain', '--json', 'mat.txt'], scratch)).count;
const WANT = { six: ['15125', '(M1(M2M3))((M4M5)M6)', 'bigint'], long: [longCount, 'hu-shing'] };

// What every fixture runs, with `from` the entry it imports.
const app = (from) => `import { init, order } from '${from}';
${CHAIN}
export async function orderBoth() {
  await init();
  const six = order([30, 35, 15, 5, 10, 20, 25]);
  const long = order(chain(100000));
  return { six: [six.countText, six.bracketing, typeof six.count], long: [String(long.count), long.method] };
}
`;
const PAGE_GLUE = `orderBoth().then((result) => { document.body.dataset.result = JSON.stringify(result); },
  (error) => { document.body.dataset.error = String(error); });
`;
const page = (script, { module = true, csp = null } = {}) => `<!doctype html>
<html><head><meta charset="utf-8">${csp ? `<meta http-equiv="Content-Security-Policy" content="${csp}">` : ''}
<title>fixture</title></head><body>
<script ${module ? 'type="module" ' : ''}src="${script}"></script>
</body></html>
`;


// The tarball and a program folder with it installed.
const tarball = join(scratch, run('npm', ['pack', '--pack-destination', scratch, '--loglevel=error'], packagePath).trim().split('\n').at(-1));
const fixture = join(scratch, 'app');
mkdirSync(fixture);
writeFileSync(join(fixture, 'package.json'), JSON.stringify({ name: 'fixture', private: true, type: 'module' }));
run('npm', ['install', '--no-audit', '--no-fund', '--loglevel=error', tarball], fixture);
const installedPackage = join(fixture, 'node_modules', 'matchain');

await check('the tarball holds the module, the types, the license and the notices; publint and attw find nothing', () => {
  const listed = run('tar', ['-tzf', tarball], scratch).trim().split('\n').map((line) => line.replace(/^package\//, '')).sort();
  assert.deepEqual(listed, ['LICENSE', 'README.md', 'THIRD-PARTY-NOTICES.txt', 'lib/browser.js', 'lib/core.js',
    'lib/inline.js', 'lib/matchain.wasm', 'lib/node.js', 'lib/wasm-inline.js', 'matchain.d.ts', 'package.json']);
  const manifest = JSON.parse(readFileSync(join(installedPackage, 'package.json'), 'utf8'));
  const project = /project\(matchain VERSION (\S+)/.exec(readFileSync(join(here, '..', '..', 'CMakeLists.txt'), 'utf8'))[1];
  assert.equal(manifest.version, project);
  const wasm = new WebAssembly.Module(readFileSync(join(installedPackage, 'lib', 'matchain.wasm')));
  assert.deepEqual(WebAssembly.Module.imports(wasm), [{ module: 'matchain', name: 'progress', kind: 'function' }]);
  run(bin('publint'), ['run', tarball, '--strict'], scratch);
  // ESM only: no CommonJS resolution to check; the .wasm is an asset, no module.
  run(bin('attw'), [tarball, '--profile', 'esm-only', '--exclude-entrypoints', './matchain.wasm', '--format', 'ascii', '--no-color'], scratch);
});

await check('node ESM: import, init(), order()', () => {
  writeFileSync(join(fixture, 'app.js'), app('matchain'));
  writeFileSync(join(fixture, 'node.js'), `import { orderBoth } from './app.js';\nconsole.log(JSON.stringify(await orderBoth()));\n`);
  assert.deepEqual(JSON.parse(run('node', ['node.js'], fixture)), WANT);
});

await check('a TypeScript consumer passes tsc --strict, with the DOM\'s types and with node\'s, and what the types refuse is refused', () => {
  writeFileSync(join(fixture, 'consumer.ts'), `import { init, order, tables, MatchainError, codes, type Order } from 'matchain';
import * as inline from 'matchain/inline';
await init();
await inline.init();
const answer: Order = order(new Int32Array([30, 35, 15, 5, 10, 20, 25]), { method: 'dp', signal: new AbortController().signal,
  progress: (done: number, total: number) => { void (done / total); } });
const count: bigint = answer.count;
const worst: bigint | undefined = answer.worst;
const cuts: Int32Array = answer.cuts;
const cost: bigint = tables([1n, 2n, 3n]).cost(1, 2);
const split: (number | null)[][] = tables([1, 2, 3]).toJSON().split;
try { order([1]); } catch (error) { if (error instanceof MatchainError && error.code === codes.tooFewDimensions) console.log(error.message); }
// @ts-expect-error: a method the package does not have
order([1, 2], { method: 'fast' });
// @ts-expect-error: Hu and Shing's method finds no costliest count to ask for
tables([1, 2, 3], { worst: true });
// @ts-expect-error: a string is no chain
order('1 2 3');
// @ts-expect-error: the answer is frozen
answer.count = 1n;
console.log(count, worst, cuts, cost, split);
`);
  // A compiled module as a source, where the types know one (the DOM's).
  writeFileSync(join(fixture, 'consumer-dom.ts'), `import { init, initSync } from 'matchain';
const module: WebAssembly.Module = new WebAssembly.Module(new Uint8Array(0));
await init(module);
initSync(module);
await init(fetch('matchain.wasm'));
`);
  writeFileSync(join(fixture, 'tsconfig.json'), JSON.stringify({
    compilerOptions: { strict: true, noEmit: true, module: 'nodenext', moduleResolution: 'nodenext', target: 'es2022',
                       lib: ['es2022', 'dom'], types: [], skipLibCheck: false },
    files: ['consumer.ts', 'consumer-dom.ts'],
  }));
  run(bin('tsc'), ['-p', 'tsconfig.json'], fixture);
  // In node, with node's types and no DOM's: the types name only what node has too.
  writeFileSync(join(fixture, 'tsconfig.node.json'), JSON.stringify({
    compilerOptions: { strict: true, noEmit: true, module: 'nodenext', moduleResolution: 'nodenext', target: 'es2022',
                       lib: ['es2022'], types: ['node'], typeRoots: [join(here, 'node_modules', '@types')],
                       skipLibCheck: false },
    files: ['consumer.ts'],
  }));
  run(bin('tsc'), ['-p', 'tsconfig.node.json'], fixture);
});

// A server of `root` over HTTP: every page under a CSP that allows compiling WebAssembly and not
// eval, but under /strict/, whose CSP allows neither; the .wasm as application/wasm, but under
// /plain/, where it goes as application/octet-stream.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };
const CSP = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; worker-src 'self'";
function serve(root) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const [, prefix] = /^\/(strict|plain)\//.exec(path) ?? [];
    const file = join(root, prefix ? path.slice(prefix.length + 1) : path);
    let body;
    try {
      body = readFileSync(file.endsWith('/') ? join(file, 'index.html') : file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const type = extname(file) === '.wasm' && prefix === 'plain' ? 'application/octet-stream'
      : TYPES[extname(file)] ?? 'text/html';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store',
      'Content-Security-Policy': prefix === 'strict' ? "default-src 'none'; script-src 'self'; connect-src 'self'" : CSP });
    response.end(body);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}` })));
}

// Debian's chromium, as the page's tests start it (web/test/browser.mjs), headless.
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim(),
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
// What a page gave: its result, or the error it met (or the page's own errors).
async function pageResult(url) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(error.message));
  tab.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  try {
    await tab.goto(url);
    await tab.waitForFunction(() => document.body?.dataset.result || document.body?.dataset.error, null, { timeout: 60000 })
      .catch((error) => { throw new Error(`${error.message}; the page said: ${errors.join("; ")}`); });
    const { result, error } = await tab.evaluate(() => ({ ...document.body.dataset }));
    return result ? { result: JSON.parse(result), errors } : { error: [error, ...errors].join('; '), errors };
  } finally {
    await context.close();
  }
}

const site = join(scratch, 'site');
mkdirSync(site);
const esbuild = (entry, out, format) => run(bin('esbuild'), [entry, '--bundle', `--format=${format}`, '--platform=browser',
                                                             `--outfile=${out}`, '--log-level=warning'], fixture);
writeFileSync(join(fixture, 'page.js'), `import { orderBoth } from './app.js';\n${PAGE_GLUE}`);
writeFileSync(join(fixture, 'app-inline.js'), app('matchain/inline'));
writeFileSync(join(fixture, 'page-inline.js'), `import { orderBoth } from './app-inline.js';\n${PAGE_GLUE}`);
writeFileSync(join(fixture, 'worker.js'), `import { orderBoth } from './app.js';
orderBoth().then((result) => postMessage({ result }), (error) => postMessage({ error: String(error) }));\n`);
writeFileSync(join(site, 'worker-page.js'), `const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
worker.onmessage = ({ data }) => {
  if (data.result) document.body.dataset.result = JSON.stringify(data.result);
  else document.body.dataset.error = data.error;
};
worker.onerror = (event) => { document.body.dataset.error = event.message || 'the worker failed'; };\n`);
esbuild('page.js', join(site, 'bundle.js'), 'esm');
esbuild('page-inline.js', join(site, 'inline.js'), 'iife');  // a classic script: a module does not load from file://
esbuild('worker.js', join(site, 'worker.js'), 'esm');
// The .wasm beside the bundles, as the package exports it.
copyFileSync(join(installedPackage, 'lib', 'matchain.wasm'), join(site, 'matchain.wasm'));
writeFileSync(join(site, 'index.html'), page('bundle.js'));
writeFileSync(join(site, 'inline.html'), page('inline.js', { module: false }));
writeFileSync(join(site, 'worker.html'), page('worker-page.js'));
writeFileSync(join(site, 'file.html'), page('inline.js', { module: false, csp: "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'" }));
const { server, url } = await serve(site);

for (const [name, path] of [
  ['an esbuild bundle over HTTP: the .wasm streamed in', '/index.html'],
  ['an esbuild bundle over HTTP: the .wasm served as another type, compiled from its bytes', '/plain/index.html'],
  ['the esbuild bundle of the inlined entry, a classic script over HTTP', '/inline.html'],
  ['a module worker bundled by esbuild', '/worker.html'],
]) {
  await check(`${name}, under a CSP with 'wasm-unsafe-eval' and no 'unsafe-eval'`, async () => {
    const got = await pageResult(url + path);
    assert.deepEqual(got.result, WANT, got.error);
  });
}

await check('the inlined bundle opened from file://, under its CSP', async () => {
  const got = await pageResult(pathToFileURL(join(site, 'file.html')).href);
  assert.deepEqual(got.result, WANT, got.error);
});

await check('a CSP without \'wasm-unsafe-eval\' refuses to compile the module: the CSP above is what lets it', async () => {
  const got = await pageResult(`${url}/strict/index.html`);
  assert.equal(got.result, undefined);
  assert.match(got.error, /WebAssembly|Content Security Policy|unsafe-eval/i);
});

// Vite: its build, then its dev server.
const viteApp = join(fixture, 'vite');
mkdirSync(viteApp);
writeFileSync(join(viteApp, 'app.js'), app('matchain'));
writeFileSync(join(viteApp, 'main.js'), `import { orderBoth } from './app.js';\n${PAGE_GLUE}`);
writeFileSync(join(viteApp, 'index.html'), page('./main.js'));
writeFileSync(join(viteApp, 'vite.config.js'), `export default { base: './', logLevel: 'warn', optimizeDeps: { exclude: ['matchain'] },
  server: { host: '127.0.0.1', strictPort: false } };\n`);

await check('Vite\'s build emits exactly one .wasm, and its page orders both chains', async () => {
  run(bin('vite'), ['build', '--outDir', join(site, 'vite-build'), '--emptyOutDir'], viteApp);
  const files = readdirSync(join(site, 'vite-build'), { recursive: true }).map(String);
  assert.deepEqual(files.filter((file) => file.endsWith('.wasm')).length, 1, files.join(' '));
  const got = await pageResult(`${url}/vite-build/index.html`);
  assert.deepEqual(got.result, WANT, got.error);
});

await check('Vite\'s dev server, with the package kept out of its dependency optimizer', async () => {
  const dev = spawn(bin('vite'), ['--port', '0', '--logLevel', 'info'], { cwd: viteApp, stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const address = await new Promise((done, fail) => {
      let said = '';
      const hear = (chunk) => {
        said += chunk.toString().replace(/\x1b\[[0-9;]*m/g, '');
        const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(said);
        if (found) done(found[0]);
      };
      dev.stdout.on('data', hear);
      dev.stderr.on('data', hear);
      dev.on('exit', (code) => fail(new Error(`vite ended with ${code}: ${said}`)));
      setTimeout(() => fail(new Error(`vite said no address in 60 s: ${said}`)), 60000).unref();
    });
    const got = await pageResult(address);
    assert.deepEqual(got.result, WANT, got.error);
  } finally {
    dev.kill();
  }
});

server.close();
await browser.close();
rmSync(scratch, { recursive: true, force: true });
finish('installed-package');
