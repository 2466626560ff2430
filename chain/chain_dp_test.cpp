#include "chain/chain_dp.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "chain/bracketing.h"
#include "tests/support/bracketing_reader.h"

namespace matchain::internal {
namespace {

constexpr std::int32_t kMax = 2147483647;
constexpr std::int32_t kMin = -2147483647 - 1;

// The least and the greatest count of every bracketing of M(first) ... M(last), enumerated on
// their own, without tables.
struct Extremes {
  Count least;
  Count greatest;
};
Extremes EveryBracketing(const std::vector<std::int32_t>& dims, int first, int last) {
  if (first == last) return {0, 0};
  Extremes all{};
  for (int cut = first; cut < last; ++cut) {
    const Extremes left = EveryBracketing(dims, first, cut);
    const Extremes right = EveryBracketing(dims, cut + 1, last);
    const Count join = Count{dims[static_cast<std::size_t>(first - 1)]} * dims[static_cast<std::size_t>(cut)] *
                       dims[static_cast<std::size_t>(last)];
    const Count least = left.least + right.least + join;
    const Count greatest = left.greatest + right.greatest + join;
    if (cut == first || least < all.least) all.least = least;
    if (cut == first || all.greatest < greatest) all.greatest = greatest;
  }
  return all;
}

// The DP's tables over memory of their own.
class Filled {
 public:
  Filled(const std::vector<std::int32_t>& dims, bool wide, bool worst = true)
      : words_(DpTables::SizeFor(Matrices(dims), wide, worst) / sizeof(std::max_align_t) + 1),
        tables_(Matrices(dims), wide, worst, words_.data()) {
    tables_.Fill(dims, {});
  }
  const DpTables* operator->() const { return &tables_; }
  const DpTables& operator*() const { return tables_; }

 private:
  static std::int64_t Matrices(const std::vector<std::int32_t>& dims) {
    return static_cast<std::int64_t>(dims.size()) - 1;
  }
  std::vector<std::max_align_t> words_;
  DpTables tables_;
};

std::string BracketingOf(const DpTables& tables) {
  const auto n = static_cast<std::int32_t>(tables.matrices());
  std::vector<std::int32_t> cuts(static_cast<std::size_t>(n - 1));
  std::vector<SubChain> pending(2 * static_cast<std::size_t>(n));
  PreorderCuts(n, [&tables](std::int64_t first, std::int64_t last) { return tables.cut(first, last); }, cuts,
               pending);
  std::string text(BracketingSize(n), '\0');
  text.resize(WriteBracketing(cuts, text.data(), pending));
  return text;
}

// Every sub-chain's least and greatest count against every bracketing, its cut the largest of the
// cheapest, and the bracketing written from the cuts costs the least count; with 64-bit counts
// and 128-bit ones alike, and tables without the greatest counts the same least counts and cuts.
void CheckAgainstEveryBracketing(const std::vector<std::int32_t>& dims, const char* kind, int trial) {
  const int n = static_cast<int>(dims.size()) - 1;
  for (const bool wide : {false, true}) {
    if (!wide && !FitsIn64Bits(dims)) continue;
    const Filled tables(dims, wide);
    const Filled least_only(dims, wide, false);
    ASSERT_FALSE(least_only->has_worst());
    for (int first = 1; first <= n; ++first) {
      for (int last = first; last <= n; ++last) {
        const Extremes all = EveryBracketing(dims, first, last);
        ASSERT_EQ(tables->cost(first, last), all.least) << kind << " " << trial << " M" << first << "..M" << last;
        ASSERT_EQ(least_only->cost(first, last), all.least) << kind << " " << trial << " M" << first << "..M" << last;
        if (first < last) {
          ASSERT_EQ(least_only->cut(first, last), tables->cut(first, last));
        }
        ASSERT_EQ(tables->worst(first, last), all.greatest) << kind << " " << trial << " M" << first << "..M" << last;
        if (first == last) continue;
        int largest = 0;
        for (int cut = first; cut < last; ++cut) {
          const Count join = Count{dims[static_cast<std::size_t>(first - 1)]} *
                             dims[static_cast<std::size_t>(cut)] * dims[static_cast<std::size_t>(last)];
          if (EveryBracketing(dims, first, cut).least + EveryBracketing(dims, cut + 1, last).least + join ==
              all.least) {
            largest = cut;
          }
        }
        ASSERT_EQ(tables->cut(first, last), largest) << kind << " " << trial << " M" << first << "..M" << last;
      }
    }
    const std::string text = BracketingOf(*tables);
    EXPECT_EQ(BracketingReader(text, dims).CountOf(n), tables->cost(1, n)) << kind << " " << trial << ": " << text;
  }
}

TEST(DpTables, AgreesWithEveryBracketingOfRandomAndTiedChains) {
  std::mt19937 random(20261231);
  const std::int32_t edges[] = {kMin, -1, 0, 1, 2, 3, 65535, 65537, kMax};
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 1 + trial % 9;
    std::vector<std::int32_t> wide(static_cast<std::size_t>(n + 1));
    std::vector<std::int32_t> tiny(static_cast<std::size_t>(n + 1));
    for (std::int32_t& d : wide) {
      d = random() % 2 == 0 ? edges[random() % std::size(edges)] : static_cast<std::int32_t>(random());
    }
    for (std::int32_t& d : tiny) d = static_cast<std::int32_t>(random() % 3) + 1;  // ties everywhere
    CheckAgainstEveryBracketing(wide, "wide chain", trial);
    CheckAgainstEveryBracketing(tiny, "tied chain", trial);
  }
}

// Ten numbers: the same tables as the nine-matrix program's, cell for cell.
// (n - 1) * 2^60 for n - 1 products of equal dimensions 2^20: seven fit 64 bits, eight need bit 63.
TEST(FitsIn64Bits, SwitchesToWideCountsWhereACountNeedsBit63) {
  const std::int32_t d = 1 << 20;
  const std::vector<std::int32_t> within(9, d);
  const std::vector<std::int32_t> past(10, d);
  EXPECT_TRUE(FitsIn64Bits(within));
  EXPECT_FALSE(FitsIn64Bits(past));
  EXPECT_EQ(Filled(within, false)->cost(1, 8), Count{7} * (1 << 20) * (1 << 20) * (1 << 20));
  EXPECT_EQ(Filled(past, true)->cost(1, 9), Count::FromHalves(0, std::uint64_t{1} << 63));
  const std::vector<std::int32_t> negative = {-d, d, -d, d, -d, d, -d, d, -d};
  EXPECT_TRUE(FitsIn64Bits(negative));
  EXPECT_FALSE(FitsIn64Bits(std::vector<std::int32_t>{kMin, 1, 1}));
  EXPECT_TRUE(FitsIn64Bits(std::vector<std::int32_t>{kMin, kMin}));  // one matrix: no product
}

// A chain longer than the cache holds, and whose bracketing is deeper than a stack would take
// recursively: a decreasing chain is cheapest cut after its first matrix, all the way down.
TEST(DpTables, OrdersALongChainAndWritesItsDeepBracketing) {
  std::vector<std::int32_t> dims(401);
  for (std::size_t i = 0; i < dims.size(); ++i) dims[i] = static_cast<std::int32_t>(1000 - i);
  const Filled tables(dims, false);
  const std::string text = BracketingOf(*tables);
  EXPECT_EQ(BracketingReader(text, dims).CountOf(400), tables->cost(1, 400));
  Count fan = 0;  // the fan from the last, smallest dimension: each product ends in it
  for (std::size_t i = 1; i < 400; ++i) fan = fan + Count{dims[i - 1]} * dims[i] * dims[400];
  EXPECT_EQ(tables->cost(1, 400), fan);
}

// Progress counts the steps done, one for each cut tried in a cell, counted here from the cells
// themselves: after each row (from the last up) the cuts of every cell of that row and the rows
// below it, ending at the cuts of every cell.
TEST(DpTables, TellsProgressInStepsOfItsWork) {
  constexpr std::int64_t kMatrices = 12;
  std::vector<std::int32_t> dims(kMatrices + 1, 3);
  std::vector<std::max_align_t> words(DpTables::SizeFor(kMatrices, false, true) / sizeof(std::max_align_t) + 1);
  DpTables tables(kMatrices, false, true, words.data());
  struct Seen {
    std::vector<std::uint64_t> done;
    std::uint64_t total = 0;
  } seen;
  tables.Fill(dims, {[](void* context, std::uint64_t done, std::uint64_t total) {
                       static_cast<Seen*>(context)->done.push_back(done);
                       static_cast<Seen*>(context)->total = total;
                     },
                     &seen});
  std::vector<std::uint64_t> expected;
  std::uint64_t cuts = 0;
  for (std::int64_t first = kMatrices; first >= 1; --first) {
    for (std::int64_t last = first + 1; last <= kMatrices; ++last) cuts += static_cast<std::uint64_t>(last - first);
    expected.push_back(cuts);
  }
  EXPECT_EQ(seen.done, expected);
  EXPECT_EQ(seen.total, cuts);
}

}  // namespace
}  // namespace matchain::internal
