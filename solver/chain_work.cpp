#include "solver/chain_work.h"

#include <charconv>

namespace matchain {

ChainWork Work{};

void Bracketing::AddName(int matrix) {
  Add('M');
  size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, text_ + kCapacity, matrix).ptr - text_);
}

namespace {

void AddProduct(const SplitTable& split, int first, int last, Bracketing& text);

void AddFactor(const SplitTable& split, int first, int last, Bracketing& text) {
  if (first == last) return text.AddName(first);
  text.Add('(');
  AddProduct(split, first, last, text);
  text.Add(')');
}

void AddProduct(const SplitTable& split, int first, int last, Bracketing& text) {
  if (first == last) return text.AddName(first);
  // With exact counts every cell has a value, so every sub-chain of two or more has a cut.
  const int cut = split.at(first, last).leftTo;
  AddFactor(split, first, cut, text);
  AddFactor(split, cut + 1, last, text);
}

}  // namespace

void CheapestBracketing(const SplitTable& split, int first, int last, Bracketing& text) {
  text.Clear();
  AddProduct(split, first, last, text);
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
    CheapestBracketing(split, 1, last, prefix.cheapest);
    prefix.leftToRight = left_to_right;
    prefix.worst = worst.at(1, last);
  }
}

}  // namespace matchain
