// Runs the program and the matchain package in a worker, kept warm: both modules are compiled
// once, at once, and a worker is started ahead and given them, so that a run costs the run alone.
// From file:// the worker is made from a Blob of its bundled source.
//
//   const runner = createRunner();
//   const controller = new AbortController();
//   const { results: [plain, json], chain } = await runner.run(bytes, [[], ['--json']],
//     { progress: (percent) => ..., signal: controller.signal, name: 'five.txt' });
//
// run() answers one { stdout, stderr, exitCode } per argument list of the console program (a run
// with --json also gives `answer`, the object it wrote) and the chain's answer (see worker.js),
// all in one round trip, and hears of the progress of a long chain (0–100) while it goes on; it
// rejects with a RunError: kind 'missing' (no WebAssembly in this browser), 'failed' (a module
// did not compile or start) or 'cancelled' (the signal was aborted: the worker is ended, and a
// fresh one made, since a run in a worker cannot be told to stop while it runs).
import library from 'matchain-library.wasm';
import program from 'matchain.wasm';
import workerSource from 'worker-source';

export class RunError extends Error {
  constructor(kind, message) {
    super(message);
    this.kind = kind;
  }
}

export function createRunner() {
  const compiled = typeof WebAssembly === 'object'
    ? Promise.all([WebAssembly.compile(program), WebAssembly.compile(library)])
    : Promise.reject(new RunError('missing', 'WebAssembly'));
  compiled.catch(() => {});  // reported by the runs that need it
  const source = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
  let worker = null;
  let pending = new Map();  // id → { resolve, reject, progress }
  let lastId = 0;

  function start() {
    const fresh = new Worker(source);
    const answers = new Map();
    fresh.onmessage = ({ data }) => {
      const asked = answers.get(data.id);
      if (data.progress !== undefined) {
        asked?.progress?.(data.progress);
        return;
      }
      answers.delete(data.id);
      if (data.error === undefined) asked?.resolve({ results: data.results, chain: data.chain });
      else asked?.reject(new RunError('failed', data.error));
    };
    // A worker that fails (its script did not load or threw) is dropped: the runs it held fail
    // with its message, and the next run starts a fresh one.
    fresh.onerror = (event) => {
      event.preventDefault();
      for (const asked of answers.values()) asked.reject(new RunError('failed', event.message || 'worker'));
      answers.clear();
      fresh.terminate();
      if (worker === fresh) worker = null;
    };
    compiled.then(([compiledProgram, compiledLibrary]) =>
      fresh.postMessage({ program: compiledProgram, library: compiledLibrary }), () => {});
    worker = fresh;
    pending = answers;
  }

  // Ends the worker and what it holds, and starts a fresh one ahead.
  function end() {
    worker?.terminate();
    const ended = pending;
    worker = null;
    pending = new Map();
    for (const asked of ended.values()) asked.reject(new RunError('cancelled', 'cancelled'));
    startAhead();
  }

  // `name` is the file the runs find the bytes under besides mat.txt (a picked file's own name).
  async function run(bytes, runs, { progress = null, signal = null, name = 'mat.txt' } = {}) {
    try {
      await compiled;
      if (worker === null) start();
    } catch (error) {
      throw error instanceof RunError ? error : new RunError('failed', String(error?.message ?? error));
    }
    if (signal?.aborted) throw new RunError('cancelled', 'cancelled');
    lastId += 1;
    const id = lastId;
    return new Promise((resolve, reject) => {
      const settled = (then) => (value) => {
        signal?.removeEventListener('abort', end);
        then(value);
      };
      pending.set(id, { resolve: settled(resolve), reject: settled(reject), progress });
      signal?.addEventListener('abort', end, { once: true });
      worker.postMessage({ id, bytes, runs, name });
    });
  }

  // Starts a worker ahead; where none can be made, the first run tries again and says why.
  function startAhead() {
    try {
      start();
    } catch {
      worker = null;
    }
  }

  startAhead();
  return { run };
}
