#include "report/work_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The work of `dims` as the options write it, in the given spelling.
class WritersTest : public ::testing::Test {
 protected:
  std::string Tables(const Dimensions& dims, Spelling spelling = Spelling::kCp866) {
    Fill(dims);
    ReportText text(spelling);
    WriteWorkTables(WorkShown{dims, work_, {}}, text);
    EXPECT_FALSE(text.failed());
    return std::string(text.text());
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
  const std::string narrow = Tables({1, 1, 1, 1, 1, 1, 1, 1, 1, kMax});
  EXPECT_NE(narrow.find("\n   1  2  3  4  5  6  7  8           9\n"), std::string::npos);
  EXPECT_NE(narrow.find("\n8                       0  2147483647\n"), std::string::npos);

  // Counts of 29 digits go one to a line, each beside its label or its sub-chain.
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

  const std::string terminal = Tables(kExample, Spelling::kUtf8);
  EXPECT_NE(terminal.find(least_utf8), std::string::npos);
  EXPECT_EQ(terminal.find(least_cp866), std::string::npos);
}

// The dimensions' lines: every value stands apart from the one before, whatever its width, and
// the values read back in order.
TEST_F(WritersTest, TablesDimensionsNeverTouchAndFitTheirLines) {
  const Dimensions chains[] = {
      {12345678, 23456789, 34567890, 45678901, 56789012, 67890123, 78901234, 89012345, 90123456, 11111111},
      {-12345678, 23456789, -34567890, 45678901, -56789012, 67890123, -78901234, 89012345, -90123456, 1},
      {1000000000, 2000000000, 1000000000, 2000000000, 1000000000, 2000000000, 1000000000, 2000000000,
       1000000000, 2000000000},
      {kMax, kMin, kMax, kMin, kMax, kMin, kMax, kMin, kMax, kMin},
      {kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin},
  };
  for (const Dimensions& dims : chains) {
    const std::vector<std::string> lines = LinesOf(Tables(dims));
    std::vector<std::int64_t> read;
    std::size_t line = 2;  // after the heading and its blank line
    for (; line < lines.size() && !lines[line].empty(); ++line) {
      const std::string& text = lines[line];
      EXPECT_LE(text.size(), 79u) << text;
      ASSERT_EQ(text[0], ' ') << "a value at the start of its line: " << text;
      for (std::size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string::npos;) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        EXPECT_EQ(text[at - 1], ' ') << text;
        read.push_back(std::stoll(text.substr(at, end - at)));
        at = end;
      }
    }
    EXPECT_EQ(read, std::vector<std::int64_t>(dims.begin(), dims.end()));
  }
}

// Found by search: the widest line of this chain's prefix table takes exactly 79 columns, which
// fit, so the figures stay a table.
TEST_F(WritersTest, TablesKeepAPrefixTableOfExactlySeventyNineColumns) {
  const std::vector<std::string> lines =
      LinesOf(Tables({1855, 6092, 7686, 4040, 6239, 8909, 1671, 9404, 4086, 215}));
  const auto header = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("J  ", 0) == 0; });
  ASSERT_NE(header, lines.end()) << "the prefixes are not a table";
  std::size_t widest = 0;
  for (auto row = header; row != lines.end() && !row->empty(); ++row) widest = std::max(widest, row->size());
  EXPECT_EQ(widest, 79u);
}

TEST_F(WritersTest, JsonWritesCountsAsStringsAndTheTablesWithNulls) {
  Fill(kExample);
  ReportText text(Spelling::kUtf8);
  WriteWorkJson(WorkShown{kExample, work_, "E"}, text);
  const std::string json(text.text());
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

}  // namespace
}  // namespace matchain
