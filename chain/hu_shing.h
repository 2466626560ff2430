// The cheapest order of multiplying a chain of any length, by Hu and Shing's method: the chain is a
// convex polygon whose n + 1 vertices carry the dimensions, and its cheapest bracketing is the
// triangulation of least total vertex product. O(n log n) time and O(n) memory, all of it taken
// from a workspace that the caller provides: nothing is allocated, nothing is thrown.
#ifndef CHAIN_HU_SHING_H_
#define CHAIN_HU_SHING_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "chain/count.h"
#include "chain/progress.h"

namespace matchain::internal {

// The most matrices OrderByHuShing takes (its step counts stay within 31 bits).
inline constexpr std::size_t kHuShingMaxMatrices = (std::size_t{1} << 30) - 2;

// Bytes of working memory that OrderByHuShing needs for `matrices` matrices: with 128-bit counts
// (`wide`) about 104 per matrix, with 64-bit ones (OrderByHuShing<std::int64_t>) about 72; 0 when
// that size would not fit in std::size_t or `matrices` exceeds kHuShingMaxMatrices. O(1).
std::size_t HuShingWorkspaceSize(std::size_t matrices, bool wide = true);

// The least count of multiplying M1 ... Mn (Mi has dims[i-1] rows and dims[i] columns) and a
// bracketing that has it, written to `cuts` in preorder: the cut k of the whole product
// (M1..Mk)(Mk+1..Mn) first, then the cuts of the left factor's products in preorder, then the right
// factor's. Number is the width of the working counts: std::int64_t when FitsIn64Bits(dims),
// else Count. REQUIRES: dims.size() == n + 1 >= 2, n <= kHuShingMaxMatrices, every dim >= 1,
// cuts.size() == n - 1, workspace.size() >= HuShingWorkspaceSize(n, Number is Count), workspace
// aligned for any type (as malloc gives). Deterministic: the same dims always give the same cuts
// (among equally cheap bracketings, the one this method meets first; not in general the DP's). A
// fault that found no triangulation leaves a cut of 0 where the cuts stop, for the writer of the
// bracketing to refuse (a bracketing's cuts are 1 or more). Tells `progress` of its
// 2n steps every 2^16 or more, at most 257 times in all, the last with done == total; stopped by
// it, returns 0 and leaves `cuts` unwritten.
template <typename Number>
Count OrderByHuShing(std::span<const std::int32_t> dims, std::span<std::byte> workspace,
                     std::span<std::int32_t> cuts, const Progress& progress = {});

extern template Count OrderByHuShing<std::int64_t>(std::span<const std::int32_t>,
                                                   std::span<std::byte>, std::span<std::int32_t>,
                                                   const Progress&);
extern template Count OrderByHuShing<Count>(std::span<const std::int32_t>, std::span<std::byte>,
                                            std::span<std::int32_t>, const Progress&);

// The sign (-1, 0 or 1) of a / b - c / d for b, d > 0, given near values of both quotients, as
// OrderByHuShing compares its ratios: exact however near the quotients are.
template <typename Number>
int CompareRatios(const Number& a, const Number& b, double near_ab, const Number& c, const Number& d,
                  double near_cd);

extern template int CompareRatios<std::int64_t>(const std::int64_t&, const std::int64_t&, double,
                                                const std::int64_t&, const std::int64_t&, double);
extern template int CompareRatios<Count>(const Count&, const Count&, double, const Count&, const Count&,
                                         double);

}  // namespace matchain::internal

#endif  // CHAIN_HU_SHING_H_
