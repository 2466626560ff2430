#include "chain/hu_shing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/chain_judge.h"

namespace matchain::internal {

void PrintTo(const Count& c, std::ostream* os);  // in count_test.cpp

namespace {

using Dims = std::vector<std::int32_t>;
using judge::RunHuShing;

constexpr std::int32_t kMaxDim = 2147483647;

// The dims for a failure's message, the first 60 of a long chain.
std::string Show(const Dims& dims) {
  std::ostringstream text;
  for (std::size_t i = 0; i < dims.size() && i < 60; ++i) text << dims[i] << ' ';
  if (dims.size() > 60) text << "... (" << dims.size() << " dims)";
  return text.str();
}

// The seed of a random test: HU_SHING_SEED when set, else a fixed one; printed either way.
std::uint32_t Seed(std::uint32_t fixed) {
  const char* text = std::getenv("HU_SHING_SEED");
  const std::uint32_t seed =
      text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fixed;
  std::cout << "seed " << seed << " (set HU_SHING_SEED to change it)\n";
  return seed;
}

using judge::RandomDims;

// The count matches the DP's and the cuts form a bracketing with that count.
void ExpectAgreesWithJudge(const Dims& dims) {
  const judge::Ordering got = RunHuShing(dims);
  EXPECT_EQ(got.count, judge::LeastCount(dims)) << Show(dims);
  EXPECT_EQ(judge::CountOfCuts(dims, got.cuts), std::optional<Count>(got.count)) << Show(dims);
}

void CheckTinyChains(std::uint32_t seed, int chains) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> length(2, 40);
  std::uniform_int_distribution<std::int32_t> top(1, 3);
  for (int c = 0; c < chains && !::testing::Test::HasFailure(); ++c) {
    ExpectAgreesWithJudge(RandomDims(random, length(random), 1, top(random)));
  }
}

// Dims 1 ... 3: ties everywhere, where supporting weights meet exactly. A sample: the full
// 100,000 chains and more are scripts/check-hu-shing.sh's.
TEST(HuShing, AgreesWithTheJudgeOnTinyDimensions) { CheckTinyChains(Seed(20261231), 20000); }

TEST(HuShing, AgreesWithTheJudgeOnDimensionsUpToTheLargest) {
  std::mt19937 random(Seed(7));
  struct Range {
    std::int32_t low, high;
  };
  const Range ranges[] = {{1, kMaxDim}, {kMaxDim - 3, kMaxDim}, {1, 1000}, {1000000, 1000010}};
  std::uniform_int_distribution<std::size_t> length(2, 500);
  for (const Range& range : ranges) {
    for (int c = 0; c < 3; ++c) {
      ExpectAgreesWithJudge(RandomDims(random, length(random), range.low, range.high));
    }
  }
  // Short chains of huge dims, and some 1s among them, many times over.
  std::uniform_int_distribution<std::size_t> short_length(2, 12);
  for (int c = 0; c < 3000 && !HasFailure(); ++c) {
    Dims dims = RandomDims(random, short_length(random), kMaxDim - 2, kMaxDim);
    for (std::int32_t& d : dims) {
      if (random() % 4 == 0) d = 1 + static_cast<std::int32_t>(random() % 3);
    }
    ExpectAgreesWithJudge(dims);
  }
}

// The largest dim with which a chain of n matrices fits 64-bit counts.
std::int32_t MostFor64Bits(std::size_t n) {
  std::int32_t most = 1, too_big = 1 << 21;
  while (too_big - most > 1) {
    const std::int32_t middle = most + (too_big - most) / 2;
    (FitsIn64Bits(Dims(n + 1, middle)) ? most : too_big) = middle;
  }
  return most;
}

// The 64-bit width right at its bound, (n - 1) * max^3 just under 2^63: against the DP on short
// chains, against the 128-bit width on a long one.
TEST(HuShing, AgreesWithTheJudgeAtTheLimitOf64Bits) {
  std::mt19937 random(Seed(11));
  for (std::size_t n = 2; n <= 30; ++n) {
    const std::int32_t most = MostFor64Bits(n);
    for (int c = 0; c < 20; ++c) {
      const Dims dims = RandomDims(random, n, most - 2, most);
      ASSERT_TRUE(FitsIn64Bits(dims));
      ExpectAgreesWithJudge(dims);
      EXPECT_EQ(RunHuShing<std::int64_t>(dims).count, RunHuShing<Count>(dims).count) << Show(dims);
    }
  }
  const std::size_t n = 100000;
  const std::int32_t most = MostFor64Bits(n);
  for (const std::int32_t least : {most - 2, most / 2}) {
    const Dims dims = RandomDims(random, n, least, most);
    const judge::Ordering narrow = RunHuShing<std::int64_t>(dims);
    const judge::Ordering wide = RunHuShing<Count>(dims);
    EXPECT_EQ(narrow.count, wide.count) << "dims " << least << " ... " << most;
    EXPECT_EQ(narrow.cuts, wide.cuts) << "dims " << least << " ... " << most;
  }
}

TEST(HuShing, FitsInt64ExactlyBelowTheBound) {
  struct Case {
    std::size_t matrices;
    std::int32_t most;
    bool fits;
  };
  const Case cases[] = {
      {2, (1 << 21) - 1, true},
      {2, 1 << 21, false},  // 1 * 2^63
      {9, (1 << 20) - 1, true},
      {9, 1 << 20, false},  // 8 * 2^60
      {1, kMaxDim, true},   // no product at all
      {5, 1, true},
  };
  for (const Case& c : cases) {
    Dims dims(c.matrices + 1, 1);
    dims[c.matrices / 2] = c.most;
    EXPECT_EQ(FitsIn64Bits(dims), c.fits) << c.matrices << " matrices, max " << c.most;
  }
}

// Shapes that catch ordering code out: equal weights, a lone smallest vertex anywhere, runs up and
// down, zig-zags, valleys and peaks, the shortest chains.
TEST(HuShing, AgreesWithTheJudgeOnShapes) {
  struct Shape {
    const char* name;
    std::function<std::int32_t(std::size_t i, std::size_t n)> dim;
  };
  const auto i32 = [](std::size_t v) { return static_cast<std::int32_t>(v); };
  const Shape shapes[] = {
      {"all equal", [](std::size_t, std::size_t) { return 5; }},
      {"increasing", [&](std::size_t i, std::size_t) { return i32(i + 1); }},
      {"decreasing", [&](std::size_t i, std::size_t n) { return i32(n - i + 1); }},
      {"increasing by steps", [&](std::size_t i, std::size_t) { return i32(i / 3 + 1); }},
      {"squares", [&](std::size_t i, std::size_t) { return i32((i + 1) * (i + 1)); }},
      {"zig-zag", [&](std::size_t i, std::size_t) { return i32(i % 2 == 0 ? 2 : 9); }},
      {"zig-zag rising",
       [&](std::size_t i, std::size_t) { return i32(i % 2 == 0 ? i + 1 : 3 * i + 5); }},
      {"valley", [&](std::size_t i, std::size_t n) { return i32(i < n / 2 ? n - i : i + 1); }},
      {"peak", [&](std::size_t i, std::size_t n) { return i32(i < n / 2 ? i + 1 : n - i + 1); }},
      {"smallest first", [&](std::size_t i, std::size_t) { return i32(i == 0 ? 1 : 50 + i % 7); }},
      {"smallest last", [&](std::size_t i, std::size_t n) { return i32(i == n ? 1 : 50 + i % 7); }},
      {"smallest a third in",
       [&](std::size_t i, std::size_t n) { return i32(i == n / 3 ? 1 : 50 + i % 7); }},
      {"two smallest apart",
       [&](std::size_t i, std::size_t n) { return i32(i == 1 || i == n - 1 ? 2 : 40 + i % 5); }},
      {"huge ends",
       [&](std::size_t i, std::size_t n) { return i == 0 || i == n ? kMaxDim : i32(i % 4 + 1); }},
      {"huge middle",
       [&](std::size_t i, std::size_t) { return i % 3 == 1 ? kMaxDim : i32(i % 2 + 1); }},
      {"geometric", [&](std::size_t i, std::size_t) { return i32(1) << (i % 31); }},
      {"rising runs", [&](std::size_t i, std::size_t) { return i32(i % 5 * 10 + 3); }},
      {"falling runs", [&](std::size_t i, std::size_t) { return i32(50 - i % 6 * 9); }},
  };
  for (const Shape& shape : shapes) {
    for (std::size_t n = 2; n <= 64 && !HasFailure(); n += (n < 12 ? 1 : 13)) {
      Dims dims(n + 1);
      for (std::size_t i = 0; i <= n; ++i) dims[i] = shape.dim(i, n);
      SCOPED_TRACE(shape.name);
      ExpectAgreesWithJudge(dims);
    }
  }
}

// One light vertex among heavier ones, in every place of the polygon.
TEST(HuShing, AgreesWithTheJudgeWhereverTheLightestVertexIs) {
  for (const std::size_t n : {std::size_t{2}, std::size_t{5}, std::size_t{17}, std::size_t{40}}) {
    for (std::size_t light = 0; light <= n; ++light) {
      Dims dims(n + 1);
      for (std::size_t i = 0; i <= n; ++i) dims[i] = static_cast<std::int32_t>(30 + i * 7 % 11);
      dims[light] = 2;
      ExpectAgreesWithJudge(dims);
    }
  }
}

TEST(HuShing, AgreesWithTheJudgeOnLongChains) {
  std::mt19937 random(Seed(3));
  ExpectAgreesWithJudge(RandomDims(random, 700, 1, 1000));
  ExpectAgreesWithJudge(RandomDims(random, 700, 1, 4));
  ExpectAgreesWithJudge(RandomDims(random, 300, 1, kMaxDim));
}

TEST(HuShing, OneMatrixCostsNothingAndTwoHaveOneCut) {
  EXPECT_EQ(RunHuShing(Dims{4, 7}).count, Count{0});
  const judge::Ordering two = RunHuShing(Dims{3, 5, 7});
  EXPECT_EQ(two.count, Count{105});
  EXPECT_EQ(two.cuts, std::vector<std::int32_t>{1});
}

Dims Rotated(const Dims& dims, std::size_t by) {
  Dims result(dims.size());
  for (std::size_t i = 0; i < dims.size(); ++i) result[i] = dims[(i + by) % dims.size()];
  return result;
}

// The polygon is the same turned or mirrored: its n + 1 weights shifted around or reversed.
TEST(HuShing, EveryRotationAndTheReversalCostTheSame) {
  std::mt19937 random(Seed(5));
  std::uniform_int_distribution<std::size_t> length(2, 60);
  for (int c = 0; c < 200 && !HasFailure(); ++c) {
    const Dims dims = RandomDims(random, length(random), 1, c % 2 == 0 ? 3 : kMaxDim);
    const Count count = RunHuShing(dims).count;
    const Dims reversed(dims.rbegin(), dims.rend());
    EXPECT_EQ(RunHuShing(reversed).count, count) << Show(dims);
    for (std::size_t by = 1; by < dims.size(); ++by) {
      EXPECT_EQ(RunHuShing(Rotated(dims, by)).count, count) << Show(dims) << "turned by " << by;
    }
  }
  const Dims longer = RandomDims(random, 100000, 1, 1000);
  const Count count = RunHuShing(longer).count;
  for (const std::size_t by :
       {std::size_t{1}, std::size_t{777}, std::size_t{50000}, std::size_t{99999}}) {
    EXPECT_EQ(RunHuShing(Rotated(longer, by)).count, count) << "turned by " << by;
  }
  EXPECT_EQ(RunHuShing(Dims(longer.rbegin(), longer.rend())).count, count);
}

// Ratios whose near values are one double: the exact cross products a * d and c * b decide.
TEST(HuShing, ComparesRatiosExactlyWhereTheirNearValuesTie) {
  struct Case {
    const char* what;
    Count a, b, c, d;
    int sign;  // of a / b - c / d
  };
  const Count two_53 = Count{std::int64_t{1} << 53};
  const Count two_100 = Count::FromHalves(std::int64_t{1} << 36, 0);
  const Case cases[] = {
      {"1 against 1 - 2^-53", Count{1}, Count{1}, two_53 - 1, two_53, 1},
      {"1 - 2^-53 against 1", two_53 - 1, two_53, Count{1}, Count{1}, -1},
      {"-(1 - 2^-53) against -1", -(two_53 - 1), two_53, Count{-1}, Count{1}, 1},
      {"equal ratios of other terms", Count{3}, Count{6}, Count{5}, Count{10}, 0},
      {"1 against 1 - 2^-100", Count{1}, Count{1}, two_100 - 1, two_100, 1},
  };
  for (const Case& c : cases) {
    const double near = c.sign == 0 ? 0.5 : c.a.negative() ? -1.0 : 1.0;
    EXPECT_EQ(CompareRatios<Count>(c.a, c.b, near, c.c, c.d, near), c.sign) << c.what;
    const auto narrow = [](const Count& x) { return static_cast<std::int64_t>(x.low()); };
    const bool fits = Count{narrow(c.a)} == c.a && Count{narrow(c.b)} == c.b && Count{narrow(c.c)} == c.c &&
                      Count{narrow(c.d)} == c.d;
    if (!fits) continue;
    EXPECT_EQ(CompareRatios<std::int64_t>(narrow(c.a), narrow(c.b), near, narrow(c.c), narrow(c.d), near), c.sign)
        << c.what << ", in 64 bits";
  }
}

// A chain whose dims never fall is cheapest as the fan from its first dim.
TEST(HuShing, NonDecreasingChainCostsTheFanFromItsSmallestDimension) {
  std::mt19937 random(Seed(9));
  for (const std::int32_t high : {3, 1000, kMaxDim}) {
    Dims dims = RandomDims(random, 100000, 1, high);
    std::sort(dims.begin(), dims.end());
    Count fan{0};
    for (std::size_t i = 1; i + 1 < dims.size(); ++i)
      fan = fan + Count{dims[0]} * dims[i] * dims[i + 1];
    const judge::Ordering got = RunHuShing(dims);
    EXPECT_EQ(got.count, fan) << "dims up to " << high;
    EXPECT_EQ(judge::CountOfCuts(dims, got.cuts), std::optional<Count>(fan));
  }
}

// Dimension 1 splits the chain: the 1s form a polygon of (ones - 2) triangles of count 1, and each
// block between two 1s costs what the chain 1, block, 1 costs.
TEST(HuShing, OnesBetweenBlocksCostTheBlocksAndOneForEachTriangleOfOnes) {
  std::mt19937 random(Seed(13));
  std::uniform_int_distribution<std::size_t> block_length(0, 7);
  Dims dims{1};
  Count expected{0};
  std::int64_t ones = 1;
  while (dims.size() < 100000) {
    const Dims block = RandomDims(random, block_length(random), 2, random() % 2 == 0 ? 9 : kMaxDim);
    Dims closed{1};
    closed.insert(closed.end(), block.begin(), block.end());
    closed.push_back(1);
    expected = expected + judge::LeastCount(closed);
    dims.insert(dims.end(), closed.begin() + 1, closed.end());
    ++ones;
  }
  expected = expected + Count{ones - 2};
  const judge::Ordering got = RunHuShing(dims);
  EXPECT_EQ(got.count, expected);
  EXPECT_EQ(judge::CountOfCuts(dims, got.cuts), std::optional<Count>(expected));
}

// Nothing read before it is written: a workspace full of other bytes gives the same cuts.
TEST(HuShing, SameDimsGiveTheSameCuts) {
  std::mt19937 random(Seed(17));
  for (const std::int32_t high : {3, 1000, kMaxDim}) {
    const Dims dims = RandomDims(random, 5000, 1, high);
    const judge::Ordering first = RunHuShing(dims, std::byte{0});
    const judge::Ordering second = RunHuShing(dims, std::byte{0xA5});
    EXPECT_EQ(first.count, second.count);
    EXPECT_EQ(first.cuts, second.cuts);
  }
}

TEST(HuShing, BothWidthsAgreeWhereBothApply) {
  std::mt19937 random(Seed(19));
  for (const std::int32_t high : {2, 3, 100, 10000}) {
    for (const std::size_t n : {std::size_t{3}, std::size_t{50}, std::size_t{20000}}) {
      const Dims dims = RandomDims(random, n, 1, high);
      ASSERT_TRUE(FitsIn64Bits(dims));
      const judge::Ordering narrow = RunHuShing<std::int64_t>(dims);
      const judge::Ordering wide = RunHuShing<Count>(dims);
      EXPECT_EQ(narrow.count, wide.count);
      EXPECT_EQ(narrow.cuts, wide.cuts);
    }
  }
}

TEST(HuShing, WorkspaceGrowsLinearlyAndRefusesWhatCannotFit) {
  const std::size_t million = HuShingWorkspaceSize(1000000);
  EXPECT_LT(million, 200u * 1000000u - 4u * 1000000u);  // with the cuts, under 200 bytes a matrix
  EXPECT_GT(million, HuShingWorkspaceSize(500000));
  EXPECT_LE(HuShingWorkspaceSize(2000000), 2 * million);
  // 64-bit counts take the width they use: about 72 bytes a matrix, not 104.
  EXPECT_LT(HuShingWorkspaceSize(1000000, false), 80u * 1000000u);
  EXPECT_GT(million, 100u * 1000000u);
  // About 104 GiB: within a 64-bit size, past a 32-bit one.
  EXPECT_EQ(HuShingWorkspaceSize(kHuShingMaxMatrices) > 0, sizeof(std::size_t) >= 8);
  EXPECT_EQ(HuShingWorkspaceSize(kHuShingMaxMatrices + 1), std::size_t{0});
  EXPECT_EQ(HuShingWorkspaceSize(~std::size_t{0}), std::size_t{0});
}

TEST(HuShing, TellsProgressRarelyAndEndsAtTheTotal) {
  struct Seen {
    int calls = 0;
    std::uint64_t done = 0, total = 0;
    bool forward = true;
  } seen;
  const Progress progress{[](void* context, std::uint64_t done, std::uint64_t total) {
                            Seen& s = *static_cast<Seen*>(context);
                            s.forward = s.forward && done >= s.done && done <= total;
                            ++s.calls;
                            s.done = done;
                            s.total = total;
                          },
                          &seen};
  std::mt19937 random(Seed(23));
  // 150,000 matrices keep the test under 32 MiB: node 20, which runs the WebAssembly tests,
  // crashes as it ends a WASI program whose memory grew past that.
  const Dims dims = RandomDims(random, 150000, 1, 1000);
  (void)RunHuShing<std::int64_t>(dims, std::byte{0}, progress);
  EXPECT_TRUE(seen.forward);
  EXPECT_GE(seen.calls, 2);
  EXPECT_LE(seen.calls, 10);  // 300,000 steps: one report in 2^16, and the last
  EXPECT_EQ(seen.done, seen.total);
  EXPECT_EQ(seen.total, 300000u);
}

}  // namespace
}  // namespace matchain::internal
