// The worker that runs the program, off the page's thread. It is sent the compiled program once,
// then runs: { id, bytes, runs, name }, bytes the mat.txt (and the file `name`, a picked file's
// own name, that a run may be given), runs a list of argument lists, each run from
// a fresh instance with "\n" on standard input (the Enter it waits for). It answers
// { id, results } with one { stdout, stderr, exitCode } per argument list, or { id, error }. A run
// with --json has its standard output read here too: `answer` holds the object it wrote (null when
// it wrote none), so that a long chain's answer is not parsed on the page's thread, and the ties
// of its tables counted (tiesOf in model.js). While a run goes on, the progress the program writes
// on standard error (a terminal here) is sent as { id, progress } (0–100), and left out of the
// stderr answered.
import { ConsoleStdout, File, OpenFile, PreopenDirectory, WASI } from '@bjorn3/browser_wasi_shim';
import { tiesOf } from './work/model.js';

let program = null;          // the WebAssembly.Module, once posted
const waiting = [];          // runs asked for before it came
const ENTER = new TextEncoder().encode('\n');
const PROGRESS = /\rmatchain: (\d{1,3})%[ ]*$/;
const ascii = new TextDecoder('latin1');

function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Standard error as a terminal leaves it: of each line what follows its last carriage return
// (the progress written over and erased; CR LF is a line end), a line left blank by the erasing
// dropped.
function settled(bytes) {
  if (!bytes.includes(0x0d)) return bytes;
  const lines = new TextDecoder('utf-8').decode(bytes).split('\n').flatMap((line) => {
    const end = line.endsWith('\r') ? '\r' : '';  // CR LF ends a line
    const body = line.slice(0, line.length - end.length);
    if (!body.includes('\r')) return [line];
    const left = body.slice(body.lastIndexOf('\r') + 1);
    return /^ *$/.test(left) ? [] : [left + end];
  });
  return new TextEncoder().encode(lines.join('\n'));
}

function runOnce(id, mat, args, name) {
  const out = [];
  const err = [];
  let told = -1;
  let tail = '';  // the end of what standard error holds, where a progress figure is read
  const hearError = (bytes) => {
    err.push(bytes.slice());
    tail = (tail + ascii.decode(bytes.subarray(-32))).slice(-32);
    const said = PROGRESS.exec(tail);
    if (said && Number(said[1]) !== told) {
      told = Number(said[1]);
      self.postMessage({ id, progress: Math.min(100, told) });
    }
  };
  const fds = [
    new OpenFile(new File(ENTER)),
    new ConsoleStdout((bytes) => out.push(bytes.slice())),  // a terminal: the headings in UTF-8
    new ConsoleStdout(hearError),
    new PreopenDirectory('.', new Map([['mat.txt', mat], ...(name && name !== 'mat.txt' ? [[name, mat]] : [])])),
  ];
  const wasi = new WASI(['matchain', ...args], [], fds, { debug: false });  // else it logs every call
  // A worker may instantiate at once: no round through the event loop for each run.
  const instance = new WebAssembly.Instance(program, { wasi_snapshot_preview1: wasi.wasiImport });
  const exitCode = wasi.start(instance);
  const result = { stderr: settled(joined(err)), exitCode };
  const stdout = joined(out);
  if (!args.includes('--json')) return { ...result, stdout };
  let answer = null;
  try {
    answer = JSON.parse(new TextDecoder('utf-8').decode(stdout));
  } catch {
    // no object written: the page says what the run gave
  }
  if (Array.isArray(answer?.dims)) answer.dims = Int32Array.from(answer.dims);
  if (answer && !answer.error) Object.assign(answer, tiesOf(answer));  // counted here, off the page's thread
  return { ...result, stdout, answer };
}

function serve({ id, bytes, runs, name }) {
  try {
    const mat = new File(bytes, { readonly: true });
    const results = [];
    for (const args of runs) results.push(runOnce(id, mat, args, name));
    const buffers = results.flatMap((result) => [result.stdout?.buffer, result.stderr.buffer,
                                                 result.answer?.dims?.buffer].filter(Boolean));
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
