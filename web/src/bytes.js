// What an input's bytes hold: how many numbers; what a text box would hide or change (a
// byte-order mark, NULs) and the text that shows them; and, for an input too large for the box,
// its first lines.

// An input above this size stays out of the text box: a box holding 1 MB stalls the page for more
// than half a second, one of 128 KB for about 50 ms.
export const BOX_LIMIT = 128 << 10;

// The byte-order mark `bytes` begin with: 'bom8', 'bom16le', 'bom16be' or null.
export function byteOrderMark(bytes) {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return 'bom8';
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return 'bom16le';
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return 'bom16be';
  return null;
}

// How many bytes 0 `bytes` hold.
export function nulCount(bytes) {
  let count = 0;
  for (let at = bytes.indexOf(0); at !== -1; at = bytes.indexOf(0, at + 1)) count += 1;
  return count;
}

// The text of `bytes` as UTF-8, a mark at the start kept as U+FEFF and each NUL shown as ␀.
export function shownText(bytes) {
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes).replaceAll('\0', '\u2400');
}

// The first `lines` lines of `bytes`, as shownText shows them, read from their first 16 KB.
export function firstLines(bytes, lines = 12) {
  const text = shownText(bytes.subarray(0, 16384)).split(/\r\n|\r|\n/);
  const whole = bytes.length > 16384 && text.length > 1 ? text.length - 1 : text.length;
  return text.slice(0, Math.min(lines, whole)).join('\n');
}

// How many numbers `bytes` hold as the program reads them, counted up to `upTo`: runs of bytes
// between separators (bytes 0–32 but 26), up to a byte 26, which ends the data. A token that is
// not a number counts too; the program rejects it.
export function numberCount(bytes, upTo = Infinity) {
  let count = 0;
  let inToken = false;
  for (let at = 0; at < bytes.length && count < upTo; at += 1) {
    const byte = bytes[at];
    if (byte === 26) break;
    const separator = byte <= 32;
    if (!separator && !inToken) count += 1;
    inToken = !separator;
  }
  return count;
}
