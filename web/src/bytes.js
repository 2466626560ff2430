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
