// Builds the page into OUTDIR: index.html and matchain.js, one minified classic script holding the
// page's source, the browser WASI shim and the program, so that the page runs opened from a file.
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
await esbuild.build({
  entryPoints: [join(here, 'src', 'page.js')],
  outfile: join(outdir, 'matchain.js'),
  bundle: true,
  minify: true,
  format: 'iife',  // a classic script: a module would not load from file://
  target: 'es2020',
  loader: { '.wasm': 'binary' },
  plugins: [{
    name: 'program',
    setup(build) {
      build.onResolve({ filter: /^matchain\.wasm$/ }, () => ({ path: wasm }));
    },
  }],
  logLevel: 'warning',
});
await copyFile(join(here, 'index.html'), join(outdir, 'index.html'));
