#include "chain/count.h"

#include <charconv>

namespace matchain {

std::size_t ToDecimal(const Count& count, char (&text)[kCountDecimalSize]) {
  // The magnitude as an unsigned 128-bit value, in four 32-bit pieces, most significant first.
  // Negating the two's-complement pattern gives it for every value, -2^127 (2^127) included.
  const Count magnitude = count.negative() ? -count : count;
  const auto high = static_cast<std::uint64_t>(magnitude.high());
  const std::uint64_t low = magnitude.low();
  std::uint32_t pieces[4] = {static_cast<std::uint32_t>(high >> 32), static_cast<std::uint32_t>(high),
                             static_cast<std::uint32_t>(low >> 32), static_cast<std::uint32_t>(low)};

  // Groups of nine digits, least significant first: each is the remainder of a long division by
  // 10^9, whose partial dividends (remainder * 2^32 + piece) stay below 2^62.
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

  char* out = text;
  if (count.negative()) *out++ = '-';
  out = std::to_chars(out, text + kCountDecimalSize, groups[group_count - 1]).ptr;
  for (int i = group_count - 2; i >= 0; --i) {
    // Every later group takes nine digits, its leading zeros included.
    char digits[kGroupDigits];
    const char* const end = std::to_chars(digits, digits + kGroupDigits, groups[i]).ptr;
    for (auto zero = end - digits; zero < kGroupDigits; ++zero) *out++ = '0';
    for (const char* digit = digits; digit != end; ++digit) *out++ = *digit;
  }
  return static_cast<std::size_t>(out - text);
}

}  // namespace matchain
