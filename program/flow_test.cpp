/*
 * Checks how a command line becomes a request and how help and version are answered. The first
 * test calls RequestOf directly on a table of cases. The others run AnswerRequest through a
 * fixture, because it ends the process, and then compare the exit code and the bytes left in the
 * fake system's output and error streams.
 */
#include "program/flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace matchain {
namespace {

TEST(RequestOf, AnswersOnlyALoneHelpOrVersionOption) {
  struct Case {
    std::vector<const char*> arguments;  // after the program's name
    Request plain;                       // where options have no slash spelling
    Request slash;                       // where "/?" asks for help too
  };
  const Case cases[] = {
      {{}, Request::kRun, Request::kRun},
      {{"--help"}, Request::kHelp, Request::kHelp},
      {{"-h"}, Request::kHelp, Request::kHelp},
      {{"/?"}, Request::kRun, Request::kHelp},
      {{"--version"}, Request::kVersion, Request::kVersion},
      // Anything else runs the program as it always has.
      {{"--verbose"}, Request::kRun, Request::kRun},
      {{"mat.txt"}, Request::kRun, Request::kRun},
      {{"--HELP"}, Request::kRun, Request::kRun},
      {{"--help="}, Request::kRun, Request::kRun},
      {{"-"}, Request::kRun, Request::kRun},
      {{""}, Request::kRun, Request::kRun},
      {{"--help", "--version"}, Request::kRun, Request::kRun},
      {{"--version", "x"}, Request::kRun, Request::kRun},
  };
  for (const Case& c : cases) {
    // The program's name counts too, so a lone option makes argc 2; with two arguments it is 3 and
    // RequestOf falls back to kRun.
    std::vector<const char*> argv = {"matchain"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const int argc = static_cast<int>(argv.size());
    const std::string shown = argc > 1 ? std::string(argv[1]) + (argc > 2 ? " ..." : "") : "(none)";
    // Each case runs under both spellings; only "/?" expects different answers.
    EXPECT_EQ(RequestOf(argc, argv.data(), false), c.plain) << shown;
    EXPECT_EQ(RequestOf(argc, argv.data(), true), c.slash) << shown << " with slash options";
  }
}

class AnswerRequestTest : public ExitTest {
 protected:
  int Answer(Request request) {
    // AnswerRequest does not return, so its result can only be seen as an exit code.
    return ExitCodeOf([request] { AnswerRequest(request); });
  }
};

TEST_F(AnswerRequestTest, WritesTheVersionAndEndsWithZero) {
  EXPECT_EQ(Answer(Request::kVersion), 0);
  // The version alone on the first line, then the copyright and the license.
  EXPECT_EQ(fake::System.output.bytes.rfind("matchain " MATCHAIN_VERSION_TEXT "\nCopyright (C) ", 0), 0u);
  EXPECT_EQ(fake::System.error.bytes, "");
}

TEST_F(AnswerRequestTest, HelpIsPlainTextWithTheSystemsLineEnds) {
  EXPECT_EQ(Answer(Request::kHelp), 0);
  const std::string& help = fake::System.output.bytes;
  // A search by rfind from position 0 can match only at the start, so 0 means the text begins with
  // these words.
  EXPECT_EQ(help.rfind("Usage: matchain ", 0), 0u);
  EXPECT_EQ(help.back(), '\n');
  // Accepts the line feed and codes 32 to 126, so a tab or a carriage return fails; int{c} shows
  // the failing byte as a number.
  for (const char c : help) EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 127)) << int{c};
  EXPECT_NE(help.find("man matchain"), std::string::npos);
}

TEST_F(AnswerRequestTest, ARefusedWriteIsReportedAndEndsWithOne) {
  fake::System.output.fail_write = 0;
  fake::System.output.fail_code = NumberOnly(28);
  EXPECT_EQ(Answer(Request::kHelp), 1);
  // AnswerRequest makes its one check after the flush, so both failures here name the same place,
  // 00000001.
  EXPECT_EQ(fake::System.error.bytes,
            "Exception EInOutError in module matchain at 00000001.\r\nI/O error 28.\r\n\r\n");

  // The whole error text is compared again below, so the first report and the refused write must
  // be gone before the second case.
  FakeSystemTest::SetUp();
  fake::System.output.kind = platform::FileKind::kInvalid;
  EXPECT_EQ(Answer(Request::kVersion), 1);
  EXPECT_EQ(fake::System.error.bytes,
            "Exception EInOutError in module matchain at 00000001.\r\nI/O error 105.\r\n\r\n");
}

}  // namespace
}  // namespace matchain
