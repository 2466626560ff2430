// What the program shows of its work beside its listing: for every prefix M1 ... MJ the least
// count and the cheapest bracketing that has it, the count of multiplying left to right and that
// of the costliest bracketing. Worked out from the filled tables; nothing is allocated.
#ifndef SOLVER_CHAIN_WORK_H_
#define SOLVER_CHAIN_WORK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/chain_tables.h"
#include "chain/count.h"

namespace matchain {

// The bytes of the names M1 ... M(count) together.
constexpr std::size_t NamesSize(int count) {
  std::size_t size = 0;
  for (int i = 1; i <= count; ++i) {
    size += 1;  // "M"
    for (int rest = i; rest != 0; rest /= 10) ++size;
  }
  return size;
}

// A product written as the program writes one: "M" and the index for a matrix, every factor of
// two or more matrices in brackets, the whole product not: M1M2, M1(M2M3), ((M1M2)M3)M4.
class Bracketing {
 public:
  // Every name, and a pair of brackets round each factor of a product tree but its root: a chain
  // of n matrices has n - 1 products, so at most n - 2 bracketed factors.
  static constexpr std::size_t kCapacity =
      NamesSize(kMatrixCount) + (kMatrixCount > 2 ? 2 * (kMatrixCount - 2) : 0);

  void Clear() { size_ = 0; }
  void Add(char c) { text_[size_++] = c; }
  void AddName(int matrix);
  std::string_view text() const { return std::string_view(text_, size_); }

 private:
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
};

// Writes the cheapest bracketing of M(first) ... M(last) to `text`, following the cuts of `split`
// down every sub-chain. REQUIRES: `split` filled by FillTables, 1 <= first <= last.
void CheapestBracketing(const SplitTable& split, int first, int last, Bracketing& text);

// Works out every prefix's figures from `dims` and the tables that FillTables filled from them.
void WorkOut(const Dimensions& dims, const CostTable& cost, const SplitTable& split,
             ChainWork& work);

// The process's figures.
extern ChainWork Work;

}  // namespace matchain

#endif  // SOLVER_CHAIN_WORK_H_
