// The plural category ('one', 'few', 'many', 'other') of a count in a language, for a number or a
// BigInt of any size: past 999 only its last two digits and that it is large matter, in English as
// in Russian, so a count past 2^53 keeps its category.
const rules = new Map();

export function pluralOf(lang, count) {
  if (!rules.has(lang)) rules.set(lang, new Intl.PluralRules(lang));
  let n = typeof count === 'bigint' ? count : Number(count);
  if (n < 0) n = -n;
  if (typeof n === 'bigint') n = n < 1000n ? Number(n) : 1000 + Number(n % 100n);
  else if (Number.isInteger(n) && n >= 1000) n = 1000 + (n % 100);
  return rules.get(lang).select(n);
}
