/*
 * Bounds a chain's counts before any is made, and sums the left-to-right count in 128 bits.
 */
#include "chain/count.h"

namespace matchain::internal {

bool FitsIn64Bits(std::span<const std::int32_t> dims) {
  std::int64_t largest = 0;
  for (const std::int32_t dim : dims) {
    // Widened before the negation: 2^31 does not fit 32 bits.
    const std::int64_t size = dim < 0 ? -std::int64_t{dim} : dim;
    if (size > largest) largest = size;
  }
  const auto products = static_cast<std::int64_t>(dims.size() > 2 ? dims.size() - 2 : 0);
  if (products == 0 || largest == 0) return true;
  if (largest > INT32_MAX) return false;  // 2^31 cubed is 2^93
  const auto factor = static_cast<std::int32_t>(largest);
  return Count{products} * factor * factor * factor < Count{INT64_MAX};
}

Count LeftToRight(std::span<const std::int32_t> dims) {
  Count total = 0;
  // Dimensions 2, 3, 4, 5 give 2*3*4 + 2*4*5 = 64; fewer than three give 0.
  for (std::size_t last = 2; last < dims.size(); ++last) {
    total = total + Count{dims[0]} * dims[last - 1] * dims[last];
  }
  return total;
}

}  // namespace matchain::internal
