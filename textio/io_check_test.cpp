#include "textio/io_check.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "textio/text_source.h"

namespace matchain {
namespace {

TEST(FailureMessage, NamesTheKnownCodesAndNumbersTheRest) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {2, "File not found"},      {3, "Invalid filename"},  {4, "Too many open files"},
      {5, "File access denied"},  {106, "Invalid numeric input"}, {1, "I/O error 1"},
      {28, "I/O error 28"},       {104, "I/O error 104"},   {105, "I/O error 105"},
      {-1, "I/O error -1"},       {2147483647, "I/O error 2147483647"},
      // A system's number marked as such has no words, even where it equals a worded code.
      {NumberOnly(5), "I/O error 5"},   {NumberOnly(2), "I/O error 2"},
      {NumberOnly(106), "I/O error 106"}, {NumberOnly(28), "I/O error 28"},
      {0x40010005, "I/O error 1073807365"},  // past the marked range: an ordinary code
  };
  for (const auto& [code, message] : cases) {
    char scratch[24];
    EXPECT_EQ(FailureMessage(ErrorClass::kInOutError, code, scratch), message);
  }
  char scratch[24];
  EXPECT_EQ(FailureMessage(ErrorClass::kOutOfMemory, 0, scratch), "Out of memory");
}

TEST(FormatFailureReport, FillsTheTemplateAndClosesTheMessageWithAPeriod) {
  char text[256];
  const std::size_t size = FormatFailureReport(text, sizeof text, ErrorClass::kInOutError,
                                               "matchain.exe", 0x0A01, "File not found");
  EXPECT_EQ(std::string(text, size),
            "Exception EInOutError in module matchain.exe at 00000A01.\r\nFile not found.\r\n");
  EXPECT_EQ(text[size], '\0');

  FormatFailureReport(text, sizeof text, ErrorClass::kOutOfMemory, "m", 0xDEADBEEF, "done.");
  EXPECT_STREQ(text, "Exception EOutOfMemory in module m at DEADBEEF.\r\ndone.\r\n");
  FormatFailureReport(text, sizeof text, ErrorClass::kInOutError, "m", 0, "");
  EXPECT_STREQ(text, "Exception EInOutError in module m at 00000000.\r\n\r\n");
}

TEST(FormatFailureReport, CutsATextLongerThanItsBuffer) {
  char text[12];
  EXPECT_EQ(FormatFailureReport(text, sizeof text, ErrorClass::kInOutError, "m", 1, "x"), 11u);
  EXPECT_STREQ(text, "Exception E");
}

using FailRunTest = ExitTest;

TEST_F(FailRunTest, WritesOutStandardOutputThenReportsAndExitsWithOne) {
  StdOut.Write("held");
  PendingIoResult = 2;
  EXPECT_EQ(ExitCodeOf([] { IoCheck(CheckSite::kOpenFile); }), 1);
  EXPECT_EQ(fake::System.output.bytes, "held");
  EXPECT_EQ(fake::System.error.blocks,
            (std::vector<std::string>{
                "Exception EInOutError in module matchain at 00000201.\r\nFile not found.\r\n",
                "\r\n"}));
  EXPECT_EQ(PendingIoResult, 0);
}

TEST_F(FailRunTest, KeepsTheFirstFailureWhenTheFlushBeforeTheReportIsRefusedToo) {
  fake::System.output.fail_write = 0;
  fake::System.output.fail_code = NumberOnly(5);
  StdOut.Write("held");
  PendingIoResult = NumberOnly(28);
  EXPECT_EQ(ExitCodeOf([] { IoCheck(CheckSite::kExpressionLine); }), 1);
  EXPECT_EQ(fake::System.output.bytes, "");
  EXPECT_EQ(fake::System.error.bytes,
            "Exception EInOutError in module matchain at 00000A01.\r\nI/O error 28.\r\n\r\n");
}

TEST_F(FailRunTest, AConsoleThatTakesCharactersGetsTheReportAndTheNameAsCharacters) {
  fake::System.name = "???????.exe";  // the system's code page cannot hold the name
  fake::System.utf8_name = "\xD0\xBC\xD0\xB0\xD1\x82\xD1\x80\xD0\xB8\xD1\x86\xD0\xB0.exe";
  const std::pair<platform::FileKind, const char16_t*> cases[] = {
      {platform::FileKind::kWideConsole,
       u"Exception EInOutError in module \u043C\u0430\u0442\u0440\u0438\u0446\u0430.exe at "
       u"00000201.\r\nFile not found.\r\n\r\n"},
      {platform::FileKind::kCharacter, u""},  // NUL, a serial port: bytes
      {platform::FileKind::kStream, u""},
  };
  for (const auto& [kind, characters] : cases) {
    fake::System.error = fake::FakeOutput{};
    fake::System.error.kind = kind;
    PendingIoResult = 2;
    EXPECT_EQ(ExitCodeOf([] { IoCheck(CheckSite::kOpenFile); }), 1);
    EXPECT_EQ(fake::System.error.characters, characters) << static_cast<int>(kind);
    EXPECT_EQ(fake::System.error.bytes,
              kind == platform::FileKind::kWideConsole
                  ? ""
                  : "Exception EInOutError in module ???????.exe at 00000201.\r\nFile not found.\r\n\r\n");
  }
}

// Started from Explorer, the program is alone on a console that closes with it: the report waits
// for Enter there, and only there, and the exit code stays 1 whatever that read meets.
TEST_F(FailRunTest, AReportOnAConsoleThatClosesWithTheProgramWaitsForEnter) {
  const char* const report =
      "Exception EInOutError in module matchain at 00000201.\r\nFile not found.\r\n\r\n";
  struct Case {
    bool closes_with_process;
    int fail_read;          // this read of standard input is refused
    std::size_t taken;      // bytes of standard input read
  };
  const Case cases[] = {
      {true, -1, 3},  // up to and including the LF of Enter, one byte a read
      {true, 0, 0},   // a refused read ends the wait, silently
      {true, 1, 1},
      {false, -1, 0},  // cmd, PowerShell, a script, a pipe: no wait
  };
  for (const Case& c : cases) {
    fake::System = fake::FakeSystem{};
    StandardInput = TextSource(TextSource::Kind::kStandardInput);
    fake::System.console_closes_with_process = c.closes_with_process;
    fake::System.input.bytes = "x\r\nmore\r\n";
    fake::System.input.read_sizes = {1};
    fake::System.input.fail_read = c.fail_read;
    fake::System.input.fail_code = 6;
    PendingIoResult = 2;
    EXPECT_EQ(ExitCodeOf([] { IoCheck(CheckSite::kOpenFile); }), 1) << c.closes_with_process;
    EXPECT_EQ(fake::System.input.offset, c.taken) << c.closes_with_process << " " << c.fail_read;
    EXPECT_EQ(fake::System.input.reads > 0, c.closes_with_process);
    EXPECT_EQ(fake::System.error.bytes, report);  // nothing more: the wait is silent
    EXPECT_EQ(fake::System.output.writes, 0);
    EXPECT_EQ(PendingIoResult, 0);
  }
}

TEST_F(FailRunTest, NothingHappensWhileNothingHasFailed) {
  EXPECT_EQ(ExitCodeOf([] { IoCheck(CheckSite::kFirstLine); }), -1);
  EXPECT_EQ(fake::System.error.writes, 0);
}

}  // namespace
}  // namespace matchain
