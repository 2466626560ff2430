// A failure in words, from the error object of --json: for a token that is not a number, the
// token in quotes, its line and column and why it is not one, with its line shown and the token
// marked; for any other failure the program's message. The program's own report stands beside
// it, with a line on what it means where the page's language is not the report's. The page moves
// focus to it after a visitor's run, so it is not a live region as well.
import { wideEncoding } from '../bytes.js';
import { freshId, html } from './dom.js';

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
// out of range) and why.
function why(token, say, quote) {
  if (token.length > TOKEN_LIMIT) return ['work.badToken', say('work.whyLong')];
  let text = decoder.decode(token);
  if (text.includes(BOM)) return ['work.badToken', say('work.whyBom')];
  const sign = /^[+-]/.exec(text)?.[0] ?? '';
  text = text.slice(sign.length);
  const hex = /^(0[xX]|[$xX])/.exec(text);
  if (hex) text = text.slice(hex[0].length);
  if (text === '') {
    return ['work.badToken', hex ? say('work.whyPrefixAlone', quote(hex[0])) : say('work.whySignAlone', quote(sign))];
  }
  const bad = [...text].find((char) => !(hex ? /[0-9a-fA-F]/ : /[0-9]/).test(char));
  if (bad !== undefined) return ['work.badToken', say(hex ? 'work.whyHexDigit' : 'work.whyDigit', quote(named(bad)))];
  return ['work.outOfRange', say(hex ? 'work.whyHexRange' : 'work.whyRange')];
}

// Moves `at` back (step -1) or on (+1) off the continuation bytes of a UTF-8 character.
function onCharacter(bytes, at, step) {
  let place = at;
  while (place > 0 && place < bytes.length && (bytes[place] & 0xc0) === 0x80) place += step;
  return place;
}

// The token's line, cut to a few bytes around it, with the token marked.
function placeShown(input, offset, length) {
  const end = offset + length;
  let lineStart = input.lastIndexOf(0x0a, offset - 1) + 1;
  let lineEnd = input.indexOf(0x0a, end);
  if (lineEnd < 0) lineEnd = input.length;
  const from = onCharacter(input, Math.max(lineStart, offset - CONTEXT), 1);
  const to = onCharacter(input, Math.min(lineEnd, end + CONTEXT), -1);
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

// The failure's section.
export function showFailure(error, { say, input, box, report }) {
  const heading = freshId('failure');
  const quote = (text) => say('work.quote', text);
  const words = [];
  if (typeof error.offset === 'number' && input) {
    const token = input.subarray(error.offset, error.offset + error.length);
    const [key, because] = why(token, say, quote);
    words.push(
      html('p', { class: 'work-why' }, say(key, quote(visible(token)), error.line, error.column, because)),
      html('p', { class: 'work-place-label' }, say('work.place')),
      placeShown(input, error.offset, error.length),
      selectButton(box, input, error.offset, error.length, say));
  } else if (error.at !== undefined) {
    words.push(html('p', { class: 'work-why' }, say('work.stopped', quote(error.message), error.at)));
  } else if (!error.message) {
    words.push(html('p', { class: 'work-why' }, say('work.noAnswer', error.code)));
  } else {  // the chain's own words, in English, and the page's in its language
    // "a chain of N matrices is longer than the L that …"
    const past = /(\d+) matrices is longer than the (\d+)(?:.*dimension (\d+) is (-?\d+))?/.exec(error.message);
    words.push(html('p', { class: 'work-why' }, `${say('work.stoppedChain')} `,
                    html('span', { lang: 'en' }, quote(error.message)), '.'),
               error.code === PAST_LIMIT && past ? html('p', null, say('work.pastLimit', ...past.slice(1))) : null);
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
