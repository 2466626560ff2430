// The package's entry for node: the module is read from matchain.wasm beside this file with fs,
// unless init() is given a source of its own.
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { start, startSync } from './core.js';

export { MatchainError, codes, limits, order, tables } from './core.js';

const WASM = new URL('./matchain.wasm', import.meta.url);

async function bytesOf(source) {
  if (source instanceof URL && source.protocol === 'file:') return readFile(source);
  if (typeof source === 'string' && !/^[a-z][a-z0-9+.-]*:/i.test(source)) return readFile(source);
  if (typeof source === 'string' && source.startsWith('file:')) return readFile(new URL(source));
  if (typeof source === 'string' || source instanceof URL) source = fetch(source);
  const response = await source;
  if (response && typeof response.arrayBuffer === 'function') {
    if (response.ok === false) throw new Error(`matchain: ${response.url} answered ${response.status}`);
    return response.arrayBuffer();
  }
  return response;
}

/** Loads the library: from matchain.wasm, or from `source` (a path, a URL, bytes, a module, a Response). */
export function init(source = WASM) {
  return start(async (imports) => {
    if (source instanceof WebAssembly.Module) return WebAssembly.instantiate(source, imports);
    return WebAssembly.instantiate(await bytesOf(source), imports);
  });
}

/** Loads the library at once: from matchain.wasm, or from bytes or a compiled module. */
export function initSync(source) {
  startSync(source ?? readFileSync(WASM));
}
