// Puts into the package what the wasm preset built: lib/matchain.wasm (the library's reactor),
// lib/wasm-inline.js (the same bytes as base64, for the inlined entry), the license and the
// notices of the runtimes linked into the module; in this folder, or in a copy of the package
// made in OUT-FOLDER (as the tests do). Fails when package.json's version is not project()'s in
// CMakeLists.txt.
//
//   node build.mjs [WASM-BUILD-FOLDER [OUT-FOLDER]]     (by default ../build/wasm and this folder)
import { copyFile, cp, mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? join(here, '..', 'build', 'wasm'));
const out = resolve(process.argv[3] ?? here);
const project = /project\(matchain VERSION (\S+)/.exec(await readFile(join(here, '..', 'CMakeLists.txt'), 'utf8'))[1];
const manifest = JSON.parse(await readFile(join(here, 'package.json'), 'utf8'));
if (manifest.version !== project) throw new Error(`package.json's version is ${manifest.version}, project()'s ${project}`);
if (out !== here) {
  await mkdir(join(out, 'lib'), { recursive: true });
  for (const file of ['package.json', 'README.md', 'matchain.d.ts']) await copyFile(join(here, file), join(out, file));
  for (const file of manifest.files.filter((name) => name.startsWith('lib/') && name.endsWith('.js') &&
                                           name !== 'lib/wasm-inline.js')) {
    await cp(join(here, file), join(out, file));
  }
}
const wasm = await readFile(join(build, 'matchain-library.wasm'));
await writeFile(join(out, 'lib', 'matchain.wasm'), wasm);
await writeFile(join(out, 'lib', 'wasm-inline.js'),
  `// matchain.wasm as base64, made by build.mjs.\nexport const WASM_BASE64 = '${wasm.toString('base64')}';\n`);
await copyFile(join(here, '..', 'LICENSE'), join(out, 'LICENSE'));
await copyFile(join(build, 'js', 'THIRD-PARTY-NOTICES.txt'), join(out, 'THIRD-PARTY-NOTICES.txt'));
