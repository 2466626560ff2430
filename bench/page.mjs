// Times the page in headless chromium: from the click on Run to the output shown, measured in the
// page with performance.now, over 20 runs of the example after one to warm up; prints the median.
// Then the longest the page stops answering while a picked 1 MB and 20 MB file runs; then chains:
// click to answer for 100 matrices, the longest stop and task drawing 30 and 60 (the table and the
// steps, the tree), and for 1,000, 1,999 and 2,000 (the program's dynamic programming in
// WebAssembly, with its progress) with the longest stop during each and the longest task the
// browser saw on the page's thread until the answer was drawn and its outline laid out, and a
// picked file of 10^6 matrices. It asserts nothing.
// With --chains, only the chains picked as files: 1,999 and 10^6 matrices.
//
//   node bench/page.mjs [build/web/index.html] [--chains]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
// The browser as the page's tests start it (playwright-core is installed for them, in web/).
import { launchChromium, visit } from '../web/test/browser.mjs';

const page_file = resolve(process.argv.slice(2).find((arg) => !arg.startsWith('--')) ?? 'build/web/index.html');
const chainsOnly = process.argv.includes('--chains');
const browser = await launchChromium();
const page = await browser.newPage();
await visit(page, pathToFileURL(page_file).href);  // a first visit runs the example; let it end
const times = [];
for (let run = 0; run <= (chainsOnly ? -1 : 20); run += 1) {
  const ms = await page.evaluate(() => new Promise((done) => {
    const code = document.getElementById('exit-code');
    code.textContent = '';
    const seen = new MutationObserver(() => {
      if (code.textContent.startsWith('Exit code')) {
        seen.disconnect();
        done(performance.now() - start);
      }
    });
    seen.observe(code, { childList: true, characterData: true, subtree: true });
    const start = performance.now();
    document.getElementById('run').click();
  }));
  if (run > 0) times.push(ms);  // the first compiles the program
}
// From the click on Run to the work drawn from --json: the cost table and the tree in the page.
const workTimes = [];
for (let run = 0; run <= (chainsOnly ? -1 : 20); run += 1) {
  const ms = await page.evaluate(() => new Promise((done) => {
    const work = document.getElementById('work');
    work.removeAttribute('data-work');
    const seen = new MutationObserver(() => {
      if (work.dataset.work && work.querySelector('table.work-cost') && work.querySelector('svg.work-tree')) {
        seen.disconnect();
        done(performance.now() - start);
      }
    });
    seen.observe(work, { attributes: true, childList: true, subtree: true });
    const start = performance.now();
    document.getElementById('run').click();
  }));
  if (run > 0) workTimes.push(ms);
}
// The longest the page stops answering, from a pick of a large file until its run is shown: the
// longest gap between the ticks of a 5 ms timer in the page, less those 5 ms; worst of 3 picks.
// The file is picked by its path, as a visitor picks it: a buffer would be built in the page.
async function longestStop(size) {
  const folder = mkdtempSync(join(tmpdir(), 'matchain-bench-'));
  const mat = join(folder, 'mat.txt');
  // The example's ten numbers, then blanks: ten numbers, so the console run and --json, on bytes
  // of that size.
  const example = Buffer.from('30 35 15 5 10 20 25 40 10 5\r\n');
  writeFileSync(mat, Buffer.concat([example, Buffer.alloc(size - example.length, ' ')]));
  let worst = 0;
  for (let pick = 0; pick < 3; pick += 1) {
    const probe = await browser.newPage();
    await visit(probe, pathToFileURL(page_file).href);
    await probe.evaluate(() => {
      window.longestGap = 0;
      let last = performance.now();
      setInterval(() => {
        const now = performance.now();
        window.longestGap = Math.max(window.longestGap, now - last);
        last = now;
      }, 5);
      document.getElementById('exit-code').textContent = '';
    });
    await probe.locator('#file').setInputFiles(mat);
    await probe.waitForFunction(() => document.getElementById('exit-code').textContent.startsWith('Exit code'),
                                null, { polling: 50, timeout: 120000 });
    await probe.waitForTimeout(500);  // the output and the work drawn
    worst = Math.max(worst, await probe.evaluate(() => window.longestGap - 5));
    await probe.close();
  }
  rmSync(folder, { recursive: true });
  return worst;
}
const stops = [];
if (!chainsOnly) for (const [name, size] of [['1 MB', 1 << 20], ['20 MB', 20 << 20]]) stops.push([name, await longestStop(size)]);

// A chain of `n` matrices, dimensions 1 … 97 in a fixed scatter.
const chainOf = (n) => Array.from({ length: n + 1 }, (_, d) => 1 + ((d * 7919 + 13) % 97)).join(' ');

// From the click on Run (or the pick of a file) to the chain's work drawn, the longest stop of the
// page meanwhile (as above), how many progress figures the bar showed and what the answer was.
async function chainRun(n, { file = false } = {}) {
  const probe = await browser.newPage();
  await visit(probe, pathToFileURL(page_file).href);
  let folder = null;
  if (file) {
    folder = mkdtempSync(join(tmpdir(), 'matchain-bench-'));
    writeFileSync(join(folder, 'mat.txt'), chainOf(n));
  } else {
    await probe.locator('#mat').fill(chainOf(n));
  }
  await probe.evaluate(() => new Promise((ready) => setTimeout(ready, 300)));  // the worker warm
  await probe.evaluate((click) => {
    window.longestGap = 0;
    window.longestTask = 0;
    new PerformanceObserver((tasks) => {
      for (const task of tasks.getEntries()) window.longestTask = Math.max(window.longestTask, task.duration);
    }).observe({ type: 'longtask' });
    window.figures = new Set();
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.longestGap = Math.max(window.longestGap, now - last);
      last = now;
      const bar = document.getElementById('progress-bar');
      if (bar.hasAttribute('value') && !document.getElementById('progress').hidden) window.figures.add(bar.value);
    }, 5);
    const work = document.getElementById('work');
    new MutationObserver(() => {
      if (work.dataset.work && window.drawn === undefined) window.drawn = performance.now();
    }).observe(work, { attributes: true });
    window.started = performance.now();
    if (click) document.getElementById('run').click();
  }, !file);
  if (file) await probe.locator('#file').setInputFiles(join(folder, 'mat.txt'));
  await probe.waitForFunction(() => window.drawn !== undefined, null, { polling: 50, timeout: 900_000 });
  // The outline is read from the order in slices after the answer is drawn: until it is laid out.
  await probe.waitForFunction(() => document.querySelector('#work [role="tree"]') || document.querySelector('#work .work-failure'),
                              null, { polling: 50, timeout: 900_000 });
  const outlined = await probe.evaluate(() => performance.now() - window.started);
  await probe.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100))));
  const seen = await probe.evaluate(() => ({
    ms: window.drawn - window.started,
    stop: window.longestGap - 5,
    task: window.longestTask,  // 0: none of 50 ms or more
    figures: window.figures.size,
    answer: document.querySelector('#work .work-figures strong')?.textContent ??
            document.querySelector('#work .work-why')?.textContent,
  }));
  await probe.close();
  if (folder) rmSync(folder, { recursive: true });
  return { ...seen, outlined };
}
// From a picked file to the answer, longest stop and task: the chains the page answers by Hu and
// Shing's method.
function printChain(n, seen) {
  const task = seen.task === 0 ? 'none of 50 ms or more' : `${seen.task.toFixed(0)} ms`;
  console.log(`page, ${n.toLocaleString('en')} matrices from a file: ${seen.ms.toFixed(0)} ms to the answer ` +
              `(${seen.answer}), longest stop ${seen.stop.toFixed(0)} ms, longest task ${task}`);
}
if (chainsOnly) {
  for (const n of [1999, 1_000_000]) {
    const runs = [];
    for (let run = 0; run < 3; run += 1) runs.push(await chainRun(n, { file: true }));
    runs.sort((a, b) => a.ms - b.ms);
    printChain(n, { ...runs[1], stop: Math.max(...runs.map((seen) => seen.stop)),
                    task: Math.max(...runs.map((seen) => seen.task)) });
  }
  await browser.close();
  process.exit(0);
}
const hundred = [];
for (let run = 0; run <= 10; run += 1) hundred.push(await chainRun(100));
hundred.shift();  // the first warms the page's code
const drawn = [];  // every part drawn (30), the tree but not the table (60)
for (const n of [30, 60]) {
  const runs = [];
  for (let run = 0; run < 3; run += 1) runs.push(await chainRun(n));
  drawn.push([n, runs]);
}
const chains = [];
for (const n of [1000, 1999, 2000]) chains.push([n, await chainRun(n)]);
const million = await chainRun(1_000_000, { file: true });
await browser.close();
times.sort((a, b) => a - b);
const median = (times[9] + times[10]) / 2;
console.log(`page, click to output, median of ${times.length} runs: ${median.toFixed(2)} ms ` +
            `(fastest ${times[0].toFixed(2)} ms, slowest ${times[times.length - 1].toFixed(2)} ms)`);
workTimes.sort((a, b) => a - b);
console.log(`page, click to the cost table and tree, median of ${workTimes.length} runs: ` +
            `${((workTimes[9] + workTimes[10]) / 2).toFixed(2)} ms (fastest ${workTimes[0].toFixed(2)} ms, ` +
            `slowest ${workTimes[workTimes.length - 1].toFixed(2)} ms)`);
for (const [name, ms] of stops) {
  console.log(`page, longest stop from a picked ${name} file to its run shown, worst of 3: ${ms.toFixed(0)} ms`);
}
const byTime = hundred.map((seen) => seen.ms).sort((a, b) => a - b);
const longestTask = (runs) => {
  const ms = Math.max(...runs.map((seen) => seen.task));
  return ms === 0 ? 'none of 50 ms or more' : `${ms.toFixed(0)} ms`;
};
console.log(`page, click to the answer drawn for 100 matrices, median of ${byTime.length}: ` +
            `${((byTime[4] + byTime[5]) / 2).toFixed(1)} ms (longest stop ` +
            `${Math.max(...hundred.map((seen) => seen.stop)).toFixed(0)} ms, longest task ${longestTask(hundred)})`);
for (const [n, runs] of drawn) {
  console.log(`page, ${n} matrices, worst of 3: longest stop ${Math.max(...runs.map((seen) => seen.stop)).toFixed(0)} ms, ` +
              `longest task ${longestTask(runs)}`);
}
for (const [n, seen] of [...chains, [1_000_000, million]]) {
  console.log(`page, ${n.toLocaleString('en')} matrices${n === 1_000_000 ? ' from a file' : ''}: ` +
              `${(seen.ms / 1000).toFixed(2)} s from ${n === 1_000_000 ? 'the pick' : 'Run\'s click'} to the count ` +
              `(${seen.answer}), ${(seen.outlined / 1000).toFixed(2)} s to the outline laid out, longest stop ` +
              `${seen.stop.toFixed(0)} ms, longest task ${longestTask([seen])}, ${seen.figures} progress figures shown`);
}
