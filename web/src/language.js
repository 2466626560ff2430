// The page's language: ?lang=en or ?lang=ru in the address, else the first of the browser's
// languages that the page has, else English; and the lookup of its texts.
import en from './texts/en.js';
import ru from './texts/ru.js';

const TEXTS = { en, ru };
export const LANGUAGES = Object.keys(TEXTS);

export function chooseLanguage(search, preferred) {
  const asked = new URLSearchParams(search).get('lang');
  if (LANGUAGES.includes(asked)) return asked;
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
