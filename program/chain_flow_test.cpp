#include "program/chain_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "report/report_text.h"
#include "tests/support/digits.h"
#include "tests/support/test_support.h"

namespace matchain {
namespace {

TEST(ChainRequestOf, TakesOneFormatAndOneFileInAnyOrder) {
  struct Case {
    std::vector<const char*> arguments;  // after "--chain"
    ChainFormat format;
    const char* file;
    bool usage_error;
  };
  const Case cases[] = {
      {{}, ChainFormat::kText, "mat.txt", false},
      {{"--json"}, ChainFormat::kJson, "mat.txt", false},
      {{"--tables", "a.txt"}, ChainFormat::kTables, "a.txt", false},
      {{"a.txt", "--json"}, ChainFormat::kJson, "a.txt", false},
      {{"-"}, ChainFormat::kText, "-", false},
      {{"--", "-x.txt"}, ChainFormat::kText, "-x.txt", false},
      {{"--json", "--", "--tables"}, ChainFormat::kJson, "--tables", false},
      {{"--json", "--tables"}, ChainFormat::kJson, "mat.txt", true},
      {{"--json", "--json"}, ChainFormat::kJson, "mat.txt", true},
      {{"a", "b"}, ChainFormat::kText, "a", true},
      {{"--", "a", "b"}, ChainFormat::kText, "a", true},
      {{"-x"}, ChainFormat::kText, "mat.txt", true},
      {{"--help"}, ChainFormat::kText, "mat.txt", true},
      {{"--chain"}, ChainFormat::kText, "mat.txt", true},
      {{"--algorithm=dp", "a"}, ChainFormat::kText, "a", false},
      {{"--algorithm", "hu-shing", "--json"}, ChainFormat::kJson, "mat.txt", false},
      {{"--algorithm=fast"}, ChainFormat::kText, "mat.txt", true},
      {{"--algorithm"}, ChainFormat::kText, "mat.txt", true},
      {{"--algorithm=dp", "--algorithm=dp"}, ChainFormat::kText, "mat.txt", true},
      {{"--algorithms=dp"}, ChainFormat::kText, "mat.txt", true},
      {{"--algorithm:hu-shing"}, ChainFormat::kText, "mat.txt", true},  // '=' or a blank, no other
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"matchain", "--chain"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const char* argument : c.arguments) shown += std::string(argument) + " ";
    const ChainRequest request = ChainRequestOf(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(!request.problem.empty(), c.usage_error) << shown;
    if (c.usage_error) continue;
    EXPECT_EQ(request.format, c.format) << shown;
    EXPECT_STREQ(request.file, c.file) << shown;
  }
}

// A command line beginning with --chain, run to the end of the process over the fake system.
class RunChainTest : public ExitTest {
 protected:
  int Run(std::vector<const char*> arguments, const std::string& mat) {
    fake::System.file.bytes = mat;
    arguments.insert(arguments.begin(), {"matchain", "--chain"});
    return ExitCodeOf([&arguments] { RunChain(static_cast<int>(arguments.size()), arguments.data()); });
  }
  const std::string& out() const { return fake::System.output.bytes; }
  const std::string& err() const { return fake::System.error.bytes; }
};

TEST_F(RunChainTest, WritesTheOrderOfAChainOfAnyLength) {
  EXPECT_EQ(Run({"--json"}, "30 35 15 5 10 20 25"), 0);
  EXPECT_NE(out().find("\n  \"matrices\":6,\n  \"count\":\"15125\",\n  \"cheapest\":\"(M1(M2M3))((M4M5)M6)\",\n"
                       "  \"leftToRight\":\"40500\",\n  \"worst\":\"58000\",\n  \"algorithm\":\"dp\",\n"),
            std::string::npos) << out();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(fake::System.opened_path, "mat.txt");
  EXPECT_EQ(fake::System.input.reads, 0);  // nothing waits for Enter

  SetUp();
  fake::System.input.bytes = "5 7";  // standard input, not the file
  EXPECT_EQ(Run({"-", "--json"}, "1 2 3"), 0);
  EXPECT_NE(out().find("\"dims\":[5,7],\n  \"matrices\":1,\n  \"count\":\"0\",\n  \"cheapest\":\"M1\",\n"),
            std::string::npos) << out();
  EXPECT_NE(out().find("  \"cost\":[\n    [\"0\"]\n  ],\n  \"split\":[\n    [null]\n  ]\n}\n"), std::string::npos);

  SetUp();
  EXPECT_EQ(Run({}, "1 2 3 4"), 0);
  EXPECT_NE(out().find("\n(M1M2)M3\n"), std::string::npos) << out();  // text ends with the order

  // One matrix has no sub-chain to cut: its tables end with the cost grid, one line a row.
  SetUp();
  EXPECT_EQ(Run({"--tables"}, "5 7"), 0);
  EXPECT_EQ(out().substr(out().size() - 11), "\n   1\n1  0\n") << out();
  EXPECT_EQ(out().find("(Mk+1 ... Mj)"), std::string::npos) << out();
}

TEST_F(RunChainTest, BreaksALongBracketingOnlyBetweenNamesAndKeepsLinesWithinTheScreen) {
  std::string mat;
  for (int i = 0; i <= 120; ++i) mat += Digits(1000 - i) + " ";
  EXPECT_EQ(Run({}, mat), 0);
  const std::string& text = out();
  const std::size_t start = text.find("M1(");
  ASSERT_NE(start, std::string::npos);
  std::string joined;
  for (std::size_t at = start; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    EXPECT_LE(line.size(), 79u);
    EXPECT_TRUE(line[0] == 'M' || line[0] == '(' || line[0] == ')') << line;
    EXPECT_FALSE(line.back() == 'M') << line;
    joined += line;
    at = end + 1;
  }
  std::string expected;  // M1(M2(M3( ... (M120M121) ... )))
  for (int i = 1; i <= 120; ++i) {
    if (i > 1 && i < 120) expected += '(';
    expected += 'M';
    expected += Digits(i);
  }
  expected.append(118, ')');
  EXPECT_EQ(joined, expected);
}

// Failures in the GNU form, exit code 1; with --json also the error object, nothing else.
TEST_F(RunChainTest, TellsEachFailureWhereItHappened) {
  struct Case {
    std::vector<const char*> arguments;
    const char* mat;
    bool present;
    const char* err;
    const char* out;
  };
  std::string past_dp;  // 2,001 matrices
  for (int i = 0; i <= 2001; ++i) past_dp += "1 ";
  const std::string exactly_32 = "1 " + std::string(32, 'q');
  const std::string exactly_32_err = "matchain: mat.txt:1:3: invalid number '" + exactly_32.substr(2) + "'\n";
  const Case cases[] = {
      {{}, "30 35\n 1q5 5", true, "matchain: mat.txt:2:2: invalid number '1q5'\n", ""},
      {{"--json"}, "30 35\n 1q5 5", true, "matchain: mat.txt:2:2: invalid number '1q5'\n",
       "{\"error\":{\"code\":106,\"message\":\"invalid number '1q5'\",\"offset\":7,\"length\":3,\"line\":2,"
       "\"column\":2}}\n"},
      {{}, "1 \xD0\xAB", true, "matchain: mat.txt:1:3: invalid number '\\xD0\\xAB'\n", ""},
      {{"--json"}, "7 0000000000000000000000000000000000000005", true,
       "matchain: mat.txt:1:3: invalid number '00000000000000000000000000000000...': longer than 32 bytes\n",
       "{\"error\":{\"code\":106,\"message\":\"invalid number '00000000000000000000000000000000...': longer "
       "than 32 bytes\",\"offset\":2,\"length\":33,\"line\":1,\"column\":3}}\n"},
      {{"--json", "x.txt"}, "5", true, "matchain: x.txt: a chain needs at least two dimensions\n",
       "{\"error\":{\"code\":107,\"message\":\"a chain needs at least two dimensions\"}}\n"},
      {{}, "", true, "matchain: mat.txt: a chain needs at least two dimensions\n", ""},
      {{"--json"}, "", false, "matchain: mat.txt: words for 2\n",
       "{\"error\":{\"code\":2,\"message\":\"words for 2\"}}\n"},
      // DEL is no printable byte; a token of exactly 32 bytes is whole, not cut.
      {{}, "1 2\x7F 3", true, "matchain: mat.txt:1:3: invalid number '2\\x7F'\n", ""},
      {{}, exactly_32.c_str(), true, exactly_32_err.c_str(), ""},
      // A quotation mark and a backslash of a token are escaped in the error object, once.
      {{"--json"}, "1 2\"3 4", true, "matchain: mat.txt:1:3: invalid number '2\"3'\n",
       "{\"error\":{\"code\":106,\"message\":\"invalid number '2\\\"3'\",\"offset\":2,\"length\":3,\"line\":1,"
       "\"column\":3}}\n"},
      {{"--json"}, "1 2\\3", true, "matchain: mat.txt:1:3: invalid number '2\\3'\n",
       "{\"error\":{\"code\":106,\"message\":\"invalid number '2\\\\3'\",\"offset\":2,\"length\":3,\"line\":1,"
       "\"column\":3}}\n"},
      {{"--json", "--algorithm", "dp"}, past_dp.c_str(), true,
       "matchain: mat.txt: a chain of 2001 matrices is past the 2000 that the dynamic programming orders\n",
       "{\"error\":{\"code\":108,\"message\":\"a chain of 2001 matrices is past the 2000 that the dynamic "
       "programming orders\"}}\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    fake::System.file.present = c.present;
    EXPECT_EQ(Run(c.arguments, c.mat), 1) << c.mat;
    EXPECT_EQ(err(), c.err) << c.mat;
    EXPECT_EQ(out(), c.out) << c.mat;
  }
}

TEST_F(RunChainTest, RefusesWhatIsPastItsLimitsAndSaysWhy) {
  // Past the DP's reach a zero dimension is Hu and Shing's too: the order across it costs 0.
  std::string long_chain;
  for (int i = 0; i <= 2001; ++i) long_chain += i == 7 ? "0 " : "1 ";
  EXPECT_EQ(Run({"--json"}, long_chain), 0) << err();
  EXPECT_NE(out().find("\n  \"count\":\"0\",\n"), std::string::npos);
  EXPECT_NE(out().find("\n  \"algorithm\":\"hu-shing\",\n"), std::string::npos);

  for (const char* method : {"--algorithm=hu-shing", "--algorithm=dp"}) {
    SetUp();
    EXPECT_EQ(Run({method, "--json"}, "3 -2 5 -1"), 1);
    EXPECT_EQ(err(), "matchain: mat.txt: dimension 2 is -2, a negative dimension\n");
    EXPECT_EQ(out(), "{\"error\":{\"code\":110,\"message\":\"dimension 2 is -2, a negative dimension\"}}\n");
  }

  SetUp();
  std::string positive;
  for (int i = 0; i <= 2001; ++i) positive += "1 ";
  EXPECT_EQ(Run({"--algorithm", "dp"}, positive), 1);
  EXPECT_EQ(err(), "matchain: mat.txt: a chain of 2001 matrices is past the 2000 that the dynamic "
                   "programming orders\n");

  SetUp();
  EXPECT_EQ(Run({"--tables", "--algorithm=hu-shing"}, "1 2 3"), 1);
  EXPECT_EQ(err(), "matchain: mat.txt: Hu and Shing's method fills no tables: --tables takes the dp\n");

  SetUp();
  std::string wide_table;
  for (int i = 0; i <= 101; ++i) wide_table += "2 ";
  EXPECT_EQ(Run({"--tables"}, wide_table), 1);
  EXPECT_EQ(err(), "matchain: mat.txt: the tables are shown for at most 100 matrices, not 101\n");
  EXPECT_EQ(out(), "");

  // 100 matrices are within the limit of the tables, both written and in the object.
  wide_table.resize(wide_table.size() - 2);
  struct Shown {
    const char* format;
    const char* tables;  // what the tables show first
  };
  for (const Shown shown : {Shown{"--tables", "(Mk+1 ... Mj)"}, Shown{"--json", "\"cost\":["}}) {
    SetUp();
    EXPECT_EQ(Run({shown.format}, wide_table), 0) << shown.format;
    EXPECT_EQ(err(), "") << shown.format;
    EXPECT_NE(out().find(shown.tables), std::string::npos) << shown.format << ": no tables";
  }
}

// An answer is whole or absent: every block it needs, the text's included, is taken before its
// first byte goes out, so a refused one leaves the error object alone (with --json) or nothing.
TEST_F(RunChainTest, AnAllocationRefusedAnywhereLeavesNoPartOfTheAnswer) {
  struct Case {
    const char* name;
    std::vector<const char*> arguments;
    std::string mat;
  };
  std::string tables, long_chain;
  for (int i = 0; i <= 30; ++i) tables += Digits(i % 13 + 1) + " ";
  for (int i = 0; i <= 3000; ++i) long_chain += Digits(i % 29 + 1) + " ";
  const Case cases[] = {{"the DP and its tables", {"--json"}, tables},
                        {"Hu and Shing's method", {"--json"}, long_chain},
                        {"the text", {}, long_chain}};
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(Run(c.arguments, c.mat), 0) << c.name;
    const std::string whole = out();
    const int needed = fake::System.allocations;
    for (int allocation = 0; allocation < needed; ++allocation) {
      SetUp();
      fake::System.fail_allocation = allocation;
      EXPECT_EQ(Run(c.arguments, c.mat), 1) << c.name << ", allocation " << allocation;
      const std::string prefix = "matchain: mat.txt: out of memory: ";
      ASSERT_EQ(err().substr(0, prefix.size()), prefix) << c.name << ", allocation " << allocation;
      const std::string message = err().substr(10, err().size() - 11);  // past "matchain: "
      const std::string object =
          "{\"error\":{\"code\":203,\"message\":\"" + message.substr(message.find("out of")) + "\"}}\n";
      EXPECT_EQ(out(), c.arguments.empty() ? "" : object) << c.name << ", allocation " << allocation;
    }
    SetUp();
    fake::System.fail_allocation = needed;
    EXPECT_EQ(Run(c.arguments, c.mat), 0) << c.name;
    EXPECT_EQ(out(), whole) << c.name;
  }
}

// The words say how much memory was asked, and for what.
TEST_F(RunChainTest, OutOfMemorySaysHowMuchWasAskedAndForWhat) {
  std::string long_chain;
  for (int i = 0; i <= 3000; ++i) long_chain += Digits(i % 29 + 1) + " ";
  struct Case {
    int allocation;
    const char* err;
  };
  const Case cases[] = {
      {0, "matchain: mat.txt: out of memory: 4.1 kB for 1024 numbers\n"},    // 4,096 bytes
      {2, "matchain: mat.txt: out of memory: 16.4 kB for 4096 numbers\n"},   // 16,384
      {5, "matchain: mat.txt: out of memory: 1.0 MB for the answer's text\n"},  // 1,048,576
  };
  for (const Case& c : cases) {
    SetUp();
    fake::System.fail_allocation = c.allocation;
    EXPECT_EQ(Run({}, long_chain), 1);
    EXPECT_EQ(err(), c.err);
  }
  SetUp();
  for (const int allocation : {3, 4}) {  // the order's cuts and bracketing, Hu and Shing's workspace
    SetUp();
    fake::System.fail_allocation = allocation;
    EXPECT_EQ(Run({}, long_chain), 1);
    EXPECT_NE(err().find(" kB for the order of 3000 matrices\n"), std::string::npos) << err();
  }
}

// The size in a memory failure is read as a person reads it: bytes below 1,000, then tenths of the
// largest unit reached. An order's cuts and bracketing take one block: 994 and 1,004 bytes for 111
// and 112 matrices, 999,490 and 999,502 for 84,217 and 84,218.
TEST_F(RunChainTest, AMemoryFailuresSizeTakesTheNextUnitAtItsThousand) {
  struct Case {
    int matrices;
    const char* size;
  };
  const Case cases[] = {{111, "994 bytes"}, {112, "1.0 kB"}, {84'217, "999.5 kB"}, {84'218, "1.0 MB"}};
  for (const Case& c : cases) {
    std::string mat;
    for (int i = 0; i <= c.matrices; ++i) mat += Digits(i % 29 + 1) + " ";
    SetUp();
    ASSERT_EQ(Run({}, mat), 0);
    const int needed = fake::System.allocations;
    std::vector<std::string> said;  // the failure of each allocation refused in turn
    for (int allocation = 0; allocation < needed; ++allocation) {
      SetUp();
      fake::System.fail_allocation = allocation;
      EXPECT_EQ(Run({}, mat), 1);
      said.push_back(err());
    }
    const std::string cuts = std::string("matchain: mat.txt: out of memory: ") + c.size + " for the order of " +
                             std::to_string(static_cast<long long>(c.matrices)) + " matrices\n";
    EXPECT_NE(std::find(said.begin(), said.end(), cuts), said.end()) << cuts;
  }
}

#if UINTPTR_MAX == UINT32_MAX
// On a 32-bit program, Hu and Shing's workspace of 45 million matrices of 128-bit counts is past
// what std::size_t counts: out of memory for all of it, never a workspace too small.
TEST_F(RunChainTest, AWorkspacePastTheAddressSpaceIsOutOfMemory) {
  constexpr std::size_t kMatrices = 45'000'000;
  std::string mat = "2147483647";
  mat.resize(mat.size() + 2 * kMatrices, ' ');
  for (std::size_t at = 11; at < mat.size(); at += 2) mat[at] = '1';
  EXPECT_EQ(Run({}, mat), 1);
  EXPECT_EQ(err(), "matchain: mat.txt: out of memory: 18.4 EB for the order of 45000000 matrices\n");
  EXPECT_EQ(out(), "");
}
#endif

// The blocks of lines that blank lines part.
std::vector<std::vector<std::string>> BlocksOf(const std::string& text) {
  std::vector<std::vector<std::string>> blocks(1);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end == at) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(text.substr(at, end - at));
    }
    at = end + 1;
  }
  return blocks;
}

// The numbers of a line that blanks part, each with the column just past it.
struct Field {
  long long value;
  std::size_t end;
};
std::vector<Field> FieldsOf(const std::string& line) {
  std::vector<Field> fields;
  for (std::size_t at = 0; (at = line.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string field = line.substr(at, end - at);
    const bool number = field.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_TRUE(number) << "not a number: " << field << " in " << line;
    fields.push_back({number ? std::stoll(field) : -1, end});
    at = end;
  }
  return fields;
}

// Checks a grid of n matrices whose columns are `first` ... n and whose row i begins at column
// i + first - 1: the heading reads back the column numbers apart, and every row its number and then
// each value under its column's number. Gives where the columns end.
std::vector<std::size_t> CheckGrid(const std::vector<std::string>& grid, int n, int first) {
  std::vector<std::size_t> ends;
  const std::vector<Field> heading = FieldsOf(grid.at(0));
  for (const Field& field : heading) ends.push_back(field.end);
  EXPECT_EQ(static_cast<int>(heading.size()), n - first + 1) << grid[0];
  for (std::size_t k = 0; k < heading.size(); ++k) {
    EXPECT_EQ(heading[k].value, first + static_cast<int>(k)) << grid[0];
  }
  EXPECT_EQ(static_cast<int>(grid.size()), n - first + 2);
  for (std::size_t row = 1; row < grid.size(); ++row) {
    const std::vector<Field> fields = FieldsOf(grid[row]);
    EXPECT_EQ(fields.size(), heading.size() - row + 2) << grid[row];
    if (fields.size() != heading.size() - row + 2) continue;
    EXPECT_EQ(fields[0].value, static_cast<long long>(row)) << grid[row];
    for (std::size_t k = 1; k < fields.size(); ++k) {
      EXPECT_EQ(fields[k].end, ends[row + k - 2]) << "row " << row << ", value " << k << ": " << grid[row];
    }
  }
  return ends;
}

// A table is a grid when one fits the screen: its columns as wide as the widest value with two
// blanks between them, else with one, else each as wide as its own widest with two, else with one;
// past that, one line a sub-chain. Chains found by search where the layouts differ.
TEST_F(RunChainTest, LaysOutATableAsTheFirstGridThatFitsElseAsAList) {
  struct Case {
    const char* mat;
    bool grid;
    bool uniform;       // columns of one width
    std::size_t width;  // of the cost grid's widest line
  };
  const Case cases[] = {
      {"61 44 82 49 76 70 32 22 29 72 6 14", true, true, 79},       // one blank, exactly 79 columns
      {"62 100 55 81 56 51 18 14 67 68 15 62 1", false, false, 0},  // the narrowest grid is 80
      {"8 5 5 4 4 9 7 6 8 5 6 6 5 7 4 7 3", true, false, 73},       // only uneven with one blank fits
      {"5 1 3 10 9 1 8 6 7 7 8 4 3 10 9", true, true, 72},          // uneven with two blanks fits too
      {"11 31 59 17 57 37 100 83 54 79 45 41 0", true, false, 73},  // 10 ... 12 wider than their values
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22", false, false, 0},  // 21: lists
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mat);
    SetUp();
    ASSERT_EQ(Run({"--tables"}, c.mat), 0);
    const std::vector<std::vector<std::string>> blocks = BlocksOf(out());
    ASSERT_EQ(blocks.size(), 7u) << out();  // the figures, then a heading and a table each
    const std::vector<std::string>& costs = blocks[4];
    const int n = static_cast<int>(FieldsOf(c.mat).size()) - 1;
    if (c.grid) {
      const std::vector<std::size_t> ends = CheckGrid(costs, n, 1);
      std::size_t widest = 0;
      for (const std::string& line : costs) widest = std::max(widest, line.size());
      EXPECT_EQ(widest, c.width);
      bool uniform = true;
      for (std::size_t k = 2; k < ends.size(); ++k) uniform = uniform && ends[k] - ends[k - 1] == ends[1] - ends[0];
      EXPECT_EQ(uniform, c.uniform);
    } else {
      EXPECT_EQ(costs.at(0).rfind("M1 ... M1 ", 0), 0u) << costs[0];
    }
    // The cuts: a grid up to 20 matrices, each row shifted right by a column, else a list of the
    // sub-chains of two matrices and more, their values in one column past the longest name.
    const std::vector<std::string>& cuts = blocks[6];
    if (n <= 20) {
      CheckGrid(cuts, n, 2);
    } else {
      const std::string name = "M" + Digits(n) + " ... M" + Digits(n);
      EXPECT_EQ(cuts.at(0), "M1 ... M2" + std::string(name.size() - 7, ' ') + "1");
      EXPECT_EQ(cuts.back(), "M" + Digits(n - 1) + " ... M" + Digits(n) + "  " + Digits(n - 1));
    }
  }
}

// Past the DP's reach a chain of positive dimensions goes to Hu and Shing's method, which gives
// the same least count; so does a short one where the user names it. Its JSON says which method,
// and has no costliest count and no tables.
TEST_F(RunChainTest, HuShingOrdersLongChainsAndWhereItIsNamed) {
  std::string mat;
  std::mt19937 random(11);
  for (int i = 0; i <= 300; ++i) mat += Digits(static_cast<long long>(random() % 50 + 1)) + " ";
  EXPECT_EQ(Run({"--json"}, mat), 0);
  const std::string dp = out();
  const std::size_t count = dp.find("\"count\":");
  const std::string least = dp.substr(count, dp.find('\n', count) - count);

  SetUp();
  EXPECT_EQ(Run({"--json", "--algorithm=hu-shing"}, mat), 0);
  EXPECT_NE(out().find(least), std::string::npos) << least;
  EXPECT_NE(out().find("\n  \"worst\":null,\n  \"algorithm\":\"hu-shing\",\n  \"cost\":null,\n"
                       "  \"split\":null\n}\n"),
            std::string::npos);

  SetUp();
  std::string long_chain;
  for (int i = 0; i <= 2500; ++i) long_chain += Digits(i % 9 + 2) + " ";
  EXPECT_EQ(Run({"--json"}, long_chain), 0);
  EXPECT_NE(out().find("\"algorithm\":\"hu-shing\""), std::string::npos);
  EXPECT_EQ(err(), "");
}

// A refused standard output is told nothing more: no error object follows what it refused.
TEST_F(RunChainTest, ARefusedOutputIsReportedOnStandardErrorAlone) {
  fake::System.output.fail_write = 0;
  fake::System.output.fail_code = NumberOnly(28);
  EXPECT_EQ(Run({"--json"}, "30 35 15 5 10 20 25"), 1);
  EXPECT_EQ(err(), "matchain: standard output: words for " + Digits(NumberOnly(28)) + "\n");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(fake::System.output.writes, 1);

  SetUp();
  fake::System.output.kind = platform::FileKind::kInvalid;  // no standard output at all
  EXPECT_EQ(Run({"--json"}, "30 35 15 5 10 20 25"), 1);
  EXPECT_EQ(err(), "matchain: standard output cannot be written\n");
}

// A long text goes out in blocks where lines end in CR LF as where they end in LF, and the first
// refused block ends the run.
TEST_F(RunChainTest, WritesALongTextInBlocksAndStopsAtTheFirstRefusal) {
  std::vector<std::string> dims;
  for (int d = 1; d <= 97; ++d) dims.push_back(Digits(d) + " ");
  std::string mat;
  for (int i = 0; i <= 150000; ++i) mat += dims[static_cast<std::size_t>(i % 97)];
  ASSERT_EQ(Run({}, mat), 0);
  std::string crlf;
  crlf.reserve(2 * out().size());
  for (const char c : out()) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ASSERT_GT(crlf.size(), ReportText::kDrainSize);

  SetUp();
  fake::System.line_end = "\r\n";
  EXPECT_EQ(Run({}, mat), 0);
  EXPECT_TRUE(out() == crlf);  // not printed: megabytes
  EXPECT_LE(fake::System.output.writes, static_cast<int>(crlf.size() / (16 * 1024)) + 1);

  for (const char* line_end : {"\n", "\r\n"}) {
    SetUp();
    fake::System.line_end = line_end;
    fake::System.output.fail_write = 1;
    fake::System.output.fail_code = NumberOnly(32);
    EXPECT_EQ(Run({}, mat), 1);
    EXPECT_EQ(err(), "matchain: standard output: words for " + Digits(NumberOnly(32)) + line_end);
    EXPECT_EQ(fake::System.output.writes, 2) << "no write after the refused one";
  }
}

TEST_F(RunChainTest, AUsageErrorIsOneLineAndExitCodeTwo) {
  EXPECT_EQ(Run({"--json", "--tables"}, "1 2"), 2);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(err().find('\n'), err().size() - 1) << err();
  EXPECT_NE(err().find("'--tables'"), std::string::npos) << err();
  EXPECT_NE(err().find("matchain --help"), std::string::npos) << err();
  EXPECT_EQ(fake::System.opens, 0);
}

// On a terminal a long computation shows how far it has come and erases the line at the end; a
// pipe gets nothing.
TEST_F(RunChainTest, ShowsProgressOnlyOnATerminal) {
  std::string mat;
  for (int i = 0; i < 200; ++i) mat += Digits(i % 7 + 1) + " ";
  fake::System.error.kind = platform::FileKind::kUtf8Terminal;
  fake::System.milliseconds_step = 10;  // every look at the clock finds 10 ms gone
  EXPECT_EQ(Run({"--json"}, mat), 0);
  // The DP tells after each of its 199 rows, from the last up, how many of its steps (a cut tried
  // in a cell) are done: m(m + 1)(m + 2)/6 after m + 1 rows. The clock is looked at once at the
  // start and once at each telling, so the 100th finds the first second gone. The first line is
  // then 12 %, not the 0 % that all of the first 25 rows give, so a line begun too early shows.
  // From then on each new percentage, once.
  const auto steps = [](std::int64_t m) { return m * (m + 1) * (m + 2) / 6; };
  std::string shown;
  for (int row = 100, last = -1; row <= 199; ++row) {
    const int percent = static_cast<int>(steps(row - 1) * 100 / steps(198));
    if (percent != last) shown += "\rmatchain: " + Digits(percent) + "%";
    last = percent;
  }
  EXPECT_EQ(err(), shown + "\r                \r");

  SetUp();
  fake::System.milliseconds_step = 400;
  EXPECT_EQ(Run({"--json"}, mat), 0);
  EXPECT_EQ(err(), "");
}

}  // namespace
}  // namespace matchain
