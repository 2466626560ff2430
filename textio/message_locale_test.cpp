#include "textio/message_locale.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace matchain {
namespace {

TEST(MessageLocale, IsTheFirstOfLcAllLcMessagesAndLangThatIsSetAndNotEmpty) {
  struct Case {
    const char* lc_all;  // nullptr: not set
    const char* lc_messages;
    const char* lang;
    std::string_view locale;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, "ru_RU.UTF-8", "ru_RU.UTF-8"},
      {nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8"},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", "C"},
      {"ru_RU.UTF-8", "C", "en_US.UTF-8", "ru_RU.UTF-8"},
      // An empty value counts as not set.
      {"", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
      {"", "ru_UA.utf8", nullptr, "ru_UA.utf8"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto shown = [](const char* value) {
      return value ? '"' + std::string(value) + '"' : std::string("unset");
    };
    EXPECT_EQ(MessageLocale(c.lc_all, c.lc_messages, c.lang), c.locale)
        << "LC_ALL " << shown(c.lc_all) << ", LC_MESSAGES " << shown(c.lc_messages) << ", LANG "
        << shown(c.lang);
  }
}

TEST(IsRussianUtf8, TakesTheLanguageCodeRuWithTheUtf8CharacterSetOnly) {
  struct Case {
    std::string_view locale;
    bool russian_utf8;
  };
  const Case cases[] = {
      {"ru_RU.UTF-8", true},
      {"ru_RU.utf8", true},
      {"ru_RU.Utf-8", true},
      {"ru_UA.UTF-8", true},
      {"ru_RU.utf_8", true},  // an underscore is dropped as a hyphen is
      {"ru.UTF-8", true},
      {"ru_RU.UTF-8@euro", true},  // a modifier leaves the character set as it is
      {"ru_RU.utf8@cyrillic", true},
      {"ru_RU.KOI8-R", false},
      {"ru_RU.CP1251", false},
      {"ru_RU.ISO-8859-5", false},
      {"ru_RU.UTF-16", false},
      {"ru_RU.UTF-8x", false},
      {"ru_RU.UTF", false},
      {"ru_RU.", false},
      {"ru_RU", false},  // no character set: the language's default, not UTF-8
      {"ru", false},
      {"ru_RU@cyrillic.UTF-8", false},  // the dot belongs to the modifier
      {"run_RU.UTF-8", false},           // Rundi, not Russian
      {"RU_RU.UTF-8", false},
      {"be_BY.UTF-8", false},
      {"uk_UA.UTF-8", false},
      {"en_US.UTF-8", false},
      {"de_DE.UTF-8", false},
      {"C.UTF-8", false},
      {"C", false},
      {"POSIX", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRussianUtf8(c.locale), c.russian_utf8) << '"' << c.locale << '"';
  }
}

// LANGUAGE as gettext reads it: a list of preferences past a locale that is not C or POSIX, its
// first language that the program speaks winning; Russian only in a UTF-8 locale.
TEST(MessagesInRussian, FollowsLanguageAsGettextDoesAndWritesRussianOnlyInUtf8) {
  struct Case {
    const char* language;  // nullptr: not set
    std::string_view locale;
    bool russian;
  };
  const Case cases[] = {
      // Without LANGUAGE, the locale's own language.
      {nullptr, "ru_RU.UTF-8", true},
      {"", "ru_RU.UTF-8", true},
      {nullptr, "en_US.UTF-8", false},
      {nullptr, "ru_RU.KOI8-R", false},
      // The first entry in a language the program speaks wins; English is spoken.
      {"ru", "en_US.UTF-8", true},
      {"ru:en", "en_US.UTF-8", true},
      {"en:ru", "ru_RU.UTF-8", false},
      {"en_GB:ru", "ru_RU.UTF-8", false},
      {"de:ru", "en_US.UTF-8", true},
      {"de:fr:ru_RU", "de_DE.UTF-8", true},
      {"C:ru", "ru_RU.UTF-8", false},  // C: the untranslated texts
      // An entry counts as its language, whatever its territory, character set or modifier.
      {"ru_RU", "en_US.UTF-8", true},
      {"ru_RU.UTF-8", "en_US.UTF-8", true},
      {"ru_UA.KOI8-U@cyrillic", "en_US.UTF-8", true},
      {"ru", "C.UTF-8", true},
      // Empty entries are passed over.
      {"::ru", "en_US.UTF-8", true},
      {"de::ru:", "en_US.UTF-8", true},
      {":", "ru_RU.UTF-8", false},
      // A list that names no language the program speaks gives English, even in a Russian locale.
      {"de", "ru_RU.UTF-8", false},
      {"de:fr", "ru_RU.UTF-8", false},
      {"rus", "en_US.UTF-8", false},
      {"RU", "en_US.UTF-8", false},
      // Under C or POSIX, or without a locale, LANGUAGE is not read.
      {"ru", "C", false},
      {"ru", "POSIX", false},
      {"ru", "", false},
      // Russian is written in a UTF-8 locale only, whatever LANGUAGE asks for.
      {"ru", "ru_RU.KOI8-R", false},
      {"ru", "ru_RU", false},
      {"ru", "en_US", false},
      {"ru", "ru_RU.CP1251", false},
      {"ru", "en_US.utf8@euro", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessagesInRussian(c.language, c.locale), c.russian)
        << "LANGUAGE " << (c.language ? '"' + std::string(c.language) + '"' : std::string("unset"))
        << ", locale \"" << c.locale << '"';
  }
}

}  // namespace
}  // namespace matchain
