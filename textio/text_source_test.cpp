#include "textio/text_source.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/test_support.h"

namespace matchain {
namespace {

using namespace std::string_view_literals;

struct Accepted {
  const char* token;
  std::int32_t value;
};

TEST(ParseInteger, AcceptsDecimalAndHexadecimalForms) {
  const Accepted cases[] = {
      {"0", 0},
      {"-0", 0},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0000000000000000000000000000005", 5},
      {"$1F", 31},
      {"x1F", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$1F", -31},
      {"-0x1F", -31},
      {"+$1F", 31},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"$00000000FF", 255},
      {"-$FFFFFFFF", 1},
      {"-$80000000", -2147483647 - 1},
      {"$0", 0},
      {"$19", 25},
      {"0x9aBc", 39612},
      {"-x99999999", 1717986919},
      {"999999999", 999999999},
  };
  for (const Accepted& c : cases) {
    EXPECT_EQ(ParseInteger(c.token), std::optional<std::int32_t>(c.value)) << c.token;
  }
}

TEST(ParseInteger, RejectsMalformedAndOutOfRangeTokens) {
  const char* const cases[] = {
      "",          "-",          "+",           "$",          "x",          "0x",
      "-$",        "--5",        "+-5",         "5-",         "0a",         "1.5",
      "1e3",       "abc",        "1,2",         "$-10",       "$100000000", "$FFFFFFFFF",
      "0x1G",      "$ 1",        "2147483648",  "-2147483649", "4294967296", "99999999999999999999",
      "\xEF\xBB\xBF" "5",        "\xFF\xFE" "5", "5\x7F",      "0$1F",       "00x1F",
      // Past 64 bits on the way in: a value kept modulo 2^64 would pass as 1, 5 or 0.
      "18446744073709551617", "-18446744073709551621", "$10000000000000001", "x100000000000000000",
      "0x10000000000000005",
  };
  for (const char* c : cases) {
    EXPECT_EQ(ParseInteger(c), std::nullopt) << '"' << c << '"';
  }
}

class ReaderTest : public FakeSystemTest {
 protected:
  // Reads ten integers from a file holding `bytes`, served in reads of at most `read_size` bytes.
  std::array<std::int32_t, 10> ReadAll(const std::string& bytes, std::uint32_t read_size = 128) {
    fake::System.file = fake::FakeInput{};
    fake::System.file.bytes = bytes;
    fake::System.file.read_sizes = {read_size};
    TextSource source(TextSource::Kind::kFile);
    source.Open(10);
    std::array<std::int32_t, 10> values{};
    for (std::int32_t& value : values) value = ReadInteger(source);
    return values;
  }
};

constexpr std::array<std::int32_t, 10> kExample = {30, 35, 15, 5, 10, 20, 25, 40, 10, 5};

TEST_F(ReaderTest, ReadsTheSameValuesWhateverSeparatesThemAndWhereverRefillsFall) {
  const std::string layouts[] = {
      "30 35 15 5 10 20 25 40 10 5\r\n",
      "30\n35\n\n15\t5\r\n  10 20\r\n\r\n25 40\n10\n5",
      std::string("30\0" "35\x01\x1F" "15\x7" "5 10\x0B" "20\f25 40 10 5"sv),
      std::string(200, ' ') + "30 35 15 5 10 20 25 40 10 5" + std::string(200, '\n'),
      // A DOS file with a blank first line, ended by byte 26.
      "\r\n30 35 15 5 10 20 25 40 10 5\r\n\x1A",
  };
  for (const std::string& layout : layouts) {
    for (const std::uint32_t read_size : {1u, 2u, 3u, 7u, 128u}) {
      EXPECT_EQ(ReadAll(layout, read_size), kExample) << "reads of " << read_size;
      EXPECT_EQ(PendingIoResult, 0);
    }
  }
}

TEST_F(ReaderTest, SkippingSeparatorsStopsAtTheFirstTokenByteWhereverItStands) {
  // Every separator value, and token bytes on both sides of each byte-class edge.
  std::string separators;
  for (int i = 0; i < 40; ++i) separators += static_cast<char>(i % 33 == 26 ? 32 : i % 33);
  for (const char token : {'!', '5', '\x7F', '\x80', '\xA0', '\xA1', '\xFF'}) {
    for (std::size_t run = 0; run <= separators.size(); ++run) {
      for (const std::uint32_t read_size : {128u, 5u}) {
        fake::System.file = fake::FakeInput{};
        fake::System.file.bytes = separators.substr(0, run) + token + std::string(3, token) + " ";
        fake::System.file.read_sizes = {read_size};
        TextSource source(TextSource::Kind::kFile);
        source.Open(10);
        source.SkipSeparators();
        ASSERT_EQ(source.Peek(), static_cast<unsigned char>(token)) << "after " << run << " separators";
      }
    }
  }
}

TEST_F(ReaderTest, MissingNumbersReadAsZeroWithoutFailure) {
  EXPECT_EQ(ReadAll("1 2 3"), (std::array<std::int32_t, 10>{1, 2, 3}));
  EXPECT_EQ(ReadAll(""), (std::array<std::int32_t, 10>{}));
  EXPECT_EQ(ReadAll(" \r\n\t\n"), (std::array<std::int32_t, 10>{}));
  EXPECT_EQ(PendingIoResult, 0);
}

TEST_F(ReaderTest, ByteTwentySixEndsTheData) {
  for (const std::uint32_t read_size : {1u, 3u, 128u}) {
    EXPECT_EQ(ReadAll("1 2\x1A" "3 4", read_size), (std::array<std::int32_t, 10>{1, 2}));
    EXPECT_EQ(ReadAll("1 2 3 4 5 6 7 8 9 10\x1A", read_size),
              (std::array<std::int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // The mark ends a token that it touches.
    EXPECT_EQ(ReadAll("12\x1A" "34", read_size), (std::array<std::int32_t, 10>{12}));
  }
  EXPECT_EQ(PendingIoResult, 0);
}

TEST_F(ReaderTest, ThirtyTwoTokenBytesAreOneNumberAndThirtyThreeAreRejected) {
  for (const std::uint32_t read_size : {5u, 128u}) {
    PendingIoResult = 0;
    EXPECT_EQ(ReadAll(std::string(31, '0').append("5 7"), read_size)[0], 5);
    EXPECT_EQ(PendingIoResult, 0);
    ReadAll(std::string(32, '0').append("5"), read_size);
    EXPECT_EQ(PendingIoResult, kInvalidNumericInput) << "reads of " << read_size;
  }
}

TEST_F(ReaderTest, AMalformedTokenStores106AfterTheGoodOnes) {
  fake::System.file.bytes = "1 2 abc 4";
  TextSource source(TextSource::Kind::kFile);
  source.Open(10);
  EXPECT_EQ(ReadInteger(source), 1);
  EXPECT_EQ(ReadInteger(source), 2);
  EXPECT_EQ(PendingIoResult, 0);
  EXPECT_EQ(ReadInteger(source), 0);
  EXPECT_EQ(PendingIoResult, kInvalidNumericInput);
}

TEST_F(ReaderTest, ARefusedReadStoresTheSystemCodeAndEndsTheInput) {
  fake::System.file.bytes = "12 34 56";
  fake::System.file.read_sizes = {4};
  fake::System.file.fail_read = 1;
  fake::System.file.fail_code = 23;
  TextSource source(TextSource::Kind::kFile);
  source.Open(10);
  EXPECT_EQ(ReadInteger(source), 12);
  EXPECT_EQ(PendingIoResult, 0);
  EXPECT_EQ(ReadInteger(source), 3);  // the refused read ends the token where it stands
  EXPECT_EQ(PendingIoResult, 23);
  EXPECT_EQ(ReadInteger(source), 0);
  EXPECT_EQ(fake::System.file.reads, 2);
}

TEST_F(ReaderTest, ATokenCutByARefusedReadKeepsTheReadsCode) {
  // What was read of the token before the refusal would not parse on its own; "12" would.
  for (const std::string cut : {"-", "+", "$", "x", "0x", "a", "12"}) {
    PendingIoResult = 0;
    fake::System.file = fake::FakeInput{};
    fake::System.file.bytes = cut + "5 1 1";
    fake::System.file.read_sizes = {static_cast<std::uint32_t>(cut.size())};
    fake::System.file.fail_read = 1;
    fake::System.file.fail_code = NumberOnly(5);
    TextSource source(TextSource::Kind::kFile);
    source.Open(10);
    ReadInteger(source);
    EXPECT_EQ(PendingIoResult, NumberOnly(5)) << "cut after \"" << cut << '"';
  }
}

// The place of a rejected token, wherever lines and refills fall: offset from 0, line and column
// from 1 in bytes, lines ended by LF only (a CR is a byte of its line).
TEST_F(ReaderTest, ARejectedTokenIsKeptWithItsPlace) {
  struct Case {
    std::string bytes;
    TokenPlace place;
  };
  const Case cases[] = {
      {"30 35 1q5 5", {6, 3, 1, 7}},
      {"1q", {0, 2, 1, 1}},
      {"1 2\n3\r\n\n  abc 4", {10, 3, 4, 3}},
      {"1\r2\r x", {5, 1, 1, 6}},
      {std::string(300, '\n') + "\t5 -", {303, 1, 301, 4}},
      {std::string(130, ' ') + "1 2\n" + std::string(40, '0') + "\n", {134, 33, 2, 1}},
  };
  for (const Case& c : cases) {
    for (const std::uint32_t read_size : {1u, 3u, 128u}) {
      PendingIoResult = 0;
      fake::System.file = fake::FakeInput{};
      fake::System.file.bytes = c.bytes;
      fake::System.file.read_sizes = {read_size};
      TextSource source(TextSource::Kind::kFile);
      source.Open(10);
      for (int i = 0; i < 10 && PendingIoResult == 0; ++i) ReadInteger(source);
      ASSERT_EQ(PendingIoResult, kInvalidNumericInput) << c.bytes;
      const TokenPlace& place = source.rejected();
      EXPECT_EQ(place.offset, c.place.offset) << c.bytes << " in reads of " << read_size;
      EXPECT_EQ(place.length, c.place.length) << c.bytes;
      EXPECT_EQ(place.line, c.place.line) << c.bytes;
      EXPECT_EQ(place.column, c.place.column) << c.bytes;
    }
  }
}

TEST_F(ReaderTest, SkipLineEndsAtLineFeedOnlyAndLooksNoFurther) {
  fake::System.input.bytes = std::string("a\0\rb\r\nrest\n"sv);
  fake::System.input.read_sizes = {1};
  SkipLine(StandardInput);
  EXPECT_EQ(fake::System.input.offset, 6u);  // through the LF of CR LF; a NUL and a lone CR go on
  EXPECT_EQ(PendingIoResult, 0);
}

TEST_F(ReaderTest, StandardInputIsLookedUpAtItsFirstReadAndItsAbsenceIs104) {
  fake::System.input.present = false;
  TextSource input(TextSource::Kind::kStandardInput);
  SkipLine(input);
  EXPECT_EQ(PendingIoResult, kNoStandardInput);
}

TEST_F(ReaderTest, SkipLineStopsQuietlyAtTheEndOfInput) {
  for (const char* bytes : {"", "no line end"}) {
    fake::System.input = fake::FakeInput{};
    fake::System.input.bytes = bytes;
    TextSource input(TextSource::Kind::kStandardInput);
    SkipLine(input);
    EXPECT_EQ(PendingIoResult, 0);
    EXPECT_EQ(fake::System.input.offset, fake::System.input.bytes.size());
  }
}

class ReadDimensionsTest : public FakeSystemTest {
 protected:
  DimensionsRead Read(std::array<std::int32_t, 10>& dims) {
    TextSource file(TextSource::Kind::kFile);
    return ReadDimensions(file, dims);
  }
};

TEST_F(ReadDimensionsTest, TakesTenNumbersAndIgnoresTheRestOfTheirLineAndLaterLines) {
  fake::System.file.bytes = "30 35 15 5 10 20 25 40 10 5 garbage\r\nnot read\x1A";
  fake::System.file.read_sizes = {1};
  std::array<std::int32_t, 10> dims{};
  EXPECT_EQ(Read(dims).site, CheckSite::kSkipFileLine);
  EXPECT_EQ(PendingIoResult, 0);
  EXPECT_EQ(dims, kExample);
  EXPECT_EQ(fake::System.file.offset, 37u);  // up to and including the first LF
}

TEST_F(ReadDimensionsTest, CountsTheNumbersThatTheFileHeld) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {" \r\n", 0}, {"7", 1}, {"1 2 3\n", 3}, {"1 2\x1A" "3", 2},
      {"1 2 3 4 5 6 7 8 9 10 11", 10}, {"0 0 0 0 0 0 0 0 0 0", 10},
  };
  for (const auto& [bytes, held] : cases) {
    fake::System.file = fake::FakeInput{};
    fake::System.file.bytes = bytes;
    std::array<std::int32_t, 10> dims{};
    EXPECT_EQ(Read(dims).held, held) << '"' << bytes << '"';
  }
}

// A failed step leaves its code pending and names its site; a failed read stores nothing.
TEST_F(ReadDimensionsTest, StopsAtTheFirstFailedStep) {
  fake::System.file.bytes = "1 2 3 4 5 6 7 8 9 10abc";
  std::array<std::int32_t, 10> dims{};
  EXPECT_EQ(Read(dims).site, CheckSite::kReadValue);
  EXPECT_EQ(PendingIoResult, kInvalidNumericInput);
  EXPECT_EQ(dims, (std::array<std::int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  FakeSystemTest::SetUp();
  fake::System.file.present = false;
  fake::System.open_error = 5;
  EXPECT_EQ(Read(dims).site, CheckSite::kOpenFile);
  EXPECT_EQ(PendingIoResult, 5);
  EXPECT_EQ(fake::System.file.reads, 0);

  FakeSystemTest::SetUp();
  fake::System.file.bytes = "1 2 3 4 5 6 7 8 9 10 11 12";
  fake::System.file.read_sizes = {4};
  fake::System.file.fail_read = 6;  // in the rest of the tenth number's line
  fake::System.file.fail_code = NumberOnly(5);
  EXPECT_EQ(Read(dims).site, CheckSite::kSkipFileLine);
  EXPECT_EQ(PendingIoResult, NumberOnly(5));
}

}  // namespace
}  // namespace matchain
