// The package's entry for browsers, workers and bundlers: the module is fetched from
// matchain.wasm beside this file (a bundler that follows new URL(…, import.meta.url) emits it),
// compiled as it streams in, or from its bytes where the server does not call it
// application/wasm. init() may be given a source of its own.
import { start, startSync } from './core.js';

export { MatchainError, codes, limits, order, tables } from './core.js';

async function instantiate(source, imports) {
  if (source instanceof WebAssembly.Module) return WebAssembly.instantiate(source, imports);
  if (typeof source === 'string' || source instanceof URL) source = fetch(source);
  const response = await source;
  if (typeof Response === 'function' && response instanceof Response) {
    if (!response.ok) throw new Error(`matchain: ${response.url} answered ${response.status}`);
    const streamed = /^application\/wasm\b/.test(response.headers.get('Content-Type') ?? '');
    if (streamed && typeof WebAssembly.instantiateStreaming === 'function') {
      const copy = response.clone();
      try {
        return await WebAssembly.instantiateStreaming(response, imports);
      } catch {
        return WebAssembly.instantiate(await copy.arrayBuffer(), imports);
      }
    }
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
  }
  return WebAssembly.instantiate(response, imports);
}

/** Loads the library: from matchain.wasm, or from `source` (a URL, a Response, bytes, a module). */
export function init(source) {
  return start((imports) => instantiate(source ?? new URL('./matchain.wasm', import.meta.url), imports));
}

/** Loads the library at once from bytes or a compiled module. */
export function initSync(source) {
  startSync(source);
}
