// Shared by the unit tests of the tables and of the work shown from them: every bracketing of a
// sub-chain, enumerated on its own without any table, and random chains rich in edge values.
#ifndef TESTS_SUPPORT_BRACKETINGS_H_
#define TESTS_SUPPORT_BRACKETINGS_H_

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "solver/chain_tables.h"
#include "chain/count.h"

namespace matchain {

using internal::Count;

struct CountedBracketing {
  Count cost;
  int cut;  // of the outermost product; 0 for a single matrix
};

inline std::vector<CountedBracketing> AllBracketings(const Dimensions& dims, int first, int last) {
  if (first == last) return {{0, 0}};
  const auto dim = [&dims](int i) { return dims[static_cast<std::size_t>(i)]; };
  std::vector<CountedBracketing> all;
  for (int cut = first; cut < last; ++cut) {
    const Count join = Count{dim(first - 1)} * dim(cut) * dim(last);
    for (const CountedBracketing& left : AllBracketings(dims, first, cut)) {
      for (const CountedBracketing& right : AllBracketings(dims, cut + 1, last)) {
        all.push_back({left.cost + right.cost + join, cut});
      }
    }
  }
  return all;
}

// Half modest sizes, some edge values (zero, one, -1, the 32-bit extremes, products that wrap in
// 32 bits), some any 32-bit value.
inline Dimensions RandomDimensions(std::mt19937& random) {
  static constexpr std::int32_t kEdges[] = {0, 1, -1, 2, 65535, 65537, 2147483647,
                                            -2147483647 - 1, 2147483646};
  std::uniform_int_distribution<std::int32_t> any;
  std::uniform_int_distribution<std::int32_t> modest(1, 2000);
  std::uniform_int_distribution<int> pick(0, 9);
  Dimensions dims;
  for (std::int32_t& dim : dims) {
    const int kind = pick(random);
    dim = kind < 5   ? modest(random)
          : kind < 8 ? kEdges[static_cast<std::size_t>(pick(random)) % std::size(kEdges)]
                     : any(random);
  }
  return dims;
}

// Few distinct small values, zero and negative ones among them: many bracketings cost the same.
inline Dimensions TiedDimensions(std::mt19937& random) {
  std::uniform_int_distribution<std::int32_t> few(-1, 2);
  Dimensions dims;
  for (std::int32_t& dim : dims) dim = few(random);
  return dims;
}

}  // namespace matchain

#endif  // TESTS_SUPPORT_BRACKETINGS_H_
