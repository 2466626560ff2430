// The order of a chain of any length by dynamic programming over every sub-chain: for each, the
// least count with its cut (the largest of equally cheap cuts, as the nine-matrix tables cut) and
// the costliest count where asked, in one pass. Exact for any 32-bit dimensions, zero and negative ones
// included. Time O(n^3), memory O(n^2): tables for n matrices take DpTablesSize(n) bytes, in one
// block that the caller gives.
#ifndef CHAIN_CHAIN_DP_H_
#define CHAIN_CHAIN_DP_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "chain/count.h"
#include "chain/progress.h"

namespace matchain::internal {

// The longest chain that the DP takes: n^3 / 6 steps, a few seconds at this length (two with
// 64-bit counts, four with 128-bit ones here), and with 128-bit counts 34 bytes a sub-chain
// (about 65 MiB).
inline constexpr std::int64_t kDpMatrixLimit = 2000;

// The tables, over a block of memory that the caller owns. Sub-chain M(first) ... M(last) is
// cell (first, last), 1 <= first <= last <= n.
class DpTables {
 public:
  // The bytes of the block for `matrices` matrices, with 128-bit counts where `wide`, with the
  // costliest counts where `worst`. REQUIRES: 1 <= matrices <= kDpMatrixLimit.
  static std::size_t SizeFor(std::int64_t matrices, bool wide, bool worst);

  // REQUIRES: `block` holds SizeFor(matrices, wide, worst) bytes, aligned as malloc aligns.
  DpTables(std::int64_t matrices, bool wide, bool worst, void* block);

  // Fills every cell from `dims` (matrices + 1 of them), a row between reports to `progress`; a
  // stop leaves the tables part filled. REQUIRES: wide unless FitsIn64Bits(dims).
  void Fill(std::span<const std::int32_t> dims, const Progress& progress);

  std::int64_t matrices() const { return n_; }
  bool has_worst() const { return worst_ != nullptr; }
  Count cost(std::int64_t first, std::int64_t last) const;
  // REQUIRES: has_worst().
  Count worst(std::int64_t first, std::int64_t last) const;
  // REQUIRES: first < last.
  std::int32_t cut(std::int64_t first, std::int64_t last) const;

  // The tables themselves, cell (first, last) of each at index (first - 1)(n + 1) - (first - 1)first/2
  // + last - first: counts of std::int64_t, or of Count where wide; the worst null where not kept.
  const void* cost_table() const { return cost_; }
  const void* worst_table() const { return worst_; }
  const std::uint16_t* cut_table() const { return cut_; }

 private:
  std::size_t Cell(std::int64_t first, std::int64_t last) const;
  template <typename Number, bool kWorst>
  void FillWith(std::span<const std::int32_t> dims, const Progress& progress);

  std::int64_t n_;
  bool wide_;
  std::size_t cells_;
  void* cost_;
  void* worst_;  // null without the costliest counts
  std::uint16_t* cut_;
};

}  // namespace matchain::internal

#endif  // CHAIN_CHAIN_DP_H_
