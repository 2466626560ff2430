#include "solver/chain_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <vector>

#include "matchain/matchain.h"
#include "solver/chain_work.h"
#include "tests/support/bracketings.h"

namespace matchain {

using internal::Count;

void PrintTo(const SplitRecord& r, std::ostream* os) {
  *os << '(' << r.leftFrom << ", " << r.leftTo << ", " << r.rightFrom << ", " << r.rightTo << ')';
}

namespace {

constexpr Dimensions kExample = {30, 35, 15, 5, 10, 20, 25, 40, 10, 5};

struct Tables {
  CostTable cost;
  SplitTable split;
};

Tables Fill(const Dimensions& dims) {
  Tables tables;
  FillTables(dims, tables.cost, tables.split);
  return tables;
}

SplitRecord CutAt(int first, int cut, int last) { return {first, cut, cut + 1, last}; }

TEST(MinDefined, PrefersAValueToNoValueAndTheSmallerOfTwo) {
  const CostCell none;
  EXPECT_EQ(MinDefined(CostCell(3), CostCell(5)), CostCell(3));
  EXPECT_EQ(MinDefined(CostCell(5), CostCell(3)), CostCell(3));
  EXPECT_EQ(MinDefined(CostCell(4), CostCell(4)), CostCell(4));
  EXPECT_EQ(MinDefined(CostCell(-1), CostCell(0)), CostCell(-1));  // -1 is a count like any other
  EXPECT_EQ(MinDefined(CostCell(7), none), CostCell(7));
  EXPECT_EQ(MinDefined(none, CostCell(-1)), CostCell(-1));
  EXPECT_EQ(MinDefined(none, none), none);
}

TEST(FillTables, FindsTheBestCutOfEveryPrefixOfTheExample) {
  const Tables tables = Fill(kExample);
  const int cuts[] = {1, 1, 3, 3, 3, 3, 3, 1};  // for last = 2 ... 9
  for (int last = 2; last <= static_cast<int>(std::size(cuts)) + 1; ++last) {
    EXPECT_EQ(tables.split.at(1, last), CutAt(1, cuts[last - 2], last)) << "last " << last;
  }
  EXPECT_EQ(tables.split.at(1, 1), SplitRecord{});
  // M1 M2 M3: (M1 (M2 M3)) costs 35*15*5 + 30*35*5 = 7875.
  EXPECT_EQ(tables.cost.at(1, 3), CostCell(7875));
}

TEST(FillTables, LeavesTheDiagonalAtZeroAndBelowItEmpty) {
  const Tables tables = Fill(kExample);
  for (int first = 1; first <= kMatrixCount; ++first) {
    EXPECT_EQ(tables.cost.at(first, first), CostCell(0));
    EXPECT_EQ(tables.split.at(first, first), SplitRecord{});
    for (int last = 1; last < first; ++last) {
      EXPECT_EQ(tables.cost.at(first, last), CostCell());
      EXPECT_EQ(tables.split.at(first, last), SplitRecord{});
    }
  }
}

TEST(FillTables, GivesTiesToTheLargestCut) {
  Dimensions sevens;
  sevens.fill(7);
  const Tables equal = Fill(sevens);
  for (int first = 1; first <= kMatrixCount; ++first) {
    for (int last = first + 1; last <= kMatrixCount; ++last) {
      EXPECT_EQ(equal.cost.at(first, last), CostCell((last - first) * 343));
      EXPECT_EQ(equal.split.at(first, last), CutAt(first, last - 1, last));
    }
  }
  // Every product through the zero column of M4 costs nothing: M1 ... M4 ties at cuts 1 ... 3.
  const Tables zero = Fill({5, 5, 5, 5, 0, 5, 5, 5, 5, 5});
  EXPECT_EQ(zero.cost.at(1, 4), CostCell(0));
  EXPECT_EQ(zero.split.at(1, 4), CutAt(1, 1, 4));
  EXPECT_EQ(zero.split.at(1, 5), CutAt(1, 4, 5));
}

TEST(FillTables, CountsExactlyWherePlain32BitArithmeticWouldWrap) {
  // 65537 * 65535 * 1 is 2^32 - 1: -1 once wrapped to 32 bits.
  const Tables tables = Fill({65537, 65535, 1, 65537, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(tables.cost.at(1, 2), CostCell(Count{4294967295}));
  EXPECT_EQ(tables.cost.at(2, 3), CostCell(Count{4294967295}));
  EXPECT_EQ(tables.split.at(1, 3), CutAt(1, 2, 3));
  EXPECT_EQ(tables.split.at(1, 4), CutAt(1, 1, 4));

  const std::int32_t big = 2147483647;
  const Tables largest = Fill({big, big, big, big, big, big, big, big, big, big});
  const Count cube = Count{big} * big * big;
  EXPECT_EQ(largest.cost.at(1, 9), CostCell(cube * 8));
  const std::int32_t small = -2147483647 - 1;
  const Tables smallest = Fill({small, small, small, small, small, small, small, small, small, small});
  EXPECT_EQ(smallest.cost.at(1, 9), CostCell(Count{small} * small * small * 8));
}

TEST(FillTables, MatchesTheCheapestOfAllBracketingsOfEveryPrefix) {
  std::mt19937 random(20261231);
  // Fixed chains first. In the first, M2 M3 costs exactly -1, whose low 64 bits are all ones, and
  // (M1 M2) M3, at -2, is the cheapest of M1 ... M3.
  const Dimensions fixed[] = {{1, 1, -1, 1, 1, 1, 1, 1, 1, 1}};
  for (int trial = 0; trial < 60; ++trial) {
    const Dimensions dims =
        trial < static_cast<int>(std::size(fixed)) ? fixed[trial] : RandomDimensions(random);
    const Tables tables = Fill(dims);
    for (int last = 2; last <= kMatrixCount; ++last) {
      const std::vector<CountedBracketing> all = AllBracketings(dims, 1, last);
      CountedBracketing best = all.front();
      for (const CountedBracketing& b : all) {
        if (b.cost < best.cost || (b.cost == best.cost && b.cut > best.cut)) best = b;
      }
      ASSERT_EQ(tables.cost.at(1, last), CostCell(best.cost)) << "trial " << trial << " last " << last;
      ASSERT_EQ(tables.split.at(1, last), CutAt(1, best.cut, last)) << "trial " << trial;
    }
  }
}

// The nine-matrix tables are those of the DP of any length, cut for cut, for ten numbers of any
// size; so are the costliest count and the cheapest bracketing that the options show.
TEST(NineMatrixTables, AreTheDpOfAnyLengthForTenNumbers) {
  const auto exact = [](const Count& count) { return Int128{count.high(), count.low()}; };
  std::mt19937 random(7);
  for (int trial = 0; trial < 50; ++trial) {
    Dimensions nine{};
    for (std::int32_t& d : nine) {  // 0 ... 2^31 - 1: the library takes no negative dimension
      d = trial % 2 == 0 ? static_cast<std::int32_t>(random() % 4) : static_cast<std::int32_t>(random() >> 1);
    }
    CostTable cost;
    SplitTable split;
    FillTables(nine, cost, split);
    ChainWork work;
    WorkOut(nine, cost, split, work);
    const std::vector<std::int64_t> dims(nine.begin(), nine.end());
    const ChainTables tables = TablesOf(dims);
    ASSERT_TRUE(tables.ok());
    for (int first = 1; first <= kMatrixCount; ++first) {
      for (int last = first; last <= kMatrixCount; ++last) {
        EXPECT_EQ(tables.cost(first, last), exact(*cost.at(first, last))) << trial;
        if (first < last) {
          EXPECT_EQ(tables.cut(first, last), split.at(first, last).leftTo) << trial;
        }
      }
    }
    OrderOptions with_worst;
    with_worst.method = Method::kDp;
    with_worst.worst = true;
    const ChainOrder order = OrderChain(dims, with_worst);
    EXPECT_EQ(order.worst(), exact(work.prefixes[kMatrixCount - 1].worst)) << trial;
    EXPECT_EQ(order.bracketing(), work.prefixes[kMatrixCount - 1].cheapest.text()) << trial;
  }
}

}  // namespace
}  // namespace matchain
