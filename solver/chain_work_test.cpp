#include "solver/chain_work.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bracketing_reader.h"
#include "tests/support/bracketings.h"
#include "tests/support/digits.h"

namespace matchain {

using internal::Count;
namespace {

constexpr Dimensions kExample = {30, 35, 15, 5, 10, 20, 25, 40, 10, 5};

struct Worked {
  CostTable cost;
  SplitTable split;
  ChainWork work;
};

Worked WorkOutFor(const Dimensions& dims) {
  Worked w;
  FillTables(dims, w.cost, w.split);
  WorkOut(dims, w.cost, w.split, w.work);
  return w;
}

// `kind` and `trial` name the chain in a failure.
void CheckAgainstEveryBracketing(const Dimensions& dims, const char* kind, int trial) {
  const ::testing::Message what = ::testing::Message() << kind << " chain " << trial;
  const Worked w = WorkOutFor(dims);
  for (int last = 1; last <= kMatrixCount; ++last) {
    const PrefixWork& prefix = w.work.prefixes[last - 1];
    const std::vector<CountedBracketing> all = AllBracketings(dims, 1, last);
    Count least = all.front().cost;
    Count most = all.front().cost;
    for (const CountedBracketing& b : all) {
      if (b.cost < least) least = b.cost;
      if (most < b.cost) most = b.cost;
    }
    Count left_to_right = 0;
    for (int k = 2; k <= last; ++k) {
      left_to_right = left_to_right + Count{dims[0]} * dims[static_cast<std::size_t>(k - 1)] *
                                          dims[static_cast<std::size_t>(k)];
    }
    ASSERT_EQ(prefix.count, least) << what << " M1 ... M" << last;
    ASSERT_EQ(prefix.worst, most) << what << " M1 ... M" << last;
    ASSERT_EQ(prefix.leftToRight, left_to_right) << what << " M1 ... M" << last;
    ASSERT_EQ(prefix.cut, w.split.at(1, last)) << what;
    BracketingReader reader(prefix.cheapest.text(), dims, [&](int first, int cut, int to) {
      EXPECT_EQ(w.split.at(first, to).leftTo, cut)
          << "not the recorded cut of M" << first << " ... M" << to << " in " << prefix.cheapest.text();
    });
    ASSERT_EQ(reader.CountOf(last), prefix.count) << what << " " << prefix.cheapest.text();
  }
}

TEST(WorkOut, GivesTheExamplesFigures) {
  const Worked w = WorkOutFor(kExample);
  const PrefixWork& whole = w.work.prefixes[8];
  EXPECT_EQ(whole.count, Count{19000});
  EXPECT_EQ(whole.cheapest.text(), "M1(M2(M3(((((M4M5)M6)M7)M8)M9)))");
  EXPECT_EQ(whole.leftToRight, Count{84000});
  EXPECT_EQ(whole.worst, Count{122250});
  const PrefixWork& three = w.work.prefixes[2];
  EXPECT_EQ(three.count, Count{7875});
  EXPECT_EQ(three.cheapest.text(), "M1(M2M3)");
  EXPECT_EQ(three.worst, Count{18000});
  const PrefixWork& one = w.work.prefixes[0];
  EXPECT_EQ(one.count, Count{0});
  EXPECT_EQ(one.cheapest.text(), "M1");
  EXPECT_EQ(one.leftToRight, Count{0});
  EXPECT_EQ(one.worst, Count{0});
  EXPECT_EQ(one.cut, SplitRecord{});
}

TEST(WorkOut, AgreesWithEveryBracketingOfEveryPrefix) {
  std::mt19937 random(20261231);
  for (int trial = 0; trial < 40; ++trial) {
    CheckAgainstEveryBracketing(RandomDimensions(random), "random", trial);
  }
}

// Where cuts tie the largest wins, down every sub-chain: the reader holds each product of the
// cheapest bracketing to the split table's cut.
TEST(WorkOut, FollowsTheLargestOfTiedCutsDownEverySubChain) {
  const Worked equal = WorkOutFor({7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
  EXPECT_EQ(equal.work.prefixes[8].cheapest.text(), "(((((((M1M2)M3)M4)M5)M6)M7)M8)M9");
  EXPECT_EQ(equal.work.prefixes[8].count, equal.work.prefixes[8].worst);
  std::mt19937 random(31122026);
  for (int trial = 0; trial < 40; ++trial) {
    CheckAgainstEveryBracketing(TiedDimensions(random), "tied", trial);
  }
}

TEST(Bracketing, HoldsTheLongestBracketingOfTheChain) {
  // Every factor but the whole bracketed: a chain cut always after its first matrix.
  SplitTable split{};
  for (int first = 1; first <= kMatrixCount; ++first) {
    for (int last = first + 1; last <= kMatrixCount; ++last) split.at(first, last) = {first, first, first + 1, last};
  }
  Bracketing text;
  CheapestBracketing(split, kMatrixCount, text);
  // M1(M2(M3( ... (M8M9) ... ))): each name but the last two opens a bracket, closed at the end.
  std::string right_leaning;
  for (int i = 1; i <= kMatrixCount; ++i) {
    if (i > 1 && i < kMatrixCount) right_leaning += '(';
    right_leaning += 'M';
    right_leaning += Digits(i);
  }
  right_leaning.append(static_cast<std::size_t>(kMatrixCount > 2 ? kMatrixCount - 2 : 0), ')');
  EXPECT_EQ(text.text(), right_leaning);
  // and the deepest left-leaning one, of the same length
  for (int first = 1; first <= kMatrixCount; ++first) {
    for (int last = first + 1; last <= kMatrixCount; ++last) split.at(first, last) = {first, last - 1, last, last};
  }
  CheapestBracketing(split, kMatrixCount, text);
  EXPECT_EQ(text.text().size(), Bracketing::kCapacity);
}

}  // namespace
}  // namespace matchain
