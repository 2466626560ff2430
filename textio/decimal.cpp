#include "textio/decimal.h"

#include <charconv>

namespace matchain::internal {

Decimal::Decimal(std::int64_t value)
    : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + kCapacity, value).ptr - text_)) {}

Decimal::Decimal(std::int64_t high, std::uint64_t low) {
  const bool negative = high < 0;
  // The magnitude as an unsigned 128-bit value: negating the two's-complement pattern gives it
  // for every value, -2^127 (2^127) included.
  std::uint64_t magnitude_high = static_cast<std::uint64_t>(high);
  std::uint64_t magnitude_low = low;
  if (negative) {
    magnitude_low = 0 - low;
    magnitude_high = ~magnitude_high + (low == 0 ? 1 : 0);
  }
  if (magnitude_high == 0) {  // the common case: a count within 64 bits
    char* out = text_;
    if (negative) *out++ = '-';
    size_ = static_cast<std::size_t>(std::to_chars(out, text_ + kCapacity, magnitude_low).ptr - text_);
    return;
  }
  // Four 32-bit pieces, most significant first, divided again and again by 10^9: each remainder
  // is a group of nine digits, least significant first. Partial dividends stay below 2^62.
  std::uint32_t pieces[4] = {
      static_cast<std::uint32_t>(magnitude_high >> 32), static_cast<std::uint32_t>(magnitude_high),
      static_cast<std::uint32_t>(magnitude_low >> 32), static_cast<std::uint32_t>(magnitude_low)};
  constexpr std::uint32_t kGroup = 1000000000;
  constexpr int kGroupDigits = 9;
  std::uint32_t groups[5];  // 2^128 < 10^45
  int group_count = 0;
  do {
    std::uint64_t remainder = 0;
    for (std::uint32_t& piece : pieces) {
      const std::uint64_t dividend = remainder << 32 | piece;
      piece = static_cast<std::uint32_t>(dividend / kGroup);
      remainder = dividend % kGroup;
    }
    groups[group_count++] = static_cast<std::uint32_t>(remainder);
  } while ((pieces[0] | pieces[1] | pieces[2] | pieces[3]) != 0);

  char* out = text_;
  if (negative) *out++ = '-';
  out = std::to_chars(out, text_ + kCapacity, groups[group_count - 1]).ptr;
  for (int i = group_count - 2; i >= 0; --i) {
    // Every later group takes nine digits, its leading zeros included.
    char digits[kGroupDigits];
    const char* const end = std::to_chars(digits, digits + kGroupDigits, groups[i]).ptr;
    for (auto zero = end - digits; zero < kGroupDigits; ++zero) *out++ = '0';
    for (const char* digit = digits; digit != end; ++digit) *out++ = *digit;
  }
  size_ = static_cast<std::size_t>(out - text_);
}

}  // namespace matchain::internal
