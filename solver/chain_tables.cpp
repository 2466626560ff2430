#include "solver/chain_tables.h"

namespace matchain {

using internal::Count;

Dimensions Dims{};
CostTable Cost{};
SplitTable Split{};

void FillTables(const Dimensions& dims, CostTable& cost, SplitTable& split) {
  const auto dim = [&dims](int i) { return std::int64_t{dims[static_cast<std::size_t>(i)]}; };
  split = SplitTable{};
  cost = CostTable{};
  for (int i = 1; i <= kMatrixCount; ++i) cost.at(i, i) = CostCell(0);

  // Span 9 would have no sub-chain: the loop stops at span 8. No cut reads the cell that its
  // sub-chain fills, so the best so far and its cut are kept at hand and stored once.
  for (int span = 1; span < kMatrixCount; ++span) {
    for (int first = 1; first + span <= kMatrixCount; ++first) {
      const int last = first + span;
      const std::int64_t outer = dim(first - 1) * dim(last);  // within 2^62
      CostCell best = cost.at(first, last);
      int recorded = 0;
      for (int cut = first; cut < last; ++cut) {
        const CostCell& left = cost.at(first, cut);
        const CostCell& right = cost.at(cut + 1, last);
        if (!left.has_value() || !right.has_value()) continue;
        const Count candidate = *right + *left + Count(outer) * dims[static_cast<std::size_t>(cut)];
        best = MinDefined(candidate, best);
        if (*best == candidate) recorded = cut;  // at most the best so far: the later cut wins
      }
      cost.at(first, last) = best;
      if (recorded != 0) split.at(first, last) = SplitRecord{first, recorded, recorded + 1, last};
    }
  }
}

}  // namespace matchain
