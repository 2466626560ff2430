// The filling step by step: one step is one cell of two or more matrices, in the order the program
// fills them. A step shows the cell's candidates m[i,k] + m[k+1,j] + p(i−1)·p(k)·p(j) for every
// cut k, the program's own cut marked, and on a tie why it is that one. A slider and a play/pause
// button move through them; both work from the keyboard as they are. They open on the last step,
// where the table is whole, the cell it fills marked as at every step.
import { freshId, html } from './dom.js';
import { candidates, costOf, cutOf, fillOrder } from './model.js';
import { chainName, grouped } from './words.js';

const PLAY_MS = 900;  // per step

function stepView(work, say, lang, i, j) {
  const chosen = cutOf(work, i, j);
  const least = costOf(work, i, j);
  const list = candidates(work, i, j);
  const g = (value) => grouped(lang, value);
  const term = (value) => (value < 0n ? `(${g(value)})` : g(value));  // 3·(-2), 5 + (-6)
  const items = list.map(({ k, left, right, sum }) => html('li', {
    class: k === chosen ? 'work-candidate work-chosen' : 'work-candidate', 'data-cut': k },
  html('span', { class: 'work-k' }, `${say('work.cut', k)}: `),
  `m[${i},${k}] + m[${k + 1},${j}] + p${i - 1}·p${k}·p${j} = `,
  `${term(left)} + ${term(right)} + ${term(work.p[i - 1])}·${term(work.p[k])}·${term(work.p[j])} = `,
  html('strong', { 'data-value': 'sum' }, g(sum)),
  k === chosen ? html('span', { class: 'work-chosen-mark' }, ` ✓ ${say('work.chosen')}`) : null));
  const tied = list.filter((item) => item.sum === least).map((item) => item.k);
  return [
    html('ol', { class: 'work-candidates' }, items),
    tied.length > 1 ? html('p', { class: 'work-tie' }, say('work.tie', tied.join(', '), chosen)) : null,
  ];
}

// The steps' part, which stands under the table it drives; onStep(i, j) hears of every step shown.
// `state.step` (from 0; null for the last) is where it starts and is kept up to date; stop() ends
// a play.
export function showSteps(work, say, lang, state, onStep) {
  const order = fillOrder(work.n);
  const slider = freshId('step');
  const heading = freshId('steps');
  state.step ??= order.length - 1;
  const input = html('input', {
    type: 'range', id: slider, min: 1, max: order.length, step: 1, value: state.step + 1 });
  const where = html('output', { for: slider, class: 'work-step-name' });
  const play = html('button', { type: 'button', class: 'work-play', 'aria-pressed': 'false' }, say('work.play'));
  const body = html('div', { class: 'work-step', 'aria-live': 'polite' });
  let timer = null;

  const show = (step) => {
    state.step = step;
    input.value = String(step + 1);
    const [i, j] = order[step];
    where.textContent = say('work.stepOf', step + 1, order.length, chainName(i, j));
    input.setAttribute('aria-valuetext', where.textContent);
    body.replaceChildren(...stepView(work, say, lang, i, j).filter(Boolean));
    onStep(i, j);
  };
  const stop = () => {
    clearInterval(timer);
    timer = null;
    play.textContent = say('work.play');
    play.setAttribute('aria-pressed', 'false');
    body.setAttribute('aria-live', 'polite');
  };
  const start = () => {
    if (state.step === order.length - 1) show(0);
    play.textContent = say('work.pause');
    play.setAttribute('aria-pressed', 'true');
    body.setAttribute('aria-live', 'off');  // a play would talk over itself
    timer = setInterval(() => {
      if (state.step === order.length - 1) stop();
      else show(state.step + 1);
    }, PLAY_MS);
  };
  play.addEventListener('click', () => (timer === null ? start() : stop()));
  input.addEventListener('input', () => show(Number(input.value) - 1));
  show(state.step);

  const element = html('section', { class: 'work-steps', 'aria-labelledby': heading },
    html('h3', { id: heading }, say('work.steps')),
    html('p', null, say('work.stepsNote')),
    html('div', { class: 'work-controls' },
      play, html('label', { for: slider }, say('work.step')), input, where),
    body);
  return { element, stop };
}
