// Runs a WASI preview 1 program under node, as a shell would run a native one: its arguments
// after its own name, the process's standard files as its own, the current directory as its
// working directory (a preopened "."), the process's environment, and its exit code as node's.
//
//   node --no-warnings tests/wasi/run.mjs PROGRAM.wasm [ARGS...]
import { readFile } from 'node:fs/promises';
import { basename } from 'node:path';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [basename(program), ...args],
  env: process.env,
  preopens: { '.': process.cwd() },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
