#include "chain/bracketing.h"

#include <algorithm>

namespace matchain::internal {

MatrixName::MatrixName(std::int64_t index) {
  text_[0] = 'M';
  const Decimal digits(index);
  std::copy(digits.text().begin(), digits.text().end(), text_ + 1);
  size_ = 1 + digits.text().size();
}

namespace {

// Stands in `pending` for the ")" that closes a bracketed factor.
constexpr SubChain kClose = {0, 0};

}  // namespace

std::size_t WriteBracketing(std::span<const std::int32_t> cuts, char* text,
                            std::span<SubChain> pending) {
  const auto n = static_cast<std::int32_t>(cuts.size() + 1);
  char* out = text;
  const auto add_name = [&out](std::int32_t matrix) {
    const MatrixName name(matrix);
    out = std::copy(name.text().begin(), name.text().end(), out);
  };
  if (n == 1) {
    add_name(1);
    return static_cast<std::size_t>(out - text);
  }
  // The whole product is not bracketed; each of its factors of two or more matrices is. A cut
  // within its sub-chain splits it in two, so n - 1 such cuts are exactly the cuts there are.
  const auto outside = [](std::int32_t cut, const SubChain& chain) {
    return cut < chain.first || cut >= chain.last;
  };
  std::size_t next = 0;
  std::size_t waiting = 0;
  const std::int32_t root_cut = cuts[next++];
  if (outside(root_cut, {1, n})) return 0;
  pending[waiting++] = SubChain{root_cut + 1, n};
  pending[waiting++] = SubChain{1, root_cut};
  while (waiting != 0) {
    const SubChain chain = pending[--waiting];
    if (chain.first == kClose.first) {
      *out++ = ')';
    } else if (chain.first == chain.last) {
      add_name(chain.first);
    } else {
      const std::int32_t cut = cuts[next++];
      if (outside(cut, chain)) return 0;
      *out++ = '(';
      pending[waiting++] = kClose;
      pending[waiting++] = SubChain{cut + 1, chain.last};
      pending[waiting++] = SubChain{chain.first, cut};
    }
  }
  return static_cast<std::size_t>(out - text);
}

}  // namespace matchain::internal
