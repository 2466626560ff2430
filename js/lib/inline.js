// The package's entry with the module inside it, as base64: for pages opened from file://,
// workers made from a Blob and bundlers that drop assets. init() needs no source (one given is
// taken instead, as by the other entries).
import { start, startSync } from './core.js';
import { WASM_BASE64 } from './wasm-inline.js';

export { MatchainError, codes, limits, order, tables } from './core.js';

let bytes = null;
function inlined() {
  if (bytes === null) {
    const text = atob(WASM_BASE64);
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  }
  return bytes;
}

async function instantiate(source, imports) {
  if (source instanceof WebAssembly.Module) return WebAssembly.instantiate(source, imports);
  if (typeof source === 'string' || source instanceof URL) source = fetch(source);
  const got = await source;
  const body = typeof got?.arrayBuffer === 'function' ? await got.arrayBuffer() : got;
  return WebAssembly.instantiate(body, imports);
}

/** Loads the library from the module inside this file, or from `source`. */
export function init(source) {
  return start((imports) => instantiate(source ?? inlined(), imports));
}

/** Loads the library at once, from the module inside this file or from `source`. */
export function initSync(source) {
  startSync(source ?? inlined());
}
