/*
 * Runs ShowWork to the end of the process against a faked system and checks the exit code, the
 * output and the error stream, for tables and for JSON. Show takes the bytes of the dimension file
 * and returns the exit code; what the run wrote is then read from fake::System. That state is
 * shared by the runs of a test, so a test with several runs calls SetUp again between them.
 */
#include "program/flow.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/bracket_slots.h"
#include "textio/text_source.h"
#include "tests/support/test_support.h"

namespace matchain {
namespace {

// The options as the command line gives them, run to the end of the process.
class ShowWorkTest : public ExitTest {
 protected:
  void SetUp() override {
    ExitTest::SetUp();
    // These two objects outlive a run, so both are made new here; a later run in the same test
    // would otherwise start from what the earlier one left.
    DimensionFile = TextSource(TextSource::Kind::kFile);
    Slots = BracketSlots{};
  }
  int Show(Request request, const std::string& mat) {
    fake::System.file.bytes = mat;
    return ExitCodeOf([request] { ShowWork(request); });
  }
};

TEST_F(ShowWorkTest, JsonTellsHowManyNumbersTheFileHeldAndWaitsForNothing) {
  EXPECT_EQ(Show(Request::kJson, "1 2 3"), 0);
  const std::string& json = fake::System.output.bytes;
  // Three numbers fill the first three of the ten dimensions and the rest are 0, so numbersRead
  // tells a short file from one that holds zeros.
  EXPECT_NE(json.find("\"dims\":[1,2,3,0,0,0,0,0,0,0],\n  \"numbersRead\":3,\n"), std::string::npos);
  EXPECT_EQ(fake::System.input.reads, 0);
  EXPECT_EQ(fake::System.error.bytes, "");
}

TEST_F(ShowWorkTest, AFailureIsTheRunsReportAndInJsonAlsoAnErrorObject) {
  EXPECT_EQ(Show(Request::kTables, "30 35 1q5 5"), 1);
  EXPECT_EQ(fake::System.output.bytes, "");
  const std::string report = "Exception EInOutError in module matchain at 00000202.\r\n"
                             "Invalid numeric input.\r\n\r\n";
  EXPECT_EQ(fake::System.error.bytes, report);

  SetUp();
  EXPECT_EQ(Show(Request::kJson, "30 35 1q5 5"), 1);
  // The token 1q5 follows six bytes, so its offset, counted from 0, is 6 and its column, counted
  // from 1, is 7.
  EXPECT_EQ(fake::System.output.bytes,
            "{\"error\":{\"at\":\"00000202\",\"code\":106,\"message\":\"Invalid numeric input\","
            "\"offset\":6,\"length\":3,\"line\":1,\"column\":7}}\n");
  EXPECT_EQ(fake::System.error.bytes, report);

  SetUp();
  // A file that fails to open has no token to place, so the object ends after the message.
  fake::System.file.present = false;
  fake::System.open_error = NumberOnly(13);
  EXPECT_EQ(Show(Request::kJson, ""), 1);
  EXPECT_EQ(fake::System.output.bytes,
            "{\"error\":{\"at\":\"00000201\",\"code\":13,\"message\":\"I/O error 13\"}}\n");
}

// The place of a rejected token, as an editor counts it: lines and columns from 1, in bytes. A
// run of token bytes too long for a number ends where it is rejected, at its 33rd byte: the reader
// looks no further.
TEST_F(ShowWorkTest, JsonPlacesARejectedTokenByItsLineAndColumn) {
  struct Case {
    const char* mat;
    const char* place;
  };
  // In the second row each CR LF ends one line, and the tab counts as one column: a tab, the 2 and
  // a space put 0x at column 4.
  const Case cases[] = {
      {"1 2\n3\n    1q5 4", "\"offset\":10,\"length\":3,\"line\":3,\"column\":5"},
      {"1\r\n\r\n\t2 0x", "\"offset\":8,\"length\":2,\"line\":3,\"column\":4"},
      {"7 0000000000000000000000000000000000000005 1", "\"offset\":2,\"length\":33,\"line\":1,\"column\":3"},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Show(Request::kJson, c.mat), 1) << c.mat;
    const std::string& json = fake::System.output.bytes;
    EXPECT_NE(json.find(std::string("\"code\":106,\"message\":\"Invalid numeric input\",") + c.place + "}}\n"),
              std::string::npos) << c.mat << ": " << json;
  }
}

TEST_F(ShowWorkTest, ARefusedWriteOfTheOutputIsReportedAtItsOwnSiteWithNoObject) {
  for (const Request request : {Request::kTables, Request::kJson}) {
    SetUp();
    fake::System.output.fail_write = 1;  // the second block
    fake::System.output.fail_code = NumberOnly(28);
    EXPECT_EQ(Show(request, "30 35 15 5 10 20 25 40 10 5"), 1);
    EXPECT_EQ(fake::System.error.bytes,
              "Exception EInOutError in module matchain at 00000D01.\r\nI/O error 28.\r\n\r\n");
    EXPECT_EQ(fake::System.output.bytes.find("error"), std::string::npos);
  }
}

}  // namespace
}  // namespace matchain
