// The worker that runs the program, off the page's thread. It is sent the compiled program once,
// then runs: { id, bytes, runs }, bytes the mat.txt, runs a list of argument lists, each run from
// a fresh instance with "\n" on standard input (the Enter it waits for). It answers
// { id, results } with one { stdout, stderr, exitCode } per argument list, or { id, error }.
import { ConsoleStdout, File, OpenFile, PreopenDirectory, WASI } from '@bjorn3/browser_wasi_shim';

let program = null;          // the WebAssembly.Module, once posted
const waiting = [];          // runs asked for before it came
const ENTER = new TextEncoder().encode('\n');

function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

function runOnce(mat, args) {
  const out = [];
  const err = [];
  const fds = [
    new OpenFile(new File(ENTER)),
    new ConsoleStdout((bytes) => out.push(bytes.slice())),  // a terminal: the headings in UTF-8
    new ConsoleStdout((bytes) => err.push(bytes.slice())),
    new PreopenDirectory('.', new Map([['mat.txt', mat]])),
  ];
  const wasi = new WASI(['matchain', ...args], [], fds, { debug: false });  // else it logs every call
  // A worker may instantiate at once: no round through the event loop for each run.
  const instance = new WebAssembly.Instance(program, { wasi_snapshot_preview1: wasi.wasiImport });
  const exitCode = wasi.start(instance);
  return { stdout: joined(out), stderr: joined(err), exitCode };
}

function serve({ id, bytes, runs }) {
  try {
    const mat = new File(bytes, { readonly: true });
    const results = [];
    for (const args of runs) results.push(runOnce(mat, args));
    const buffers = results.flatMap((result) => [result.stdout.buffer, result.stderr.buffer]);
    self.postMessage({ id, results }, buffers);
  } catch (error) {
    self.postMessage({ id, error: String(error?.message ?? error) });
  }
}

self.onmessage = ({ data }) => {
  if (data.program) {
    program = data.program;
    waiting.splice(0).forEach(serve);
  } else if (program) {
    serve(data);
  } else {
    waiting.push(data);
  }
};
