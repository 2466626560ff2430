#include "textio/console_out.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_support.h"

namespace matchain {
namespace {

using ConsoleOutTest = FakeSystemTest;

TEST_F(ConsoleOutTest, WritesIntegersRightAlignedOrWhole) {
  struct Case {
    std::int32_t value;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {5, 4, "   5"},     {0, 4, "   0"},    {-5, 4, "  -5"},     {1234, 4, "1234"},
      {-100, 4, "-100"},  {12345, 4, "12345"}, {-1000, 4, "-1000"}, {7, 0, "7"},
      {-7, 0, "-7"},      {2147483647, 0, "2147483647"},          {-2147483647 - 1, 4, "-2147483648"},
      {42, 16, "              42"},
      // Each digit count's first and last value.
      {9, 0, "9"},        {10, 0, "10"},       {99, 4, "  99"},    {100, 4, " 100"},
      {999, 4, " 999"},   {9999, 4, "9999"},   {10000, 4, "10000"}, {-999, 4, "-999"},
      {99999, 0, "99999"}, {100000, 0, "100000"}, {999999, 0, "999999"}, {1000000, 0, "1000000"},
      {9999999, 0, "9999999"}, {10000000, 0, "10000000"}, {99999999, 0, "99999999"},
      {100000000, 0, "100000000"}, {999999999, 0, "999999999"}, {1000000000, 0, "1000000000"},
  };
  for (const Case& c : cases) {
    fake::System.output = fake::FakeOutput{};
    ConsoleOut out;
    out.WriteInt(c.value, c.width);
    out.Flush();
    EXPECT_EQ(fake::System.output.bytes, c.text) << c.value << " in " << c.width;
  }
}

TEST_F(ConsoleOutTest, AFileOrPipeReceivesOnlyFullBlocksUntilFlushed) {
  ConsoleOut out;
  for (int i = 0; i < 30; ++i) {
    out.Write("0123456789");
    out.EndStatement();
  }
  EXPECT_EQ(fake::System.output.blocks,
            (std::vector<std::string>{std::string(fake::System.output.bytes.substr(0, 128)),
                                      std::string(fake::System.output.bytes.substr(128, 128))}));
  EXPECT_EQ(fake::System.output.bytes.size(), 256u);
  out.Flush();
  EXPECT_EQ(fake::System.output.blocks.size(), 3u);
  EXPECT_EQ(fake::System.output.bytes.size(), 300u);
  EXPECT_EQ(fake::System.output.bytes.substr(290), "0123456789");
}

TEST_F(ConsoleOutTest, ANumberThatFillsTheBufferHandsItOverAtOnce) {
  for (const int width : {0, 4}) {
    for (const std::size_t held : {120u, 123u, 124u, 125u, 126u, 127u}) {
      fake::System.output = fake::FakeOutput{};
      ConsoleOut out;
      out.Write(std::string(held, 'x'));
      out.WriteInt(7, width);
      out.WriteInt(-12345, width);
      const std::string expected = std::string(held, 'x') + (width == 4 ? "   7" : "7") + "-12345";
      const bool full = expected.size() >= 128;
      EXPECT_EQ(fake::System.output.bytes, full ? expected.substr(0, 128) : "") << held << " held";
      EXPECT_EQ(fake::System.output.writes, full ? 1 : 0);
      out.Flush();
      EXPECT_EQ(fake::System.output.bytes, expected);
    }
  }
}

TEST_F(ConsoleOutTest, AConsoleReceivesEachStatementAtItsEnd) {
  fake::System.output.kind = platform::FileKind::kCharacter;
  ConsoleOut out;
  out.WriteInt(30, 4);
  out.EndStatement();
  out.Write("ab");
  out.WriteLineEnd();
  out.EndStatement();
  out.EndStatement();  // nothing held: nothing written
  EXPECT_EQ(fake::System.output.blocks, (std::vector<std::string>{"  30", "ab\r\n"}));
}

TEST_F(ConsoleOutTest, EachKindOfOutputGetsItsSpellingAndItsWrite) {
  const FixedText text = {"\x8F", "\xD0\x9F"};  // the letter Pe
  struct Case {
    platform::FileKind kind;
    std::vector<std::string> blocks;             // bytes at the statement's end
    std::vector<std::u16string> characters;      // characters at the statement's end
    const char* flushed;                         // all bytes once flushed
  };
  const Case cases[] = {
      {platform::FileKind::kWideConsole, {}, {u"\u041F\r\n"}, ""},  // a Windows console
      {platform::FileKind::kUtf8Terminal, {"\xD0\x9F\r\n"}, {}, "\xD0\x9F\r\n"},
      {platform::FileKind::kCharacter, {"\x8F\r\n"}, {}, "\x8F\r\n"},  // NUL, a serial port
      {platform::FileKind::kStream, {}, {}, "\x8F\r\n"},  // held until flushed
  };
  for (const Case& c : cases) {
    fake::System.output = fake::FakeOutput{};
    fake::System.output.kind = c.kind;
    ConsoleOut out;
    out.Write(text);
    out.WriteLineEnd();
    out.EndStatement();
    EXPECT_EQ(fake::System.output.blocks, c.blocks) << static_cast<int>(c.kind);
    EXPECT_EQ(fake::System.output.character_blocks, c.characters) << static_cast<int>(c.kind);
    out.Flush();
    EXPECT_EQ(fake::System.output.bytes, c.flushed) << static_cast<int>(c.kind);
  }
}

TEST_F(ConsoleOutTest, AConsoleThatTakesCharactersGetsACharacterWholeWhereverTheBufferEnds) {
  fake::System.output.kind = platform::FileKind::kWideConsole;
  for (const std::size_t held : {126u, 127u}) {
    fake::System.output.characters.clear();
    ConsoleOut out;
    out.Write(std::string(held, 'x'));
    out.Write("\xD0\x9F\xD1\x80");  // "Pr", across the end of the buffer
    out.WriteLineEnd();
    out.EndStatement();
    EXPECT_EQ(fake::System.output.characters, std::u16string(held, u'x') + u"\u041F\u0440\r\n")
        << held << " held";
  }
}

// Each case is also run as the final text: a cut character is then one U+FFFD and every byte is
// taken.
TEST(ToUtf16, TurnsWellFormedCharactersAndEachIllFormedStartIntoOneReplacement) {
  struct Case {
    std::string_view utf8;
    std::u16string utf16;  // with more bytes to come
    std::size_t taken;
  };
  const Case cases[] = {
      {"M9)\r\n", u"M9)\r\n", 5},
      // Each length's first and last character, the units spelled out.
      {"\x7F\xC2\x80", u"\x007F\x0080", 3},
      {"\xDF\xBF\xE0\xA0\x80", u"\x07FF\x0800", 5},
      {"\xEF\xBF\xBF\xF0\x90\x80\x80", u"\xFFFF\xD800\xDC00", 7},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", 4},
      // A name of every length: Latin, Devanagari, a full-width letter, an emoji, Cyrillic.
      {"M\xC2\xB5\xE0\xA4\x85\xEF\xBC\xA1\xF0\x9F\x98\x80\xD0\x9F.exe",
       u"M\x00B5\x0905\xFF21\xD83D\xDE00\x041F.exe", 19},
      {"\xD0\xA7\xD0\xB8", u"\u0427\u0438", 4},               // Cyrillic, two bytes each
      {"\xE8\xA1\xA8", u"\u8868", 3},                            // three bytes
      {"\xF0\x9F\x98\x80", u"\U0001F600", 4},                    // four bytes: a surrogate pair
      {"a\xD0", u"a", 1},                                          // cut: waits for its last byte
      {"a\xF0\x9F\x98", u"a", 1},
      {"a\xE0\xA0", u"a", 1},
      {"\x80z", u"\uFFFDz", 2},                                     // no character starts so
      {"\xD0z", u"\uFFFDz", 2},                                     // cut short inside the text
      {"\xF0\x9F\x98z", u"\uFFFDz", 4},                            // one for the three bytes
      {"\xC0\x80", u"\uFFFD\uFFFD", 2},                            // overlong forms
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 3},                  // not U+002F
      {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},                  // a surrogate, not D800
      {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", 3},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},        // past U+10FFFF
      {"\xF5\x80", u"\uFFFD\uFFFD", 2},
      {"\xFF", u"\uFFFD", 1},
      {"a\xED", u"a", 1},                                          // may yet be U+D000..U+D7FF
      {"a\xED\xA0", u"a\uFFFD\uFFFD", 3},                          // can no longer be
      // The last well-formed character on each side of a forbidden range.
      {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000", 6},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", 4},
      {"\xE0\xA0\x80\xF0\x90\x80\x80", u"\u0800\U00010000", 7},
  };
  for (const Case& c : cases) {
    std::u16string units(c.utf8.size(), u'\0');
    Utf16Text result = ToUtf16(c.utf8, units.data());
    EXPECT_EQ(units.substr(0, result.units), c.utf16) << c.utf8;
    EXPECT_EQ(result.taken, c.taken) << c.utf8;

    result = ToUtf16(c.utf8, units.data(), Utf16End::kFinal);
    const std::u16string final_units = c.utf16 + (c.taken < c.utf8.size() ? u"\uFFFD" : u"");
    EXPECT_EQ(units.substr(0, result.units), final_units) << c.utf8 << " as the final text";
    EXPECT_EQ(result.taken, c.utf8.size()) << c.utf8 << " as the final text";
  }
}

TEST_F(ConsoleOutTest, AFlushWritesACharacterThatTheEndCutsAsAReplacement) {
  fake::System.output.kind = platform::FileKind::kWideConsole;
  ConsoleOut out;
  out.Write("ab\xD0");
  out.EndStatement();  // held for the byte that would complete it
  EXPECT_EQ(fake::System.output.characters, u"ab");
  out.Flush();
  EXPECT_EQ(fake::System.output.characters, u"ab\uFFFD");
}

TEST_F(ConsoleOutTest, UnusableStandardOutputStores105AndWritesNothing) {
  fake::System.output.kind = platform::FileKind::kInvalid;
  ConsoleOut out;
  out.Write("text");
  out.Flush();
  EXPECT_EQ(PendingIoResult, kNoStandardOutput);
  EXPECT_EQ(fake::System.output.writes, 0);
}

TEST_F(ConsoleOutTest, AFailedOpenIsFinalForTheRun) {
  fake::System.output.kind_failures = 1;  // the first look at its kind is refused, later ones not
  ConsoleOut out;
  out.Write(FixedText{"heading", "heading"});
  out.WriteLineEnd();
  out.EndStatement();
  EXPECT_EQ(PendingIoResult, kNoStandardOutput);
  PendingIoResult = 0;
  out.Write("later");
  out.WriteInt(5, 4);
  out.Flush();
  EXPECT_EQ(PendingIoResult, kNoStandardOutput);
  EXPECT_EQ(fake::System.output.writes, 0);
}

TEST_F(ConsoleOutTest, ARefusedCharacterWriteIsPendingAfterItsStatementAndDropped) {
  fake::System.output.kind = platform::FileKind::kWideConsole;
  fake::System.output.fail_write = 0;
  fake::System.output.fail_code = 6;  // the console's input buffer takes no characters
  ConsoleOut out;
  out.Write("ab");
  out.WriteLineEnd();
  out.EndStatement();
  EXPECT_EQ(PendingIoResult, 6);
  out.Write("c");
  out.EndStatement();
  EXPECT_EQ(fake::System.output.characters, u"c");
}

TEST_F(ConsoleOutTest, ARefusedWriteDropsItsBytesAndTheStatementGoesOn) {
  fake::System.output.fail_write = 0;
  fake::System.output.fail_code = 28;
  ConsoleOut out;
  out.Write(std::string(130, 'a'));  // the first full block is refused
  out.Write("b");
  out.Flush();
  EXPECT_EQ(PendingIoResult, 28);
  EXPECT_EQ(fake::System.output.bytes, "aab");
}

}  // namespace
}  // namespace matchain
