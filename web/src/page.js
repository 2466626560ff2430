// The page's script: runs matchain (in a worker, see runner.js) on the text of the box, or on the
// bytes of a file picked, dropped or carried by a link, with the Enter it waits for given at once.
// Its output shows exactly as it writes it, its failure report and exit code apart. Every run is
// two: the plain one, shown, and the work drawn from --json (ten numbers, nine matrices) or from
// the chain's answer, which the matchain package gives as --chain --json writes it (any other
// count: N numbers, N − 1 matrices; the plain run, which reads ten, is then folded away). One
// number or none is not run; one word that is not a number is, so that the program names it. A
// picked file is run under its own name, which the program's report gives. A run that lasts shows its progress and can
// be cancelled (Cancel, or Escape anywhere). A run owns its answer: while it goes on, what the
// earlier one gave is marked as such, a run cancelled leaves no answer behind, and an answer to
// an input edited since says so. The status line says how a run ended in words (the least count,
// or the failure's sentence); the exit code is the console run's, beside its output.
// index.html#BYTES (link.js) opens an input and runs it, and so does a first visit, with the
// example; ?lang=en or ?lang=ru before the '#' picks the language, as does the switch, which the
// browser keeps for the next visit. After a run that a visitor asked for, the answer or the failure is scrolled
// into view and takes focus, and after a Cancel the status line that says what was cancelled.
import { BOX_LIMIT, firstLines, isNumber, nulCount, numberCount, shownText, tokenAt, utf8Mark, wideEncoding } from './bytes.js';
import { LANGUAGES, chooseLanguage, keepLanguage, pickedLanguage, textsOf } from './language.js';
import { LINK_LIMIT, fragmentOf, readFragment } from './link.js';
import { createRunner } from './runner.js';
import { saveAs } from './save.js';
import { refreshScrolls, watchScrolls } from './scroll.js';
import { showWork } from './work/index.js';

const EXAMPLE = '30 35 15 5 10 20 25 40 10 5\r\n';
const PROGRESS_AFTER = 300;  // ms of a run before its progress shows
const element = (id) => document.getElementById(id);
const box = element('mat');
const runButton = element('run');
const cancelButton = element('cancel');
const fileInput = element('file');
const link = element('link');
const status = element('status');
const output = element('output');
const failure = element('failure');
const report = element('report');
const consoleRun = element('console');
const progress = element('progress');
const progressBar = element('progress-bar');
const work = element('work');
const earlier = element('earlier');
const exitCode = element('exit-code');

const wasm = typeof WebAssembly === 'object';
const mac = /Mac|iPhone|iPad|iPod/.test(navigator.userAgentData?.platform ?? navigator.platform ?? '');
// A keyboard is likely where the main pointer is fine (a mouse or a touchpad); a touch screen
// alone is not shown a shortcut it cannot press.
const keyboard = matchMedia('(any-pointer: fine)');
const runner = createRunner();
let lang = chooseLanguage(location.search, navigator.languages ?? [navigator.language], pickedLanguage());
let t = textsOf(lang);

// What the page shows that its texts depend on; paint() writes it in the page's language.
const state = {
  held: null,        // { bytes, name }: an input kept as bytes (file, drop, link) until the box is edited
  damaged: false,    // the link opened was damaged
  status: null,      // [key, ...args] of the status line
  running: false,
  again: false,      // a new input came during a run: run it once that run has ended
  work: null,        // what the last run gave showWork, but for the language
  console: null,     // [key, ...args] of the sentence on the console run, when it is folded
  exitCode: null,    // the console run's exit code
  earlier: null,     // what is shown is an earlier input's: 'running' (during a run) or 'edited'
  cancelled: false,  // the visitor cancelled the run going on
  dragging: 0,       // how deep a file being dragged is in the page's elements
  stop: null,        // ends the run going on (aborts its signal)
};

const sizeText = (n) => (n < 1024 ? t('size.bytes', n) : n < 1 << 20 ? t('size.kb', n / 1024)
                                                         : t('size.mb', n / (1 << 20)));
const inBox = () => state.held === null || state.held.bytes.length <= BOX_LIMIT;
const decode = (bytes) => new TextDecoder('utf-8').decode(bytes);
const input = () => state.held?.bytes ?? new TextEncoder().encode(box.value);

// The link's target, for what the box holds now, or a note that it is too long to share.
function paintLink() {
  const bytes = input();
  const fragment = fragmentOf(bytes, LINK_LIMIT - location.href.split('#')[0].length - 1);
  link.hidden = fragment === null;
  element('link-local').hidden = fragment === null || location.protocol !== 'file:';
  element('link-note').hidden = fragment !== null;
  // A file picked or dropped is on the visitor's disk already: no Save of it.
  element('save-input').hidden = fragment !== null || Boolean(state.held?.name);
  if (fragment !== null) link.href = `#${fragment}`;
  else element('link-note').textContent = t('link.tooLong', sizeText(bytes.length));
}

// The notes on the held bytes: what a box would hide (a byte-order mark, NULs), or, for an input
// too large for the box, its size and first lines.
function paintHeld() {
  const notes = element('mat-bytes');
  const big = element('big');
  const bytes = state.held?.bytes ?? null;
  big.hidden = bytes === null || inBox();
  if (!big.hidden) {
    element('big-note').textContent = t('big.note', state.held.name ?? t('big.unnamed'),
                                        sizeText(bytes.length));
    element('big-lines').textContent = firstLines(bytes);
  }
  const said = [];
  if (bytes !== null) {
    const wide = wideEncoding(bytes);
    const nuls = nulCount(bytes);
    if (wide) said.push(t('bytes.wide', wide.encoding, wide.mark));
    else if (utf8Mark(bytes)) said.push(t('bytes.bom8'));
    if (nuls) said.push(t('bytes.nul', nuls));
    if (said.length && inBox()) said.push(t('bytes.notInBox'));
  }
  notes.hidden = said.length === 0;
  notes.replaceChildren(...said.map((text) => Object.assign(document.createElement('p'),
                                                            { textContent: text })));
  element('damaged').hidden = !state.damaged;
  element('damaged').textContent = state.damaged ? t('link.damaged') : '';
  refreshScrolls();
}

// Writes every text of the page in its language.
function paint() {
  document.documentElement.lang = lang;
  document.title = t('page.title');
  for (const node of document.querySelectorAll('[data-t]')) node.textContent = t(node.dataset.t);
  for (const button of document.querySelectorAll('[data-lang]')) {
    button.setAttribute('aria-pressed', String(button.dataset.lang === lang));
  }
  paintRunButton();
  element('file-name').textContent = state.held?.name ?? '';
  status.textContent = state.status ? t(...state.status) : '';
  paintConsole();
  paintEarlier();
  paintHeld();
  paintLink();
  if (state.work) {
    showWork(work, { ...state.work, lang, t });
    if (state.status?.[0] === 'run.failed') setStatus('run.failed', failureWords());
  }
  refreshScrolls();
}

// Run, with its shortcut where there is a keyboard to press it.
function paintRunButton() {
  if (keyboard.matches) {
    runButton.textContent = t('run.keys', mac ? '⌘+Enter' : 'Ctrl+Enter');
    runButton.setAttribute('aria-keyshortcuts', mac ? 'Meta+Enter' : 'Control+Enter');
  } else {
    runButton.textContent = t('run.button');
    runButton.removeAttribute('aria-keyshortcuts');
  }
}

function setStatus(...what) {
  state.status = what;
  status.textContent = t(...what);
}

// The sentence on the console run, shown when the run is folded away, and its exit code.
function paintConsole() {
  const note = element('console-note');
  note.hidden = state.console === null;
  note.textContent = state.console ? t(...state.console) : '';
  exitCode.textContent = state.exitCode === null ? '' : t('run.exitCode', state.exitCode);
}

// The mark on an answer that is not this input's: the note above it, and a rule beside it and
// beside the console run.
function paintEarlier() {
  earlier.hidden = state.earlier === null;
  earlier.textContent = state.earlier ? t(`earlier.${state.earlier}`) : '';
  for (const part of [work, consoleRun]) {
    if (state.earlier) part.dataset.earlier = state.earlier;
    else delete part.dataset.earlier;
  }
}

// Whether two inputs hold the same bytes: the bytes held are the very bytes run, and a box holds
// at most BOX_LIMIT of them.
function sameBytes(a, b) {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let at = 0; at < a.length; at += 1) if (a[at] !== b[at]) return false;
  return true;
}

// After an edit or a run: is the answer shown still that of what the box (or the bytes held) hold?
function checkEarlier() {
  if (state.running) return;
  const shown = state.work?.input ?? null;
  state.earlier = shown !== null && !sameBytes(shown, input()) ? 'edited' : null;
  paintEarlier();
  markInvalid();
}

// The failure's sentence, as the work shows it.
const failureWords = () => work.querySelector('.work-failure .work-why')?.textContent ?? '';

// The box is marked invalid while a failure of what it holds stands.
function markInvalid() {
  const invalid = work.dataset.work === 'failure' && state.earlier === null && state.held?.name == null;
  if (invalid) box.setAttribute('aria-invalid', 'true');
  else box.removeAttribute('aria-invalid');
}

// Shows what the plain run gave; folded, with a sentence on it, when the page shows a chain's work.
// Its failure report is shown once: not here when the work's failure already shows it.
function showRun(plain, numbers, shownReport) {
  output.textContent = decode(plain.stdout);
  report.textContent = decode(plain.stderr);
  failure.hidden = plain.stderr.length === 0 || report.textContent === shownReport;
  consoleRun.open = numbers === 10;
  state.console = numbers === 10 ? null
    : [numbers > 10 ? 'console.first' : 'console.missing', numbers, plain.exitCode];
  paintConsole();
}

// A run's progress: how far, as the program says (0–100), or not known yet (null).
function showProgress(percent) {
  if (percent === null) progressBar.removeAttribute('value');
  else progressBar.value = percent;
  element('progress-value').textContent = percent === null ? '' : `${percent}%`;
}

function setRunning(running) {
  state.running = running;
  const focused = document.activeElement;
  runButton.disabled = running || !wasm;
  cancelButton.hidden = !running;
  if (!running) progress.hidden = true;
  output.setAttribute('aria-busy', String(running));
  work.setAttribute('aria-busy', String(running));
  if (running && focused === runButton) cancelButton.focus();
  if (!running && focused === cancelButton) runButton.focus();
}

// Takes away what a run showed: its work and the console run.
function clearRun() {
  state.work = null;
  state.console = null;
  state.exitCode = null;
  state.earlier = null;
  showWork(work, { answer: null, lang, t });
  output.textContent = '';
  report.textContent = '';
  failure.hidden = true;
  consoleRun.open = true;
  consoleRun.hidden = true;
  paintConsole();
  paintEarlier();
}

// Says that `numbers` (0 or 1) are no chain, in place of a run.
function showFew(numbers) {
  clearRun();
  markInvalid();
  setStatus('run.few', numbers);
}

// The status line brought before the visitor, as after a Cancel.
function bringStatus() {
  requestAnimationFrame(() => {
    status.focus({ preventScroll: true });
    status.scrollIntoView({ block: 'center', behavior: 'instant' });
  });
}

// Brings what a run gave before the visitor: the answer or the failure (or the status line when
// there is neither), scrolled into view and focused, so that it is read out once; before the next
// frame, which lays the page out anyway.
function bringForward() {
  requestAnimationFrame(() => {
    const target = work.querySelector(':scope > section') ?? status;
    target.focus({ preventScroll: true });
    target.scrollIntoView({ block: 'start', behavior: 'instant' });
  });
}

// Runs what the box (or the bytes held) hold; `forward` brings the outcome before the visitor.
async function run({ forward = false } = {}) {
  if (state.running) return;
  const bytes = input();
  const numbers = numberCount(bytes, 11);
  // One word that is not a number (a comma list, "abc") goes to the program, which names it.
  if (numbers === 0 || (numbers === 1 && isNumber(bytes, tokenAt(bytes, 0)))) {
    showFew(numbers);
    if (forward) bringForward();
    return;
  }
  setRunning(true);
  state.cancelled = false;
  if (state.work || state.exitCode !== null) state.earlier = 'running';
  paintEarlier();
  setStatus('run.running');
  showProgress(null);
  const later = setTimeout(() => { progress.hidden = false; }, PROGRESS_AFTER);
  // Ten numbers: the console run and --json for its work; any other count: the console run alone.
  // The chain's answer, saved as the answer's JSON and drawn for any count but ten, comes from the
  // package beside them, or from --chain --json on the file under its own name where the package
  // takes none (a name the command line would read as an option, or as a path, runs as mat.txt).
  const name = /^[^-/\\][^/\\]*$/.test(state.held?.name ?? '') ? state.held.name : 'mat.txt';
  const runs = numbers === 10 ? [[], ['--json']] : [[]];
  const controller = new AbortController();
  state.stop = () => controller.abort();
  let cancelled = false;
  try {
    const { results: [plain, nine = null], chain } =
      await runner.run(bytes, runs, { progress: showProgress, signal: controller.signal, name });
    const worked = nine ?? chain;
    // Ended before the answer is drawn: hiding Cancel, and moving focus off it, lay the page out,
    // which costs little now and much once a long chain's work is drawn.
    clearTimeout(later);
    setRunning(false);
    const said = decode(numbers === 10 ? plain.stderr : worked.stderr);
    // A run that wrote no answer (refused its arguments, say) is shown as what it reported.
    const answer = worked.answer ?? { error: { message: said.trim(), code: worked.exitCode } };
    state.work = { answer, json: chain.stdout, input: bytes, box: inBox() ? box : null, report: said,
                   name: state.held?.name ?? null };
    state.exitCode = plain.exitCode;
    consoleRun.hidden = false;
    showWork(work, { ...state.work, lang, t });
    showRun(plain, numbers, work.dataset.work === 'failure' ? said : null);
    refreshScrolls();
    if (work.dataset.work === 'failure') setStatus('run.failed', failureWords());
    else setStatus('run.answer', answer.matrices ?? 9, BigInt(answer.count ?? answer.prefixes.at(-1).count));
  } catch (error) {
    if (error.kind === 'cancelled') {
      cancelled = true;
      clearRun();
      setStatus('run.cancelled', Math.max(numberCount(bytes) - 1, 1));
    } else {
      setStatus(...(error.kind === 'missing' ? ['wasm.missing'] : ['wasm.failed', error.message]));
    }
  } finally {
    clearTimeout(later);
    state.stop = null;
    setRunning(false);
  }
  checkEarlier();
  markInvalid();
  if (state.again) {
    const again = state.again;
    state.again = false;
    run(again);
  } else if (cancelled && state.cancelled) {
    bringStatus();
  } else if (forward && !state.running) {
    bringForward();
  }
}

// The visitor's Cancel (the button, or Escape).
function cancel() {
  if (!state.running) return;
  state.cancelled = true;
  state.stop?.();
}

// Runs a new input: at once, or, while a run goes on, once it is cancelled.
function runNew(how = {}) {
  if (!state.running) {
    run(how);
  } else {
    state.again = how;
    state.stop?.();
  }
}

// Takes `bytes` as the input: into the box when they fit it, else kept out of it.
function open(bytes, { name = null, damaged = false } = {}) {
  state.held = { bytes, name };
  state.damaged = damaged;
  box.value = inBox() ? shownText(bytes) : '';
  element('file-name').textContent = name ?? '';
  paintHeld();
  paintLink();
}

// Opens what the address holds: the bytes after its '#', or the example when it has none.
function openAddress() {
  const at = location.href.indexOf('#');
  if (at === -1) {
    state.held = null;
    state.damaged = false;
    box.value = EXAMPLE;
    paintHeld();
    paintLink();
    return false;
  }
  const { bytes, damaged } = readFragment(location.href.slice(at + 1));
  open(bytes, { damaged });
  return true;
}

async function openFile(file) {
  open(new Uint8Array(await file.arrayBuffer()), { name: file.name });
  runNew({ forward: true });
}

runButton.addEventListener('click', () => run({ forward: true }));
cancelButton.addEventListener('click', cancel);
element('save-input').addEventListener('click', () => saveAs('mat.txt', input()));
// The minus sign the page writes (U+2212) is taken back as the program's '-', in the box itself,
// so that what the box shows is what runs.
function minusesTyped() {
  if (!box.value.includes('\u2212')) return;
  const [start, end] = [box.selectionStart, box.selectionEnd];
  box.value = box.value.replaceAll('\u2212', '-');
  box.setSelectionRange(start, end);
}
document.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey) && !event.altKey) {
    event.preventDefault();
    run({ forward: true });
  } else if (event.key === 'Escape' && state.running) {
    event.preventDefault();
    cancel();
  }
});
box.addEventListener('input', () => {
  minusesTyped();
  state.held = null;
  state.damaged = false;
  fileInput.value = '';
  element('file-name').textContent = '';
  paintHeld();
  paintLink();
  checkEarlier();
});
// Cleared as the picker opens, so that the same file picked again is a change and runs again.
fileInput.addEventListener('click', () => {
  fileInput.value = '';
});
fileInput.addEventListener('change', () => {
  const [file] = fileInput.files;
  if (file) openFile(file);
});
// A file dragged over the page: the drop zone says it can take it, until it is dropped or leaves.
const dropZone = element('drop');
const dragging = (on) => {
  if (on) dropZone.dataset.dragging = '';
  else delete dropZone.dataset.dragging;
  element('drop-hint').textContent = t(on ? 'drop.now' : 'drop.hint');
};
const carriesFile = (event) => event.dataTransfer?.types.includes('Files');
window.addEventListener('dragenter', (event) => {
  if (!carriesFile(event)) return;
  state.dragging += 1;
  dragging(true);
});
window.addEventListener('dragleave', (event) => {
  if (!carriesFile(event)) return;
  state.dragging = Math.max(0, state.dragging - 1);
  if (state.dragging === 0) dragging(false);
});
window.addEventListener('dragover', (event) => {
  if (carriesFile(event)) event.preventDefault();
});
window.addEventListener('drop', (event) => {
  state.dragging = 0;
  dragging(false);
  const [file] = event.dataTransfer?.files ?? [];
  if (!file) return;
  event.preventDefault();
  fileInput.value = '';
  openFile(file);
});
// A link pasted into the tab, Back or Forward: the input it holds, run.
window.addEventListener('hashchange', () => {
  openAddress();
  runNew();
});
for (const button of document.querySelectorAll('[data-lang]')) {
  button.addEventListener('click', () => {
    if (!LANGUAGES.includes(button.dataset.lang)) return;
    lang = button.dataset.lang;
    t = textsOf(lang);
    keepLanguage(lang);
    const address = new URL(location.href);
    address.searchParams.set('lang', lang);
    history.replaceState(history.state, '', address.href);
    paint();
  });
}

keyboard.addEventListener('change', paintRunButton);
watchScrolls();
paint();
openAddress();
if (!wasm) {
  runButton.disabled = true;
  setStatus('wasm.missing');
} else {
  run();
}
