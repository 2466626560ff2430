#include "chain/bracketing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/digits.h"

namespace matchain::internal {
namespace {

// Cuts that make no bracketing are refused, with nothing written past the text or the pending
// list (each exactly as large as the bracketing may need: the sanitizers see any write past them).
TEST(WriteBracketing, RefusesCutsOutsideTheirSubChains) {
  struct Case {
    std::vector<std::int32_t> cuts;  // n - 1 of them
    const char* bracketing;          // nullptr: refused
  };
  const Case cases[] = {
      {{}, "M1"},
      {{1}, "M1M2"},
      {{1, 2}, "M1(M2M3)"},
      {{3, 1, 2}, "(M1(M2M3))M4"},
      {{2, 1, 3}, "(M1M2)(M3M4)"},
      {{7, 1, 2}, nullptr},   // past the chain
      {{0, 1, 2}, nullptr},   // before it
      {{4, 1, 2}, nullptr},   // after the last matrix
      {{2, 2, 3}, nullptr},   // M1M2 cut at 2
      {{2, 1, 2}, nullptr},   // M3M4 cut at 2
      {{1, 1, 2}, nullptr},   // M2M3M4 cut at 1
      {{3, 2, 2}, nullptr},   // M1M2 cut at 2, under M1M2M3
      {{1, 3, 1, 2}, nullptr},  // M2M3 cut at 1
      {{-1, 1, 2}, nullptr},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.cuts.size() + 1);
    std::vector<char> text(BracketingSize(n));
    std::vector<SubChain> pending(2 * static_cast<std::size_t>(n));
    const std::size_t size = WriteBracketing(c.cuts, text.data(), pending);
    std::string shown;
    for (const std::int32_t cut : c.cuts) shown += Digits(cut) + " ";
    if (c.bracketing == nullptr) {
      EXPECT_EQ(size, 0u) << shown;
    } else {
      EXPECT_EQ(std::string(text.data(), size), c.bracketing) << shown;
    }
  }
}

// A table of cuts that gives a cut outside its sub-chain leaves the preorder unfinished and says so.
TEST(PreorderCuts, RefusesATableCutOutsideItsSubChain) {
  for (const std::int32_t wrong : {0, 1, 5, 6, -3}) {
    // M1 ... M6 cut at 3, then M1 ... M3 at 1 and M2M3 at 2; M4 ... M6 at `wrong`.
    const auto cut_of = [wrong](std::int64_t first, std::int64_t last) -> std::int32_t {
      if (first == 1) return last == 6 ? 3 : 1;
      if (first == 2) return 2;
      return first == 4 && last == 6 ? wrong : 5;
    };
    std::vector<std::int32_t> cuts(5);
    std::vector<SubChain> pending(6);
    EXPECT_FALSE(PreorderCuts(6, cut_of, cuts, pending)) << wrong;
  }
  const auto right = [](std::int64_t first, std::int64_t last) {
    return static_cast<std::int32_t>(first == 4 && last == 6 ? 4 : first == 1 && last == 6 ? 3 : first);
  };
  std::vector<std::int32_t> cuts(5);
  std::vector<SubChain> pending(6);
  EXPECT_TRUE(PreorderCuts(6, right, cuts, pending));
  EXPECT_EQ(cuts, (std::vector<std::int32_t>{3, 1, 2, 4, 5}));
}

}  // namespace
}  // namespace matchain::internal
