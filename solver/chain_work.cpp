#include "solver/chain_work.h"

#include <span>

namespace matchain {

using internal::Count;
using internal::SubChain;
using internal::WriteBracketing;
using internal::PreorderCuts;

ChainWork Work{};

void CheapestBracketing(const SplitTable& split, int last, Bracketing& text) {
  // With exact counts every cell has a value, so every sub-chain of two or more has a cut.
  std::int32_t cuts[kMatrixCount];
  SubChain pending[2 * kMatrixCount];
  const std::span<std::int32_t> used(cuts, static_cast<std::size_t>(last - 1));
  PreorderCuts(last, [&split](int first, int to) { return split.at(first, to).leftTo; }, used, pending);
  text.size_ = WriteBracketing(used, text.text_, pending);
}

void WorkOut(const Dimensions& dims, const CostTable& cost, const SplitTable& split,
             ChainWork& work) {
  const auto dim = [&dims](int i) { return dims[static_cast<std::size_t>(i)]; };

  // The costliest bracketing of every sub-chain, by the same recurrence as the least one: the
  // dearest cut of two independently dearest factors. The first cut seeds each cell.
  ChainTable<Count> worst{};
  for (int span = 1; span < kMatrixCount; ++span) {
    for (int first = 1; first + span <= kMatrixCount; ++first) {
      const int last = first + span;
      const Count outer = Count{dim(first - 1)} * dim(last);
      for (int cut = first; cut < last; ++cut) {
        const Count candidate = worst.at(first, cut) + worst.at(cut + 1, last) + outer * dim(cut);
        if (cut == first || worst.at(first, last) < candidate) worst.at(first, last) = candidate;
      }
    }
  }

  Count left_to_right = 0;
  for (int last = 1; last <= kMatrixCount; ++last) {
    PrefixWork& prefix = work.prefixes[last - 1];
    if (last > 1) left_to_right = left_to_right + Count{dim(0)} * dim(last - 1) * dim(last);
    prefix.cut = split.at(1, last);
    prefix.count = *cost.at(1, last);
    CheapestBracketing(split, last, prefix.cheapest);
    prefix.leftToRight = left_to_right;
    prefix.worst = worst.at(1, last);
  }
  for (int first = 1; first <= kMatrixCount; ++first) {
    for (int last = first; last <= kMatrixCount; ++last) {
      const int at = (first - 1) * kMatrixCount + last - 1;
      work.costs[at] = *cost.at(first, last);
      work.cuts[at] = split.at(first, last).leftTo;
    }
  }
}

}  // namespace matchain
