// Runs the program in a worker, kept warm: the module is compiled once, at once, and a worker is
// started ahead and given it, so that a run costs the run alone. From file:// the worker is made
// from a Blob of its bundled source.
//
//   const runner = createRunner();
//   const [plain, json] = await runner.run(bytes, [[], ['--json']], (percent) => ..., 'five.txt');
//
// run() answers one { stdout, stderr, exitCode } per argument list (a run with --json also gives
// `answer`, the object it wrote), all in one round trip, and hears of the
// progress a long run reports (0–100) while it goes on; it rejects with a RunError: kind 'missing' (no WebAssembly in this browser), 'failed' (the program
// did not compile or start) or 'cancelled' (cancel() ended the worker, and made a fresh one).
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
    ? WebAssembly.compile(program)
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
      if (data.error === undefined) asked?.resolve(data.results);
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
    compiled.then((module) => fresh.postMessage({ program: module }), () => {});
    worker = fresh;
    pending = answers;
  }

  // `name` is the file the runs find the bytes under besides mat.txt (a picked file's own name).
  async function run(bytes, runs, progress = null, name = 'mat.txt') {
    try {
      await compiled;
      if (worker === null) start();
    } catch (error) {
      throw error instanceof RunError ? error : new RunError('failed', String(error?.message ?? error));
    }
    lastId += 1;
    const id = lastId;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject, progress });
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

  function cancel() {
    worker?.terminate();
    const ended = pending;
    worker = null;
    pending = new Map();
    for (const asked of ended.values()) asked.reject(new RunError('cancelled', 'cancelled'));
    startAhead();
  }

  startAhead();
  return { run, cancel };
}
