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

}  // namespace
}  // namespace matchain
