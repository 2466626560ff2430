// The page's language: ?lang=en or ?lang=ru in the address, else the one last picked with the
// switch (which the browser keeps), else the first of the browser's languages that the page has,
// else English; and the lookup of its texts.
import en from './texts/en.js';
import ru from './texts/ru.js';

const TEXTS = { en, ru };
export const LANGUAGES = Object.keys(TEXTS);

export function chooseLanguage(search, preferred, picked = null) {
  const asked = new URLSearchParams(search).get('lang');
  if (LANGUAGES.includes(asked)) return asked;
  if (LANGUAGES.includes(picked)) return picked;
  for (const tag of preferred ?? []) {
    const primary = String(tag).toLowerCase().split('-')[0];
    if (LANGUAGES.includes(primary)) return primary;
  }
  return 'en';
}

// t(key, ...args): the text of `key` in `lang` (a function of args where it has values), the
// English one where `lang` has none.
export function textsOf(lang) {
  const own = TEXTS[lang] ?? en;
  return (key, ...args) => {
    const text = key in own ? own[key] : en[key];
    if (text === undefined) return key;
    return typeof text === 'function' ? text(...args) : text;
  };
}

const KEPT = 'matchain.lang';

// The language picked with the switch, as the browser keeps it, or null (none picked, or storage
// refused, as a browser may refuse it to a page opened from a file).
export function pickedLanguage() {
  try {
    return localStorage.getItem(KEPT);
  } catch {
    return null;
  }
}

export function keepLanguage(lang) {
  try {
    localStorage.setItem(KEPT, lang);
  } catch {
    // not kept: the address still says it
  }
}
