// The page's script: runs matchain.wasm (embedded in the bundle) on the text of the box, or on the
// bytes of a file picked from disk, with the Enter it waits for given at once. Its output shows
// exactly as it writes it, its failure report and exit code apart. index.html#TEXT, the text
// URL-encoded, fills the box and runs it at once.
import { ConsoleStdout, File, OpenFile, PreopenDirectory, WASI } from '@bjorn3/browser_wasi_shim';
import program from 'matchain.wasm';

const EXAMPLE = '30 35 15 5 10 20 25 40 10 5\r\n';
const box = document.getElementById('mat');
const output = document.getElementById('output');
const failure = document.getElementById('failure');
const report = document.getElementById('report');
const status = document.getElementById('status');
const link = document.getElementById('link');

let module;         // the program, compiled once
let picked = null;  // the bytes of a file from disk, as they are, until the box is edited

function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Runs the program over `mat` (the bytes of mat.txt): what it wrote and its exit code.
async function runProgram(mat) {
  module ??= await WebAssembly.compile(program);
  const out = [];
  const err = [];
  const fds = [
    new OpenFile(new File(new TextEncoder().encode('\n'))),  // the Enter it waits for
    new ConsoleStdout((bytes) => out.push(bytes.slice())),    // a terminal: the headings in UTF-8
    new ConsoleStdout((bytes) => err.push(bytes.slice())),
    new PreopenDirectory('.', new Map([['mat.txt', new File(mat, { readonly: true })]])),
  ];
  const wasi = new WASI(['matchain'], [], fds);
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
  const code = wasi.start(instance);
  return { out: joined(out), err: joined(err), code };
}

async function run() {
  const mat = picked ?? new TextEncoder().encode(box.value);
  status.textContent = 'Running…';
  const { out, err, code } = await runProgram(mat);
  const decode = (bytes) => new TextDecoder('utf-8').decode(bytes);
  output.textContent = decode(out);
  report.textContent = decode(err);
  failure.hidden = err.length === 0;
  status.textContent = `Exit code: ${code}`;
  if (picked === null) link.href = `#${encodeURIComponent(box.value)}`;
}

document.getElementById('run').addEventListener('click', run);
box.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && event.ctrlKey) {
    event.preventDefault();
    run();
  }
});
box.addEventListener('input', () => {
  picked = null;
});
document.getElementById('file').addEventListener('change', async (event) => {
  const [file] = event.target.files;
  if (!file) return;
  picked = new Uint8Array(await file.arrayBuffer());
  box.value = new TextDecoder('utf-8').decode(picked);  // shown; the bytes themselves are run
  await run();
});

if (location.hash.length > 1) {
  box.value = decodeURIComponent(location.hash.slice(1));
  run();
} else {
  box.value = EXAMPLE;
}
