#include "solver/bracket_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "solver/chain_tables.h"
#include "tests/support/test_support.h"

namespace matchain {
namespace {

class BracketSlotsTest : public FakeSystemTest {
 protected:
  // The listing (lines joined by " / ") and the expression for `dims`.
  std::pair<std::string, std::string> Solve(const Dimensions& dims) {
    fake::System.output = fake::FakeOutput{};
    CostTable cost;
    SplitTable split;
    FillTables(dims, cost, split);
    BracketSlots slots{};
    ConsoleOut out;
    ListPrefixCuts(split, slots, out);
    out.Flush();
    std::string listing = fake::System.output.bytes;
    for (std::size_t at; (at = listing.find("\r\n")) != std::string::npos;) {
      listing.replace(at, 2, at + 2 == listing.size() ? "" : " / ");
    }
    GrowableText expression;
    EXPECT_TRUE(BuildExpression(slots, expression));
    return {listing, std::string(expression.view())};
  }
};

TEST_F(BracketSlotsTest, ListsEveryPrefixCutAndOverlaysThemInTheExpression) {
  struct Case {
    Dimensions dims;
    const char* listing;
    const char* expression;
  };
  const Case cases[] = {
      {{4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       "0 0 0 0 / 1 1 2 2 / 1 2 3 3 / 1 3 4 4 / 1 4 5 5 / 1 5 6 6 / 1 6 7 7 / 1 7 8 8 / 1 8 9 9",
       "(((((((M1M2)M3)M4)M5)M6)M7)M8)M9"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "0 0 0 0 / 1 1 2 2 / 1 2 3 3 / 1 3 4 4 / 1 4 5 5 / 1 5 6 6 / 1 6 7 7 / 1 7 8 8 / 1 8 9 9",
       "(((((((M1M2)M3)M4)M5)M6)M7)M8)M9"},
      {{30, 35, 15, 5, 10, 20, 25, 40, 10, 5},
       "0 0 0 0 / 1 1 2 2 / 1 1 2 3 / 1 3 4 4 / 1 3 4 5 / 1 3 4 6 / 1 3 4 7 / 1 3 4 8 / 1 1 2 9",
       "(((((M1((M2M3))))))((((M4M5)M6)M7)M8)M9)"},
      {{5, 5, 5, 5, 0, 5, 5, 5, 5, 5},
       "0 0 0 0 / 1 1 2 2 / 1 2 3 3 / 1 1 2 4 / 1 4 5 5 / 1 4 5 6 / 1 4 5 7 / 1 4 5 8 / 1 4 5 9",
       "((((((M1(M2)M3M4))))))((((M5M6)M7)M8)M9)"},
      // Counted exactly, M1 M2 and M2 M3 keep their cuts where 32-bit counts would lose them.
      {{65537, 65535, 1, 65537, 1, 1, 1, 1, 1, 1},
       "0 0 0 0 / 1 1 2 2 / 1 2 3 3 / 1 1 2 4 / 1 1 2 5 / 1 1 2 6 / 1 1 2 7 / 1 1 2 8 / 1 1 2 9",
       "(M1((((((M2)M3M4)M5)M6)M7)M8)M9)"},
  };
  for (const Case& c : cases) {
    const auto [listing, expression] = Solve(c.dims);
    EXPECT_EQ(listing, c.listing) << c.expression;
    EXPECT_EQ(expression, c.expression);
  }
}

TEST(BracketSlot, KeepsTheFirstFiftyBytesOfEveryUpdate) {
  BracketSlot slot;
  for (int i = 0; i < 49; ++i) slot.Append('(');
  slot.Prepend(')');
  EXPECT_EQ(slot.text(), ")" + std::string(49, '('));
  slot.Append('(');  // the slot is full: the appended bracket is cut
  slot.Prepend(')');  // the last bracket falls off the end
  EXPECT_EQ(slot.text(), "))" + std::string(48, '('));
}

TEST(BracketSlot, PutsLaterClosingBracketsInFrontAndLaterOpeningOnesBehind) {
  BracketSlots slots{};
  AddPrefixCut({1, 2, 3, 4}, slots);  // (M1 M2)(M3 M4)
  AddPrefixCut({1, 1, 2, 3}, slots);  // M1 (M2 M3)
  GrowableText expression;
  ASSERT_TRUE(BuildExpression(slots, expression));
  std::string expected = "(M1(M2)(M3)M4)";
  for (int i = 5; i <= kMatrixCount; ++i) {
    expected += 'M';
    expected += std::to_string(i);
  }
  EXPECT_EQ(expression.view(), expected);
}

// Lives as long as the process, as the program's own text does.
GrowableText long_text;

TEST(GrowableText, KeepsEveryByteAsItOutgrowsItsPlaceAndTheHeap) {
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    const std::string piece(static_cast<std::size_t>(i % 7 + 1), static_cast<char>('a' + i % 26));
    ASSERT_TRUE(long_text.Append(piece));
    expected += piece;
  }
  EXPECT_EQ(long_text.view(), expected);  // past the 256 bytes in place, and grown more than once
  long_text.Clear();
  ASSERT_TRUE(long_text.Append("x"));
  EXPECT_EQ(long_text.view(), "x");
}

TEST(GrowableText, RefusesATextNoMemoryCouldHoldAndKeepsWhatItHas) {
  GrowableText text;
  ASSERT_TRUE(text.Append("kept"));
  // Never read: the size alone is refused, before any memory is asked for.
  const std::string_view impossible("x", static_cast<std::size_t>(-1) / 2 + 2);
  EXPECT_FALSE(text.Append(impossible));
  EXPECT_EQ(text.view(), "kept");
}

}  // namespace
}  // namespace matchain
