// Whether the user reads messages in Russian, told as gettext tells it from the environment.
// Shared by the POSIX platform file, which reads the variables, and its unit test, which gives
// them.
#ifndef TEXTIO_MESSAGE_LOCALE_H_
#define TEXTIO_MESSAGE_LOCALE_H_

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace matchain {

// The locale of messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, or
// empty when none is. A null pointer is a variable that is not set.
inline std::string_view MessageLocale(const char* lc_all, const char* lc_messages,
                                      const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// The language code of a locale name or of an entry of LANGUAGE: what comes before its
// territory, character set and modifier ("ru" of "ru_RU.UTF-8@euro").
inline std::string_view LanguageOf(std::string_view name) {
  return std::string_view(name.data(), std::min(name.find_first_of("_.@"), name.size()));
}

// Whether the character set of `locale` (language[_territory][.charset][@modifier]) is UTF-8,
// spelled in either case with or without its hyphen ("UTF-8", "utf8"), as glibc compares
// character sets. A locale without a character set has its language's default one, which is
// taken not to be UTF-8.
inline bool HasUtf8Charset(std::string_view locale) {
  // The modifier says nothing of the character set. Not substr: nothing here may throw, and the
  // program carries no exception machinery.
  const std::string_view name(locale.data(), std::min(locale.find('@'), locale.size()));
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  constexpr std::string_view kUtf8 = "utf8";
  std::size_t matched = 0;
  for (std::size_t i = dot + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '-' || c == '_') continue;
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (matched == kUtf8.size() || lower != kUtf8[matched]) return false;
    ++matched;
  }
  return matched == kUtf8.size();
}

// Whether `locale` is Russian, language code "ru" with any territory, in the UTF-8 character set.
inline bool IsRussianUtf8(std::string_view locale) {
  return LanguageOf(locale) == "ru" && HasUtf8Charset(locale);
}

// Whether messages are Russian for the value of LANGUAGE (null when it is not set) and the locale
// of messages, as gettext chooses a translation. Where the locale is C or POSIX, or none is set,
// LANGUAGE is not read and the messages stay untranslated. Otherwise a LANGUAGE that is set and
// not empty is a colon-separated list of languages in order of preference: its first entry in a
// language the program speaks wins ("ru_RU.UTF-8" speaks "ru"), English and C (the untranslated
// texts) counting as spoken, and a list that names none gives English; without it, the locale's
// own language decides. Russian is written only where the locale's character set, the one its
// terminal shows, is UTF-8, whatever LANGUAGE asks for.
inline bool MessagesInRussian(const char* language, std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return false;
  if (language == nullptr || *language == '\0') return IsRussianUtf8(locale);
  if (!HasUtf8Charset(locale)) return false;
  std::string_view rest(language);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    const std::string_view code = LanguageOf(std::string_view(rest.data(), end));
    if (code == "ru") return true;
    if (code == "en" || code == "C" || code == "POSIX") return false;
    rest.remove_prefix(std::min(end + 1, rest.size()));  // an empty entry is passed over
  }
  return false;
}

}  // namespace matchain

#endif  // TEXTIO_MESSAGE_LOCALE_H_
