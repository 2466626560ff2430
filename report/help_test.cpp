#include "report/help.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace matchain {
namespace {

class HelpTest : public FakeSystemTest {
 protected:
  // The help's lines in the language asked for, without their line ends.
  std::vector<std::string> Lines(bool russian) {
    FakeSystemTest::SetUp();
    fake::System.help_in_russian = russian;
    WriteHelp(StdOut);
    StdOut.Flush();
    std::vector<std::string> lines;
    const std::string& text = fake::System.output.bytes;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  // The option names, in order: the words that start with "-" and a letter. A value that names
  // what to give (--algorithm=NAME) is the help's own word for it, written "*".
  static std::vector<std::string> Options(const std::vector<std::string>& lines) {
    std::vector<std::string> options;
    for (const std::string& line : lines) {
      for (std::size_t at = line.find('-'); at != std::string::npos; at = line.find('-', at + 1)) {
        const bool starts = at == 0 || line[at - 1] == ' ' || line[at - 1] == '[';
        const bool named = at + 1 < line.size() && (line[at + 1] == '-' || line[at + 1] == 'h');
        if (!starts || !named) continue;
        const std::size_t end = line.find_first_of(" ,]", at);
        std::string option = line.substr(at, end - at);
        const std::size_t value = option.find('=');
        const auto placeholder = [](char c) { return (c >= 'A' && c <= 'Z') || (c & 0x80) != 0; };
        if (value != std::string::npos && value + 1 < option.size() &&
            placeholder(option[value + 1])) {
          option.replace(value + 1, std::string::npos, "*");
        }
        options.push_back(option);
        at = end == std::string::npos ? line.size() : end;
      }
    }
    return options;
  }
};

// Characters, not bytes: UTF-8 continuation bytes take no column.
std::size_t Columns(std::string_view line) {
  std::size_t columns = 0;
  for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST_F(HelpTest, BothLanguagesFitAn80ColumnConsoleAndEndEveryLine) {
  for (const bool russian : {false, true}) {
    const std::vector<std::string> lines = Lines(russian);
    ASSERT_GT(lines.size(), 10u) << (russian ? "Russian" : "English");
    EXPECT_EQ(fake::System.output.bytes.back(), '\n');
    for (const std::string& line : lines) {
      EXPECT_LE(Columns(line), 79u) << line;
    }
  }
}

TEST_F(HelpTest, TheRussianHelpNamesTheSameOptionsInTheSameOrderAndPlaces) {
  const std::vector<std::string> english = Lines(false);
  const std::vector<std::string> russian = Lines(true);
  EXPECT_EQ(Options(russian), Options(english));
  EXPECT_EQ(Options(english).size(), 24u);  // the usage lines, the list and the notes in it
  // Blank lines part the same paragraphs.
  const auto blanks = [](const std::vector<std::string>& lines) {
    std::size_t count = 0;
    for (const std::string& line : lines) count += line.empty();
    return count;
  };
  EXPECT_EQ(blanks(russian), blanks(english));
}

// The Windows program writes the Russian help to a redirected output in a code page, which it
// uses only where the code page holds the Russian alphabet: nothing else may appear beside ASCII.
TEST_F(HelpTest, TheRussianHelpIsAsciiAndTheRussianAlphabetOnly) {
  std::size_t letters = 0;
  for (const std::string& line : Lines(true)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto lead = static_cast<unsigned char>(line[i]);
      if (lead < 0x80) {
        EXPECT_GE(lead, 0x20) << line;
        continue;
      }
      ASSERT_LT(i + 1, line.size()) << line;
      const unsigned code = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(line[++i]) & 0x3Fu);
      const bool russian = (code >= 0x410 && code <= 0x44F) || code == 0x401 || code == 0x451;
      EXPECT_TRUE((lead & 0xE0) == 0xC0 && russian) << "U+" << std::hex << code << " in " << line;
      ++letters;
    }
  }
  EXPECT_GT(letters, 500u);  // Russian, not an English text with a word or two
}

}  // namespace
}  // namespace matchain
