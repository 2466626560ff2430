// The judge of the fast orderings: the plainest code that can be right. The textbook DP over every
// cut of every sub-chain (O(n^3) time, O(n^2) memory), the count of a bracketing given by its
// preorder cuts, and a runner that gives an ordering its workspace.
#ifndef TESTS_SUPPORT_CHAIN_JUDGE_H_
#define TESTS_SUPPORT_CHAIN_JUDGE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <type_traits>
#include <vector>

#include "chain/count.h"
#include "chain/hu_shing.h"

namespace matchain::judge {

using internal::Count;
using internal::FitsIn64Bits;
using internal::Progress;
using internal::OrderByHuShing;
using internal::HuShingWorkspaceSize;

// A chain of `matrices` matrices with dimensions drawn evenly from low ... high.
inline std::vector<std::int32_t> RandomDims(std::mt19937& random, std::size_t matrices, std::int32_t low,
                                            std::int32_t high) {
  std::uniform_int_distribution<std::int32_t> dim(low, high);
  std::vector<std::int32_t> dims(matrices + 1);
  for (std::int32_t& d : dims) d = dim(random);
  return dims;
}

// The least count of M1 ... Mn. Number must hold every count: std::int64_t when
// FitsIn64Bits(dims), else Count.
template <typename Number>
Count LeastCount(std::span<const std::int32_t> dims) {
  const std::size_t n = dims.size() - 1;
  // least[i * (n + 1) + j]: the product of M(i+1) ... Mj; its mirror at [j * (n + 1) + i] lets
  // the inner loop read both factors along rows.
  std::vector<Number> least((n + 1) * (n + 1), Number{0});
  for (std::size_t span = 2; span <= n; ++span) {
    for (std::size_t i = 0; i + span <= n; ++i) {
      const std::size_t j = i + span;
      const Number outer = Number{dims[i]} * dims[j];
      Number best = least[i * (n + 1) + i + 1] + least[j * (n + 1) + i + 1] + outer * dims[i + 1];
      for (std::size_t k = i + 2; k < j; ++k) {
        const Number candidate = least[i * (n + 1) + k] + least[j * (n + 1) + k] + outer * dims[k];
        if (candidate < best) best = candidate;
      }
      least[i * (n + 1) + j] = best;
      least[j * (n + 1) + i] = best;
    }
  }
  return Count{least[n]};
}

inline Count LeastCount(std::span<const std::int32_t> dims) {
  return FitsIn64Bits(dims) ? LeastCount<std::int64_t>(dims) : LeastCount<Count>(dims);
}

// The count of the bracketing whose cuts `cuts` lists in preorder, or nothing when the list is no
// bracketing of the chain (a cut outside its product, too few cuts or too many).
inline std::optional<Count> CountOfCuts(std::span<const std::int32_t> dims,
                                        std::span<const std::int32_t> cuts) {
  struct Product {
    std::int32_t first, last;  // the vertices around M(first+1) ... M(last)
  };
  std::vector<Product> pending{{0, static_cast<std::int32_t>(dims.size() - 1)}};
  if (dims.size() < 3) pending.clear();
  Count total{0};
  std::size_t next = 0;
  while (!pending.empty()) {
    const Product p = pending.back();
    pending.pop_back();
    if (next == cuts.size()) return std::nullopt;
    const std::int32_t k = cuts[next++];
    if (k <= p.first || k >= p.last) return std::nullopt;
    const auto at = [&](std::int32_t v) { return dims[static_cast<std::size_t>(v)]; };
    total = total + Count{at(p.first)} * at(k) * at(p.last);
    if (p.last - k >= 2) pending.push_back({k, p.last});
    if (k - p.first >= 2) pending.push_back({p.first, k});
  }
  if (next != cuts.size()) return std::nullopt;
  return total;
}

struct Ordering {
  Count count;
  std::vector<std::int32_t> cuts;
};

// Runs OrderByHuShing<Number> with a workspace of its own, sized for Number's width and first
// filled with `fill`.
template <typename Number>
Ordering RunHuShing(std::span<const std::int32_t> dims, std::byte fill = std::byte{0},
                    const Progress& progress = {}) {
  const std::size_t n = dims.size() - 1;
  const std::size_t bytes = HuShingWorkspaceSize(n, std::is_same_v<Number, Count>);
  std::vector<std::max_align_t> memory(bytes / sizeof(std::max_align_t) + 1);
  const std::span<std::byte> workspace = std::as_writable_bytes(std::span(memory));
  for (std::byte& b : workspace) b = fill;
  Ordering result{0, std::vector<std::int32_t>(n - 1)};
  result.count = OrderByHuShing<Number>(dims, workspace.first(bytes), result.cuts, progress);
  return result;
}

// The width that a caller picks.
inline Ordering RunHuShing(std::span<const std::int32_t> dims, std::byte fill = std::byte{0}) {
  return FitsIn64Bits(dims) ? RunHuShing<std::int64_t>(dims, fill)
                                : RunHuShing<Count>(dims, fill);
}

}  // namespace matchain::judge

#endif  // TESTS_SUPPORT_CHAIN_JUDGE_H_
