// What an input's bytes hold: how many numbers; what a text box would hide or change (a
// byte-order mark, NULs) and the text that shows them; whether they are text in UTF-16 or UTF-32;
// and, for an input too large for the box, its first lines.

// An input above this size stays out of the text box: a box holding 1 MB stalls the page for more
// than half a second, one of 128 KB for about 50 ms.
export const BOX_LIMIT = 128 << 10;

// Whether `bytes` begin with the UTF-8 byte-order mark (EF BB BF).
export const utf8Mark = (bytes) => bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;

const WIDE = [  // [encoding, its byte-order mark], the longer marks first
  ['utf32le', [0xff, 0xfe, 0x00, 0x00]], ['utf32be', [0x00, 0x00, 0xfe, 0xff]],
  ['utf16le', [0xff, 0xfe]], ['utf16be', [0xfe, 0xff]],
];

// The encoding of wider units than bytes that `bytes` are in, as { encoding, mark } (mark the
// bytes of its byte-order mark, or null without one), or null for none: by its mark, or, without
// one, by the NULs that text in it (digits and blanks) has in every unit: three of four bytes in
// UTF-32, one of two in UTF-16, on the side its byte order puts them.
export function wideEncoding(bytes) {
  for (const [encoding, mark] of WIDE) {
    if (mark.every((byte, n) => bytes[n] === byte)) return { encoding, mark };
  }
  const units = (size, zeroAt) => {
    if (bytes.length < 2 * size || bytes.length % size !== 0) return false;
    for (let at = 0; at < Math.min(bytes.length, 4096); at += size) {
      for (let n = 0; n < size; n += 1) if ((bytes[at + n] === 0) !== zeroAt.includes(n)) return false;
    }
    return true;
  };
  for (const [encoding, size, zeroAt] of [['utf32le', 4, [1, 2, 3]], ['utf32be', 4, [0, 1, 2]],
                                          ['utf16le', 2, [1]], ['utf16be', 2, [0]]]) {
    if (units(size, zeroAt)) return { encoding, mark: null };
  }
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

const separator = (byte) => byte <= 32 && byte !== 26;

// Where the token numbered `index` (from 0) of `bytes` lies, as the program splits them:
// { offset, length }, or null when there are fewer.
export function tokenAt(bytes, index) {
  let count = -1;
  for (let at = 0; at < bytes.length; at += 1) {
    const byte = bytes[at];
    if (byte === 26) break;
    if (separator(byte) || (at > 0 && !separator(bytes[at - 1]))) continue;
    count += 1;
    if (count === index) {
      let end = at;
      while (end < bytes.length && !separator(bytes[end]) && bytes[end] !== 26) end += 1;
      return { offset: at, length: end - at };
    }
  }
  return null;
}

// A number as the program reads one: decimal with a sign, or hexadecimal after 0x, x or $.
const NUMBER = /^[+-]?(?:[0-9]+|(?:0[xX]|[xX$])[0-9a-fA-F]+)$/;
const ascii = new TextDecoder('latin1');
const text = (bytes, place) => ascii.decode(bytes.subarray(place.offset, place.offset + place.length));

// Whether the token at `place` (from tokenAt) is written as a number.
export const isNumber = (bytes, place) => place !== null && place.length <= 32 && NUMBER.test(text(bytes, place));

// The tokens of `bytes` (up to BOX_LIMIT of them scanned) that the program reads as a number
// written other than in plain digits: a '+' sign or a hexadecimal prefix, up to `most` of them, each
// { index, text } (index from 0, as the dimensions are numbered).
export function unusualNumbers(bytes, most = 10) {
  const found = [];
  const end = Math.min(bytes.length, BOX_LIMIT);
  let index = -1;
  for (let at = 0; at < end && found.length < most; at += 1) {
    const byte = bytes[at];
    if (byte === 26) break;
    if (separator(byte) || (at > 0 && !separator(bytes[at - 1]))) continue;
    index += 1;
    let stop = at;
    while (stop < bytes.length && !separator(bytes[stop]) && bytes[stop] !== 26) stop += 1;
    const token = ascii.decode(bytes.subarray(at, stop));
    if (NUMBER.test(token) && /^\+|[xX$]/.test(token)) found.push({ index, text: token });
    at = stop - 1;
  }
  return found;
}
