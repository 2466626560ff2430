// The worker that answers a run, off the page's thread. It is sent the compiled program and the
// compiled library (the matchain package's module) once, then runs: { id, bytes, runs, name },
// bytes the mat.txt (and the file `name`, a picked file's own name, that the chain's run is
// given), runs a list of argument lists for the console program, each run from a fresh
// instance with "\n" on standard input (the Enter it waits for). It answers { id, results, chain }
// with one { stdout, stderr, exitCode } per argument list, and the chain's answer, or { id, error }.
// The chain's answer comes from the package: `answer`, the object that --chain --json writes (and
// its bytes as `stdout`, for saving), with the ties of its tables counted (tiesOf in model.js), so
// that nothing of a long chain is read or counted on the page's thread. A chain of up to 100
// matrices is ordered by the DP, with its tables; a longer one by Hu and Shing's method, as
// chainMethod (chain.js) says, where the page draws no table or step. Where the package does
// not take the input (a token that is no number, a chain past its limits), the program's
// --chain --json runs instead, so that the failure is told in its words and its report. While the
// chain is ordered, its progress is sent as { id, progress } (0–100).
import { ConsoleStdout, File, OpenFile, PreopenDirectory, WASI } from '@bjorn3/browser_wasi_shim';
import { MatchainError, initSync, order, tables } from 'matchain';
import { TABLES_MOST, chainAnswer, chainJson, chainMethod, readChain } from './chain.js';
import { tiesOf } from './work/model.js';

const chainArgs = (name = 'mat.txt') => ['--chain', '--json', name];
let program = null;          // the program's WebAssembly.Module, once posted
let started = null;          // why the library did not start, if it did not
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

// The chain's answer through the package, or, where it takes no answer from the input, the
// program's --chain --json run.
function answerChain(id, bytes, mat, name) {
  const dims = readChain(bytes);
  if (dims !== null) {
    const n = dims.length - 1;
    let told = -1;
    const progress = (done, total) => {
      const percent = total > 0 ? Math.floor((100 * done) / total) : 100;
      if (percent === told) return;
      told = percent;
      self.postMessage({ id, progress: percent });
    };
    try {
      const answer = chainAnswer(dims, order(dims, { ...chainMethod(dims), progress }),
                                 n <= TABLES_MOST ? tables(dims) : null);
      Object.assign(answer, tiesOf(answer));  // counted here, off the page's thread
      return { stdout: chainJson(answer), stderr: new Uint8Array(0), exitCode: 0, answer };
    } catch (error) {
      if (!(error instanceof MatchainError)) throw error;
    }
  }
  return runOnce(id, mat, chainArgs(name), name);
}

function serve({ id, bytes, runs, name }) {
  try {
    if (started !== null) throw started;
    const mat = new File(bytes, { readonly: true });
    const results = [];
    for (const args of runs) results.push(runOnce(id, mat, args));
    const chain = answerChain(id, bytes, mat, name);
    const buffers = [...results, chain].flatMap((result) => [result.stdout?.buffer, result.stderr.buffer,
                                                             result.answer?.dims?.buffer].filter(Boolean));
    self.postMessage({ id, results, chain }, buffers);
  } catch (error) {
    self.postMessage({ id, error: String(error?.message ?? error) });
  }
}

self.onmessage = ({ data }) => {
  if (data.program) {
    program = data.program;
    try {
      initSync(data.library);
    } catch (error) {
      started = error;
    }
    waiting.splice(0).forEach(serve);
  } else if (program) {
    serve(data);
  } else {
    waiting.push(data);
  }
};
