// An input as a link's fragment and back. The fragment holds the input's bytes: those of
// A-Z a-z 0-9 - _ . ! ~ * ' ( ) as they are, every other byte as %XX, so any bytes (a file's CR LF,
// a NUL, bytes that are not UTF-8) come back as they were.

// Browsers keep links of a few tens of kilobytes everywhere (bookmarks, history, a paste); a
// longer one is not offered.
export const LINK_LIMIT = 32 << 10;

const KEPT = /^[A-Za-z0-9\-_.!~*'()]$/;
const ESCAPES = Array.from({ length: 256 }, (_, byte) => {
  const char = String.fromCharCode(byte);
  return KEPT.test(char) ? char : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
});

// The fragment (without its '#') that holds `bytes`, or null when it would be longer than
// `limit` characters. Text that is UTF-8 escapes as encodeURIComponent escapes it (the same
// characters kept, the same %XX for the rest), natively; other bytes one by one.
export function fragmentOf(bytes, limit = Infinity) {
  if (bytes.length > limit) return null;
  let fragment;
  try {
    fragment = encodeURIComponent(new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes));
  } catch {
    const parts = new Array(bytes.length);
    for (let at = 0; at < bytes.length; at += 1) parts[at] = ESCAPES[bytes[at]];
    fragment = parts.join('');
  }
  return fragment.length > limit ? null : fragment;
}

// Where a UTF-8 character cut short at the end of `bytes` begins, or bytes.length if none is.
function cutCharacter(bytes) {
  for (let back = 1; back <= Math.min(3, bytes.length); back += 1) {
    const byte = bytes[bytes.length - back];
    if ((byte & 0xc0) !== 0x80) {
      const size = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
      return size > back ? bytes.length - back : bytes.length;
    }
  }
  return bytes.length;
}

// The bytes a fragment (without its '#', as the address holds it) carries: %XX is a byte, any
// other character its UTF-8. A '%' without two hex digits after it damages the link: it is read
// up to there, less a character cut short there, and `damaged` says so.
export function readFragment(fragment) {
  const chunks = [];
  const encoder = new TextEncoder();
  const pattern = /%([0-9A-Fa-f]{2})|(%)|([^%]+)/gy;
  let damaged = false;
  let escapes = [];
  const flush = () => {
    if (escapes.length) chunks.push(Uint8Array.from(escapes));
    escapes = [];
  };
  for (let match; (match = pattern.exec(fragment)) !== null;) {
    if (match[1] !== undefined) {
      escapes.push(parseInt(match[1], 16));
    } else if (match[2] !== undefined) {
      damaged = true;
      break;
    } else {
      flush();
      chunks.push(encoder.encode(match[3]));
    }
  }
  flush();
  let bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  if (damaged) bytes = bytes.subarray(0, cutCharacter(bytes));
  return { bytes, damaged };
}
