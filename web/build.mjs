// Builds the page into OUTDIR: index.html and matchain.js, one minified classic script holding the
// page's source, the program and the library's module beside it (matchain-library.wasm, the npm
// package's), and the worker that runs them (with the browser WASI shim and the package's calls,
// from js/lib) as text, started from a Blob, so that the page runs opened from a file.
//
//   node web/build.mjs build/wasm/matchain.wasm build/web
import { copyFile, mkdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const [wasm, outdir] = process.argv.slice(2).map((path) => resolve(path));
if (!outdir) throw new Error('usage: node web/build.mjs PROGRAM.wasm OUTDIR');
await mkdir(outdir, { recursive: true });
const common = {
  bundle: true,
  minify: true,
  format: 'iife',  // classic scripts: a module would not load from file://
  target: 'es2020',
  logLevel: 'warning',
};
const worker = await esbuild.build({
  ...common,
  entryPoints: [join(here, 'src', 'worker.js')],
  write: false,
  alias: { matchain: join(here, '..', 'js', 'lib', 'browser.js') },
  // The worker is given the library compiled, and never fetches it by its URL.
  define: { 'import.meta.url': 'self.location.href' },
});
const workerSource = worker.outputFiles[0].text;
await esbuild.build({
  ...common,
  entryPoints: [join(here, 'src', 'page.js')],
  outfile: join(outdir, 'matchain.js'),
  loader: { '.wasm': 'binary' },
  plugins: [{
    name: 'program',
    setup(build) {
      build.onResolve({ filter: /^matchain\.wasm$/ }, () => ({ path: wasm }));
      build.onResolve({ filter: /^matchain-library\.wasm$/ }, () => ({ path: join(dirname(wasm), 'matchain-library.wasm') }));
      build.onResolve({ filter: /^worker-source$/ }, () => ({ path: 'worker', namespace: 'worker' }));
      build.onLoad({ filter: /.*/, namespace: 'worker' }, () => ({ contents: workerSource, loader: 'text' }));
    },
  }],
});
await copyFile(join(here, 'index.html'), join(outdir, 'index.html'));
