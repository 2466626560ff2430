// What the program shows of its work beside its listing: for every prefix M1 ... MJ the least
// count and the cheapest bracketing that has it, the count of multiplying left to right and that
// of the costliest bracketing; and the tables as the writers read them. Worked out from the filled
// tables; nothing is allocated.
#ifndef SOLVER_CHAIN_WORK_H_
#define SOLVER_CHAIN_WORK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chain/bracketing.h"
#include "chain/count.h"
#include "solver/chain_tables.h"

namespace matchain {

using internal::Count;
using internal::BracketingSize;

// A bracketing of at most kMatrixCount matrices, in place.
class Bracketing {
 public:
  static constexpr std::size_t kCapacity = BracketingSize(kMatrixCount);

  std::string_view text() const { return std::string_view(text_, size_); }

 private:
  friend void CheapestBracketing(const SplitTable& split, int last, Bracketing& text);

  char text_[kCapacity]{};
  std::size_t size_ = 0;
};

struct PrefixWork {
  SplitRecord cut;     // as the listing gives it: all zeros for M1 alone
  Count count;         // the least count
  Bracketing cheapest; // the bracketing of the least count, cut as the split table cuts
  Count leftToRight;   // ((M1 M2) M3) ... MJ
  Count worst;         // the costliest bracketing
};

struct ChainWork {
  int numbersRead = 0;                 // numbers that mat.txt held; the rest count as 0
  PrefixWork prefixes[kMatrixCount];   // M1 ... MJ at index J - 1
  // The cost and split tables, row by row: sub-chain M(first) ... M(last) at
  // (first - 1) * kMatrixCount + last - 1 (cells first <= last of costs, first < last of cuts).
  Count costs[kMatrixCount * kMatrixCount];
  std::int32_t cuts[kMatrixCount * kMatrixCount];
};

// Writes the cheapest bracketing of M1 ... M(last) to `text`, following the cuts of `split` down
// every sub-chain. REQUIRES: `split` filled by FillTables, 1 <= last <= kMatrixCount.
void CheapestBracketing(const SplitTable& split, int last, Bracketing& text);

// Works out every prefix's figures from `dims` and the tables that FillTables filled from them.
void WorkOut(const Dimensions& dims, const CostTable& cost, const SplitTable& split,
             ChainWork& work);

// The process's figures.
extern ChainWork Work;

}  // namespace matchain

#endif  // SOLVER_CHAIN_WORK_H_
