// The decimal form of an integer as the program writes every one it prints, from a 32-bit
// dimension to a 128-bit count: a leading "-" when negative, no "+", no leading zeros.
#ifndef TEXTIO_DECIMAL_H_
#define TEXTIO_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace matchain::internal {

class Decimal {
 public:
  // A minus sign and the 39 digits of 2^127.
  static constexpr std::size_t kCapacity = 40;

  explicit Decimal(std::int64_t value);
  // The 128-bit value high * 2^64 + low, high taken as signed; every one is written right,
  // -2^127 included.
  Decimal(std::int64_t high, std::uint64_t low);

  std::string_view text() const { return std::string_view(text_, size_); }
  // The columns it takes: one a character.
  int width() const { return static_cast<int>(size_); }

 private:
  char text_[kCapacity];
  std::size_t size_ = 0;
};

}  // namespace matchain::internal

#endif  // TEXTIO_DECIMAL_H_
