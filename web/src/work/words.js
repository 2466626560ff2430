// How the work's figures read in the page's language: counts exact and grouped as the language
// groups them, ratios rounded to two places, products and sub-chains named alike everywhere.

const numberFormats = new Map();
// Russian groups numbers of five digits and more, not four (1300, 19 000).
export const GROUPING = { ru: { useGrouping: 'min2' } };
const ratioFormats = new Map();

// `value` (a BigInt or a number) grouped as `lang` writes it, every digit kept, a negative one
// with the minus sign (U+2212), as the page writes it everywhere.
export function grouped(lang, value) {
  if (!numberFormats.has(lang)) numberFormats.set(lang, new Intl.NumberFormat(lang, GROUPING[lang]));
  return numberFormats.get(lang).format(value).replace('-', '\u2212');
}

// How many times `part` is `whole` (both BigInt, whole > 0), rounded to two places.
export function ratio(lang, part, whole) {
  if (!ratioFormats.has(lang)) {
    ratioFormats.set(lang, new Intl.NumberFormat(lang, { maximumFractionDigits: 2 }));
  }
  return ratioFormats.get(lang).format(ratioOf(part, whole));
}

// That ratio as a number, for the plural it takes: rounded half up in BigInt, so that the digits
// shown are the nearest however large the counts (40,500 / 15,125 = 2.678: 2.68).
export const ratioOf = (part, whole) => Number((part * 200n / whole + 1n) / 2n) / 100;

// The ordinal of a number in a sequence: "300,000th", "300 000-е".
const ordinalRules = new Map();
const SUFFIXES = { one: 'st', two: 'nd', few: 'rd', other: 'th' };
export function ordinal(lang, n) {
  if (lang === 'ru') return `${grouped(lang, n)}-е`;
  if (!ordinalRules.has(lang)) ordinalRules.set(lang, new Intl.PluralRules(lang, { type: 'ordinal' }));
  return `${grouped(lang, n)}${SUFFIXES[ordinalRules.get(lang).select(n)]}`;
}

// "M3 … M7", or "M3" alone.
export const chainName = (i, j) => (i === j ? `M${i}` : `M${i} … M${j}`);

// The size of a product: rows × columns.
export const size = (lang, rows, cols) => `${grouped(lang, rows)}×${grouped(lang, cols)}`;
