// The cost and split tables of the chain M1 ... M9: for every sub-chain the least count of scalar
// multiplications found, and the cut that gave it. Counts are exact for any 32-bit dimensions.
#ifndef SOLVER_CHAIN_TABLES_H_
#define SOLVER_CHAIN_TABLES_H_

#include <array>
#include <cstdint>

#include "chain/count.h"

namespace matchain {

using internal::Count;

inline constexpr int kMatrixCount = 9;

// Matrix Mi has dims[i - 1] rows and dims[i] columns.
using Dimensions = std::array<std::int32_t, kMatrixCount + 1>;

// A cell of the cost table: a count (zero and negative ones included), or no value yet. A product
// of three 32-bit dimensions reaches 2^93 and a sum of eight such products 2^96, so every count
// lies within +-2^96. The largest 128-bit value, which no count reaches, stands for "no value":
// being above every count, it makes the smaller of two cells the one that has a value, and its
// upper half, which no count shares, tells it apart.
class CostCell {
 public:
  constexpr CostCell() = default;
  // REQUIRES: |count| < 2^126.
  constexpr CostCell(Count count) : raw_(count) {}  // NOLINT(google-explicit-constructor)

  constexpr bool has_value() const { return raw_.high() != kNoValue.high(); }
  // REQUIRES: has_value().
  constexpr Count operator*() const { return raw_; }

  friend constexpr bool operator==(const CostCell&, const CostCell&) = default;
  friend constexpr bool operator<(const CostCell& a, const CostCell& b) { return a.raw_ < b.raw_; }

 private:
  static constexpr Count kNoValue = Count::FromHalves(INT64_MAX, UINT64_MAX);

  Count raw_ = kNoValue;
};

// The cut of a sub-chain: M(leftFrom) ... M(leftTo) times M(rightFrom) ... M(rightTo).
// All zeros for a record that was never written.
struct SplitRecord {
  std::int32_t leftFrom = 0;
  std::int32_t leftTo = 0;
  std::int32_t rightFrom = 0;
  std::int32_t rightTo = 0;

  friend bool operator==(const SplitRecord&, const SplitRecord&) = default;
};

// A 9 x 9 table indexed by the first and last matrix of a sub-chain, both 1 ... 9.
template <typename Cell>
struct ChainTable {
  Cell& at(int first, int last) { return cells[first - 1][last - 1]; }
  const Cell& at(int first, int last) const { return cells[first - 1][last - 1]; }

  Cell cells[kMatrixCount][kMatrixCount];
};
using CostTable = ChainTable<CostCell>;
using SplitTable = ChainTable<SplitRecord>;

// The smaller of two cells that have values (a when they are equal); the one with a value when
// only one has; no value when neither has.
constexpr CostCell MinDefined(const CostCell& a, const CostCell& b) { return b < a ? b : a; }

// Fills both tables from `dims`. Among equally cheap cuts the largest one is recorded. Cells
// below the diagonal have no value and their records stay all zeros.
void FillTables(const Dimensions& dims, CostTable& cost, SplitTable& split);

// The process's tables.
extern Dimensions Dims;
extern CostTable Cost;
extern SplitTable Split;

}  // namespace matchain

#endif  // SOLVER_CHAIN_TABLES_H_
