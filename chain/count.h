// An exact count of scalar multiplications: a signed 128-bit integer in two 64-bit halves, with
// just what the cost tables need (sums, differences, products with a 32-bit dimension, order, and
// the order of two products of counts).
// Arithmetic wraps modulo 2^128 and is exact while the true result lies within +-2^127.
#ifndef CHAIN_COUNT_H_
#define CHAIN_COUNT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "textio/decimal.h"

namespace matchain::internal {

class Count {
 public:
  constexpr Count() = default;
  // Implicit: counts mix with integers.
  constexpr Count(std::int64_t value)  // NOLINT(google-explicit-constructor)
      : low_(static_cast<std::uint64_t>(value)), high_(value < 0 ? ~std::uint64_t{0} : 0) {}

  // The value high * 2^64 + low, high taken as signed.
  static constexpr Count FromHalves(std::int64_t high, std::uint64_t low) {
    return Count(static_cast<std::uint64_t>(high), low);
  }
  constexpr std::int64_t high() const { return static_cast<std::int64_t>(high_); }
  constexpr std::uint64_t low() const { return low_; }
  constexpr bool negative() const { return high() < 0; }

  friend constexpr Count operator+(const Count& a, const Count& b) {
    const std::uint64_t low = a.low_ + b.low_;
    return Count(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr Count operator-(const Count& a) {
    const std::uint64_t low = 0 - a.low_;
    return Count(~a.high_ + (low == 0 ? 1 : 0), low);
  }

  friend constexpr Count operator-(const Count& a, const Count& b) { return a + -b; }

  friend constexpr Count operator*(const Count& a, std::int32_t factor) {
    const Count magnitude = a.negative() ? -a : a;
    // |factor| <= 2^31 and every 32-bit piece of the magnitude < 2^32: each partial product fits.
    const std::uint64_t f = Magnitude(factor);
    constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
    const std::uint64_t p0 = (magnitude.low_ & kLow32) * f;
    const std::uint64_t p1 = (magnitude.low_ >> 32) * f;
    const std::uint64_t p2 = (magnitude.high_ & kLow32) * f;
    const std::uint64_t p3 = (magnitude.high_ >> 32) * f;
    const std::uint64_t low = p0 + (p1 << 32);
    const Count product((p1 >> 32) + p2 + (p3 << 32) + (low < p0 ? 1 : 0), low);
    return a.negative() != (factor < 0) ? -product : product;
  }

  // The product of a 64-bit and a 32-bit integer, exact (within 2^94), without a branch: the DP's
  // way to join two factors.
  static constexpr Count Product(std::int64_t a, std::int32_t b) {
    const std::int64_t high = (a >> 32) * b;  // the upper half of a, signed, times b: within 2^63
    const std::int64_t low = static_cast<std::int64_t>(static_cast<std::uint32_t>(a)) * b;  // within 2^63
    // high * 2^32 + low, as 128 bits.
    const auto shifted_low = static_cast<std::uint64_t>(high) << 32;
    const auto low_bits = static_cast<std::uint64_t>(low);
    const std::uint64_t sum = shifted_low + low_bits;
    const std::uint64_t carry = sum < shifted_low ? 1 : 0;
    const auto upper = static_cast<std::uint64_t>(high >> 32) + static_cast<std::uint64_t>(low >> 63) + carry;
    return Count(upper, sum);
  }

  friend constexpr bool operator==(const Count&, const Count&) = default;
  friend constexpr bool operator<(const Count& a, const Count& b) {
    return a.high_ != b.high_ ? a.high() < b.high() : a.low_ < b.low_;
  }

 private:
  static constexpr std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  }
  constexpr Count(std::uint64_t high, std::uint64_t low) : low_(low), high_(high) {}

  std::uint64_t low_ = 0;
  std::uint64_t high_ = 0;
};

namespace count_detail {

// The digits of |x| * y, 32 bits in each, least significant first. For x = -2^127 the halves of
// -x read as the unsigned 2^127, which is right. REQUIRES: y >= 0.
constexpr std::array<std::uint64_t, 8> MagnitudeTimes(const Count& x, const Count& y) {
  const Count m = x.negative() ? -x : x;
  const auto high_m = static_cast<std::uint64_t>(m.high());
  const auto high_y = static_cast<std::uint64_t>(y.high());
  const std::uint64_t p[4] = {m.low() & 0xFFFFFFFF, m.low() >> 32, high_m & 0xFFFFFFFF,
                              high_m >> 32};
  const std::uint64_t q[4] = {y.low() & 0xFFFFFFFF, y.low() >> 32, high_y & 0xFFFFFFFF,
                              high_y >> 32};
  std::array<std::uint64_t, 8> digits{};
  for (std::size_t i = 0; i < 4; ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < 4; ++j) {  // (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64
      const std::uint64_t t = p[i] * q[j] + digits[i + j] + carry;
      digits[i + j] = t & 0xFFFFFFFF;
      carry = t >> 32;
    }
    digits[i + 4] = carry;
  }
  return digits;
}

}  // namespace count_detail

// The sign (-1, 0 or 1) of a * b - c * d, exactly: the products, up to 2^254, are compared as
// eight 32-bit digits. REQUIRES: b >= 0 and d >= 0.
constexpr int CompareProducts(const Count& a, const Count& b, const Count& c, const Count& d) {
  const auto sign = [](const Count& x) { return x.negative() ? -1 : (x == Count{0} ? 0 : 1); };
  const int sign_ab = b == Count{0} ? 0 : sign(a), sign_cd = d == Count{0} ? 0 : sign(c);
  if (sign_ab != sign_cd) return sign_ab < sign_cd ? -1 : 1;
  if (sign_ab == 0) return 0;
  const std::array<std::uint64_t, 8> left = count_detail::MagnitudeTimes(a, b);
  const std::array<std::uint64_t, 8> right = count_detail::MagnitudeTimes(c, d);
  for (std::size_t i = 8; i-- > 0;) {
    if (left[i] != right[i]) return left[i] < right[i] ? -sign_ab : sign_ab;
  }
  return 0;
}

// Whether every count of a chain, and every sum on the way to one, fits 64 bits: (n - 1) times the
// cube of the largest |dimension| is below 2^63 - 1. `dims` holds the n + 1 dimensions of n
// matrices. The orderings choose their width by it before they count anything.
bool FitsIn64Bits(std::span<const std::int32_t> dims);

// The count of multiplying M1 ... Mn left to right, ((M1M2)M3)...Mn, whose n + 1 dimensions are
// `dims`.
Count LeftToRight(std::span<const std::int32_t> dims);

// The decimal form of `count`, as every count is printed.
inline Decimal DecimalOf(const Count& count) { return Decimal(count.high(), count.low()); }

}  // namespace matchain::internal

#endif  // CHAIN_COUNT_H_
