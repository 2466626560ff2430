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

// Whether `locale` (language[_territory][.charset][@modifier]) is Russian, language code "ru" with
// any territory, in the UTF-8 character set, spelled in either case with or without its hyphen
// ("UTF-8", "utf8"), as glibc compares character sets. A locale without a character set has its
// language's default one, which for Russian is not UTF-8.
inline bool IsRussianUtf8(std::string_view locale) {
  // The modifier says nothing of the character set. Not substr: nothing here may throw, and the
  // program carries no exception machinery.
  const std::string_view name(locale.data(), std::min(locale.find('@'), locale.size()));
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  if (std::string_view(name.data(), std::min(name.find('_'), dot)) != "ru") return false;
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

}  // namespace matchain

#endif  // TEXTIO_MESSAGE_LOCALE_H_
