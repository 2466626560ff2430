// A failure in words, from the error object of --json: for a token that is not a number, the
// token in quotes, its line and column (and, past the first few, which number it is) and why it
// is not one, in a student's words, with a hint for the usual slips (commas between numbers,
// rows×columns pairs), its line shown from a token's start and the token marked; the same for a
// negative dimension, which a chain's answer refuses; for any other failure the program's message. The program's own report stands beside
// it, with a line on what it means where the page's language is not the report's. The page moves
// focus to it after a visitor's run, so it is not a live region as well.
import { numberCount, tokenAt, wideEncoding } from '../bytes.js';
import { freshId, html } from './dom.js';
import { grouped, ordinal } from './words.js';

const TOKEN_LIMIT = 32;  // bytes; a longer run is reported with one byte past it
const PAST_LIMIT = 108;  // the code of a chain longer than the program orders
const CONTEXT = 40;      // bytes of the line shown on either side of the token
const decoder = new TextDecoder('utf-8', { ignoreBOM: true });  // a byte-order mark is a byte too

// Bytes as text, with control bytes shown as their pictures (␀ … ␟) so that each stays visible.
const visible = (bytes) =>
  decoder.decode(bytes).replace(/[\x00-\x1f]/g, (c) => String.fromCharCode(0x2400 + c.charCodeAt(0)));

// A character as it can be read in a sentence: itself, or U+XXXX when it cannot be seen.
const named = (char) => (/^[\p{L}\p{N}\p{P}\p{S}]$/u.test(char)
  ? char : `U+${char.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`);

const BOM = '\uFEFF';

// What is wrong with `token` (its bytes), as the program's rules for a number have it: the key of
// the sentence that says so (work.badToken for a token that is no number, work.outOfRange for one
// out of range), why, and a hint where the token looks like a usual slip (or null).
function why(token, say, quote) {
  if (token.length > TOKEN_LIMIT) return ['work.badToken', say('work.whyLong'), null];
  const whole = decoder.decode(token);
  if (whole.includes(BOM)) return ['work.badToken', say('work.whyBom'), null];
  // Numbers run together by commas or semicolons, or written as rows×columns pairs.
  const list = /^[+-]?\d+(?:\s*([,;])\s*[+-]?\d*)+$/.exec(whole);
  const pair = /^(\d+)[xX×*](\d+)$/.exec(whole);
  const listed = whole.split(/[,;]/).filter(Boolean);
  const hint = list ? say('work.hintList', quote(list[1]), listed.length > 1 ? listed.slice(0, 6).join(' ') : '30 35 15 5')
    : pair ? say('work.hintPairs', pair[1], pair[2]) : null;
  const sign = /^[+-]/.exec(whole)?.[0] ?? '';
  let text = whole.slice(sign.length);
  const hex = /^(0[xX]|[$xX])/.exec(text);
  if (hex) text = text.slice(hex[0].length);
  if (text === '') {
    if (!hex) return ['work.badToken', say('work.whySignAlone', quote(sign)), null];
    // A letter x alone is a slip, not a number begun.
    return ['work.badToken', say(/^[xX]$/.test(hex[0]) ? 'work.whyLetter' : 'work.whyPrefixAlone', quote(hex[0])), null];
  }
  const bad = [...text].find((char) => !(hex ? /[0-9a-fA-F]/ : /[0-9]/).test(char));
  if (bad !== undefined) return ['work.badToken', say(hex ? 'work.whyHexDigit' : 'work.whyDigit', quote(named(bad))), hint];
  return ['work.outOfRange', say(hex ? 'work.whyHexRange' : 'work.whyRange'), null];
}

// The line (from 1) and column (in bytes, from 1) of `offset` in `input`, as the program counts them.
function lineAndColumn(input, offset) {
  let line = 1;
  for (let at = input.indexOf(0x0a); at !== -1 && at < offset; at = input.indexOf(0x0a, at + 1)) line += 1;
  return { line, column: offset - (input.lastIndexOf(0x0a, offset - 1) + 1) + 1 };
}

// Which of the numbers the token at `offset` is (from 1), said where it is past the first line's few.
const NTH_FROM = 11;
function nth(input, offset, lang) {
  const n = numberCount(input.subarray(0, offset)) + 1;
  return n >= NTH_FROM ? ordinal(lang, n) : null;
}

// The dimension p`d` as the page names it, with the matrices it sizes, for a chain of `n`.
export function dimensionName(say, d, n) {
  if (d === 0) return say('work.rowsOf', 'M1');
  if (d === n) return say('work.colsOf', `M${n}`);
  return say('work.colsRows', `M${d}`, `M${d + 1}`);
}

// Moves `at` back (step -1) or on (+1) off the continuation bytes of a UTF-8 character.
function onCharacter(bytes, at, step) {
  let place = at;
  while (place > 0 && place < bytes.length && (bytes[place] & 0xc0) === 0x80) place += step;
  return place;
}

const blank = (byte) => byte <= 32;

// The token's line, cut to a few bytes around it at the edges of tokens, with the token marked.
function placeShown(input, offset, length) {
  const end = offset + length;
  let lineStart = input.lastIndexOf(0x0a, offset - 1) + 1;
  let lineEnd = input.indexOf(0x0a, end);
  if (lineEnd < 0) lineEnd = input.length;
  let from = Math.max(lineStart, offset - CONTEXT);
  while (from > lineStart && from < offset && !blank(input[from - 1])) from += 1;  // to a token's start
  let to = Math.min(lineEnd, end + CONTEXT);
  while (to < lineEnd && to > end && !blank(input[to])) to -= 1;                    // to a token's end
  from = onCharacter(input, from, 1);
  to = onCharacter(input, to, -1);
  return html('pre', { class: 'work-place' },
    from > lineStart ? '…' : '', visible(input.subarray(from, offset)),
    html('mark', null, visible(input.subarray(offset, end))),
    visible(input.subarray(end, to)), to < lineEnd ? '…' : '');
}

// Selects the token in the box, when the box holds the bytes that were run.
function selectButton(box, input, offset, length, say) {
  if (!box) return null;
  const text = new TextEncoder().encode(box.value);
  if (text.length !== input.length || text.some((byte, n) => byte !== input[n])) return null;
  const start = decoder.decode(input.subarray(0, offset)).length;
  const end = start + decoder.decode(input.subarray(offset, offset + length)).length;
  const button = html('button', { type: 'button', class: 'work-select' }, say('work.select'));
  button.addEventListener('click', () => {
    box.focus();
    box.setSelectionRange(start, end);
  });
  return button;
}

// The failure's section; `lang` groups its figures, `n` is the chain's matrices where a dimension
// is named.
export function showFailure(error, { say, lang, input, box, report }) {
  const heading = freshId('failure');
  const quote = (text) => say('work.quote', text);
  const g = (value) => grouped(lang, value);
  const words = [];
  const place = (offset, length, sentence, hint = null) => words.push(
    html('p', { class: 'work-why' }, sentence),
    hint ? html('p', { class: 'work-hint' }, hint) : null,
    html('p', { class: 'work-place-label' }, say('work.place')),
    placeShown(input, offset, length),
    selectButton(box, input, offset, length, say));
  const negative = error.negative === undefined || !input ? null : tokenAt(input, error.negative);
  if (typeof error.offset === 'number' && input) {
    const token = input.subarray(error.offset, error.offset + error.length);
    const [key, because, hint] = why(token, say, quote);
    place(error.offset, error.length,
          say(key, quote(visible(token)), g(error.line), g(error.column), because, nth(input, error.offset, lang)), hint);
  } else if (negative) {
    const { line, column } = lineAndColumn(input, negative.offset);
    const token = input.subarray(negative.offset, negative.offset + negative.length);
    place(negative.offset, negative.length,
          say('work.negative', quote(visible(token)), g(line), g(column), nth(input, negative.offset, lang),
              `p${error.negative} = ${g(error.value)}`, dimensionName(say, error.negative, error.matrices)));
  } else if (error.at !== undefined) {
    words.push(html('p', { class: 'work-why' }, say('work.stopped', quote(error.message), error.at)));
  } else if (!error.message) {
    words.push(html('p', { class: 'work-why' }, say('work.noAnswer', error.code)));
  } else {  // the chain's own words, in English, and the page's in its language
    // "a chain of N matrices is longer than the L that …"
    // The program numbers dimensions from 1; the page names them p0 … pn, as Mi is p(i−1)×p(i).
    const past = /(\d+) matrices is longer than the (\d+)(?:.*dimension (\d+) is (-?\d+))?/.exec(error.message);
    const [matrices, limit, dimension, value] = past?.slice(1) ?? [];
    words.push(html('p', { class: 'work-why' }, `${say('work.stoppedChain')} `,
                    html('span', { lang: 'en' }, quote(error.message)), '.'),
               error.code === PAST_LIMIT && past
                 ? html('p', null, say('work.pastLimit', g(Number(matrices)), g(Number(limit)),
                                       dimension && `p${Number(dimension) - 1}`, value && g(Number(value)), Number(matrices)))
                 : null);
  }
  const wide = input ? wideEncoding(input) : null;  // the likeliest cause, and how to mend it
  if (wide) words.push(html('p', { class: 'work-encoding' }, say('bytes.wide', wide.encoding, wide.mark)));
  const means = say('work.reportMeans', report ?? '');
  return html('section', { class: 'work-failure', tabindex: -1, 'aria-labelledby': heading },
    html('h2', { id: heading }, say('work.failed')),
    words,
    html('p', { class: 'work-report-label' }, say('work.report')),
    html('pre', { class: 'work-report', lang: 'en' }, report ?? ''),
    means ? html('p', { class: 'work-report-means' }, means) : null);
}
