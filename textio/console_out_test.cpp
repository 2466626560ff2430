#include "textio/console_out.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/test_support.h"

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

TEST_F(ConsoleOutTest, AFixedTextIsUtf8OnlyOnAUtf8Terminal) {
  const FixedText text = {"\x8F", "\xD0\x9F"};  // the letter Pe
  const std::pair<platform::FileKind, std::vector<std::string>> cases[] = {
      {platform::FileKind::kUtf8Terminal, {"\xD0\x9F\r\n"}},  // per statement, like a console
      {platform::FileKind::kCharacter, {"\x8F\r\n"}},
      {platform::FileKind::kStream, {}},  // held until flushed
  };
  for (const auto& [kind, blocks] : cases) {
    fake::System.output = fake::FakeOutput{};
    fake::System.output.kind = kind;
    ConsoleOut out;
    out.Write(text);
    out.WriteLineEnd();
    out.EndStatement();
    EXPECT_EQ(fake::System.output.blocks, blocks) << static_cast<int>(kind);
    out.Flush();
    EXPECT_EQ(fake::System.output.bytes, blocks.empty() ? "\x8F\r\n" : blocks.front());
  }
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
