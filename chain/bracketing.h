// Matrix names and bracketings as every output of the program writes them: "M" and the index for a
// matrix, every factor of two or more matrices in brackets, the whole product not: M1M2, M1(M2M3),
// ((M1M2)M3)M4. A bracketing is held as its cuts in preorder: the cut k of the whole product
// (M1 ... Mk)(Mk+1 ... Mn), then the cuts of the left factor's products, then the right factor's.
#ifndef CHAIN_BRACKETING_H_
#define CHAIN_BRACKETING_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "textio/decimal.h"

namespace matchain::internal {

// "M" and the index.
class MatrixName {
 public:
  explicit MatrixName(std::int64_t index);
  std::string_view text() const { return std::string_view(text_, size_); }

 private:
  char text_[1 + Decimal::kCapacity];
  std::size_t size_;
};

// The bytes of the names M1 ... M(count) together.
constexpr std::size_t NamesSize(std::int64_t count) {
  std::size_t size = 0;
  std::int64_t digits = 1;
  for (std::int64_t from = 1; from <= count; from *= 10, ++digits) {
    const std::int64_t to = from * 10 - 1 < count ? from * 10 - 1 : count;
    size += static_cast<std::size_t>((to - from + 1) * (1 + digits));
  }
  return size;
}

// The most bytes a bracketing of `count` matrices takes: every name, and a pair of brackets round
// each factor of a product but the whole: n matrices have n - 1 products, so n - 2 such factors.
constexpr std::size_t BracketingSize(std::int64_t count) {
  return NamesSize(count) + (count > 2 ? 2 * static_cast<std::size_t>(count - 2) : 0);
}

// A sub-chain M(first) ... M(last) waiting to be written or cut.
struct SubChain {
  std::int32_t first;
  std::int32_t last;
};

// Writes the bracketing of M1 ... Mn whose cuts in preorder are `cuts` (n - 1 of them) to `text`
// and returns its length; returns 0 when the cuts make no bracketing of n matrices (a cut outside
// its sub-chain), writing nothing out of bounds. REQUIRES: `text` holds BracketingSize(n) bytes,
// `pending` 2n entries (the work is done without recursion, so that the stack does not limit the
// chain).
std::size_t WriteBracketing(std::span<const std::int32_t> cuts, char* text, std::span<SubChain> pending);

// The cuts in preorder of the bracketing that a table of cuts gives for M1 ... Mn: `cut_of(first,
// last)` the cut of M(first) ... M(last). Returns false, leaving the cuts unfinished, when the
// table gives a cut outside its sub-chain. REQUIRES: `cuts` holds n - 1 entries, `pending` n.
template <typename CutOf>
bool PreorderCuts(std::int32_t n, const CutOf& cut_of, std::span<std::int32_t> cuts,
                  std::span<SubChain> pending) {
  std::size_t next = 0;
  std::size_t waiting = 0;
  pending[waiting++] = SubChain{1, n};
  while (waiting != 0) {
    const SubChain chain = pending[--waiting];
    if (chain.first == chain.last) continue;
    const std::int32_t cut = cut_of(chain.first, chain.last);
    if (cut < chain.first || cut >= chain.last) return false;
    cuts[next++] = cut;
    pending[waiting++] = SubChain{cut + 1, chain.last};  // after the left factor
    pending[waiting++] = SubChain{chain.first, cut};
  }
  return true;
}

}  // namespace matchain::internal

#endif  // CHAIN_BRACKETING_H_
