#include "solver/chain_tables.h"

namespace matchain {

Dimensions Dims{};
CostTable Cost{};
SplitTable Split{};

CostCell MinDefined(const CostCell& a, const CostCell& b) {
  if (!a) return b;
  if (!b) return a;
  return *b < *a ? b : a;
}

void FillTables(const Dimensions& dims, CostTable& cost, SplitTable& split) {
  const auto dim = [&dims](int i) { return Count{dims[static_cast<std::size_t>(i)]}; };
  for (int first = 1; first <= kMatrixCount; ++first) {
    for (int last = 1; last <= kMatrixCount; ++last) {
      split.at(first, last) = SplitRecord{};
      cost.at(first, last) = first == last ? CostCell(0) : CostCell();
    }
  }

  // Span 9 would have no sub-chain: the loop stops at span 8.
  for (int span = 1; span < kMatrixCount; ++span) {
    for (int first = 1; first + span <= kMatrixCount; ++first) {
      const int last = first + span;
      for (int cut = first; cut < last; ++cut) {
        const CostCell& left = cost.at(first, cut);
        const CostCell& right = cost.at(cut + 1, last);
        if (!left || !right) continue;
        const Count candidate = *right + *left + dim(first - 1) * dim(cut) * dim(last);
        CostCell& best = cost.at(first, last);
        best = MinDefined(candidate, best);
        if (*best == candidate) split.at(first, last) = SplitRecord{first, cut, cut + 1, last};
      }
    }
  }
}

}  // namespace matchain
