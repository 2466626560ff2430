#include "report/work_writers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "solver/bracket_slots.h"
#include "solver/flow.h"
#include "tests/support/test_support.h"

namespace matchain {
namespace {

constexpr Dimensions kExample = {30, 35, 15, 5, 10, 20, 25, 40, 10, 5};
constexpr std::int32_t kMax = 2147483647;
constexpr std::int32_t kMin = -2147483647 - 1;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// The work of `dims` as the options write it, to standard output of the given kind.
class WritersTest : public FakeSystemTest {
 protected:
  std::string Tables(const Dimensions& dims) {
    Fill(dims);
    WriteWorkTables(WorkShown{dims, cost_, split_, work_, {}}, StdOut);
    StdOut.Flush();
    EXPECT_EQ(PendingIoResult, 0);
    return fake::System.output.bytes;
  }

  void Fill(const Dimensions& dims) {
    FillTables(dims, cost_, split_);
    WorkOut(dims, cost_, split_, work_);
  }

  CostTable cost_;
  SplitTable split_;
  ChainWork work_;
};

// In code page 866 a character is a byte, so a line's bytes are its columns.
TEST_F(WritersTest, TablesFitAnEightyColumnConsoleWhateverTheValues) {
  const Dimensions chains[] = {
      kExample,
      {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax},
      {kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin},
      {kMin, kMax, kMin, kMax, kMin, kMax, kMin, kMax, kMin, kMax},
      {1, 1, 1, 1, 1, 1, 1, 1, 1, kMax},  // one wide column of the cost grid
      {9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {-1, 2, -3, 4, -5, 6, -7, 8, -9, 10},
  };
  for (const Dimensions& dims : chains) {
    FakeSystemTest::SetUp();
    const std::vector<std::string> lines = LinesOf(Tables(dims));
    ASSERT_GT(lines.size(), 30u);
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 79u) << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blanks: " << line;
    }
  }
}

TEST_F(WritersTest, TablesShowEveryFigureAsAGridOrAsAList) {
  // The example fits a grid: each prefix's figures on its line, the split table's cells digits.
  const std::string grid = Tables(kExample);
  EXPECT_NE(grid.find("\n9       19000          84000      122250  M1(M2(M3(((((M4M5)M6)M7)M8)M9)))\n"),
            std::string::npos);
  EXPECT_NE(grid.find("\n1  1  1  3  3  3  3  3  1\n"), std::string::npos);  // Split[1, 2 ... 9]
  EXPECT_NE(grid.find("\n4                           0   1000   3500   8500  10500  10750\n"),
            std::string::npos);

  // One wide column: the grid keeps each column as wide as its own values.
  FakeSystemTest::SetUp();
  const std::string narrow = Tables({1, 1, 1, 1, 1, 1, 1, 1, 1, kMax});
  EXPECT_NE(narrow.find("\n   1  2  3  4  5  6  7  8           9\n"), std::string::npos);
  EXPECT_NE(narrow.find("\n8                       0  2147483647\n"), std::string::npos);

  // Counts of 29 digits go one to a line, each beside its label or its sub-chain.
  FakeSystemTest::SetUp();
  const std::string list = Tables({kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax});
  EXPECT_NE(list.find("\nM1 ... M9\n"), std::string::npos);
  EXPECT_NE(list.find("79228162403583873202826248184\n"), std::string::npos);  // 8 (2^31 - 1)^3
  EXPECT_NE(list.find("\nM1 ... M9  79228162403583873202826248184\n"), std::string::npos);
  EXPECT_NE(list.find("\nM9 ... M9  0\n"), std::string::npos);
}

TEST_F(WritersTest, TablesHeadingsTakeTheSpellingOfTheirOutput) {
  const std::string least_utf8 = "\xD0\xBD\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8C\xD1\x88\xD0\xB5\xD0\xB5";
  const std::string least_cp866 = "\xAD\xA0\xA8\xAC\xA5\xAD\xEC\xE8\xA5\xA5";  // "наименьшее"
  EXPECT_NE(Tables(kExample).find(least_cp866), std::string::npos);

  FakeSystemTest::SetUp();
  fake::System.output.kind = platform::FileKind::kUtf8Terminal;
  const std::string terminal = Tables(kExample);
  EXPECT_NE(terminal.find(least_utf8), std::string::npos);
  EXPECT_EQ(terminal.find(least_cp866), std::string::npos);

  FakeSystemTest::SetUp();
  fake::System.output.kind = platform::FileKind::kWideConsole;
  Tables(kExample);
  EXPECT_NE(fake::System.output.characters.find(u"наименьшее"), std::u16string::npos);
}

TEST_F(WritersTest, JsonWritesCountsAsStringsAndTheTablesWithNulls) {
  Fill(kExample);
  WriteWorkJson(WorkShown{kExample, cost_, split_, work_, "E"}, StdOut);
  StdOut.Flush();
  const std::string json = fake::System.output.bytes;
  EXPECT_EQ(json.rfind("{\n  \"dims\":[30,35,15,5,10,20,25,40,10,5],\n", 0), 0u);
  EXPECT_NE(json.find("\n    {\"matrices\":9,\"cut\":[1,1,2,9],\"count\":\"19000\","
                      "\"cheapest\":\"M1(M2(M3(((((M4M5)M6)M7)M8)M9)))\",\"leftToRight\":\"84000\","
                      "\"worst\":\"122250\"}\n"),
            std::string::npos);
  EXPECT_NE(json.find("\n  \"expression\":\"E\",\n"), std::string::npos);
  EXPECT_NE(json.find("\n    [null,null,null,null,null,null,null,\"0\",\"2000\"],\n"), std::string::npos);
  EXPECT_NE(json.find("\n    [null,null,null,null,null,null,null,null,null]\n  ]\n}\n"),
            std::string::npos);
}

// The options as the command line gives them, run to the end of the process.
class ShowWorkTest : public ExitTest {
 protected:
  void SetUp() override {
    ExitTest::SetUp();
    DimensionFile = TextSource(TextSource::Kind::kFile);
    Slots = BracketSlots{};
    NoteFailuresWith(nullptr);
  }
  int Show(Request request, const std::string& mat) {
    fake::System.file.bytes = mat;
    return ExitCodeOf([request] { ShowWork(request); });
  }
};

TEST_F(ShowWorkTest, JsonTellsHowManyNumbersTheFileHeldAndWaitsForNothing) {
  EXPECT_EQ(Show(Request::kJson, "1 2 3"), 0);
  const std::string& json = fake::System.output.bytes;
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
  EXPECT_EQ(fake::System.output.bytes,
            "{\"error\":{\"at\":\"00000202\",\"code\":106,\"message\":\"Invalid numeric input\","
            "\"offset\":6,\"length\":3,\"line\":1,\"column\":7}}\n");
  EXPECT_EQ(fake::System.error.bytes, report);

  SetUp();
  fake::System.file.present = false;
  fake::System.open_error = NumberOnly(13);
  EXPECT_EQ(Show(Request::kJson, ""), 1);
  EXPECT_EQ(fake::System.output.bytes,
            "{\"error\":{\"at\":\"00000201\",\"code\":13,\"message\":\"I/O error 13\"}}\n");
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
