/*
 * Checks the 128-bit Count against fixed expectations: its arithmetic, its order, the comparison
 * of products wider than 128 bits, and its decimal form. Most tests walk a table of cases and name
 * the failing one by its text. Expected values are mostly built with FromHalves, which stores the
 * halves as given, so a fault in the arithmetic cannot hide in both sides of a comparison.
 */
#include "chain/count.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace matchain::internal {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stand
// in Count's own namespace, outside the unnamed one below.
void PrintTo(const Count& c, std::ostream* os) {
  *os << "{high " << c.high() << ", low " << c.low() << '}';
}

namespace {

constexpr std::int32_t kMax = 2147483647;
// Written as a subtraction because 2147483648 does not fit an int, so its negation would not be an
// int constant.
constexpr std::int32_t kMin = -2147483647 - 1;

// A value worked out by Count and its halves worked out apart from this code (exact integer
// arithmetic elsewhere).
struct HalvesCase {
  const char* what;
  Count value;
  std::int64_t high;
  std::uint64_t low;
};

TEST(Count, MultipliesAndAddsExactlyAcrossTheHalves) {
  // A value is high * 2^64 + low with low unsigned, so negatives count up from a multiple of 2^64:
  // -3 * 7 = -21 has high -1 and low 2^64 - 21, written ~0ull - 20. Likewise (-2^31)^3 = -2^93 =
  // -2^29 * 2^64, which gives high -536870912 and low 0.
  const HalvesCase cases[] = {
      {"(2^31 - 1)^3 * 8", Count{kMax} * kMax * kMax * 8, 4294967290, 51539607544},
      {"(-2^31)^3", Count{kMin} * kMin * kMin, -536870912, 0},
      {"(-2^31)^3 * -8", Count{kMin} * kMin * kMin * -8, 4294967296, 0},
      {"(2^64 - 1) + 1: a carry into the upper half", Count::FromHalves(0, ~0ull) + 1, 1, 0},
      {"-(2^64)", -Count::FromHalves(1, 0), -1, 0},
      {"-1 from an integer", Count{-1}, -1, ~0ull},
      {"-2^96 + 12345", Count{kMin} * kMin * kMin * 8 * -1 * -1 + Count{12345}, -4294967296, 12345},
      {"65537 * 65535", Count{65537} * 65535, 0, 4294967295},
      {"0 times anything", Count{0} * kMin, 0, 0},
      {"a negative sum crossing zero", Count{-5} + Count{3}, -1, ~0ull - 1},
      {"-2^62 * -2^31", Count{-(1ll << 62)} * kMin, 536870912, 0},
      {"(2^62 - 1) * (2^31 - 1)", Count{(1ll << 62) - 1} * kMax, 536870911,
       13835058053134680065ull},
      {"(2^63 - 1) * -2^31", Count{INT64_MAX} * kMin, -1073741824, 2147483648},
      {"-3 * 7", Count{-3} * 7, -1, ~0ull - 20},
      {"0x1234567890ABCDEF * -19", Count{0x1234567890ABCDEF} * -19, -2, 11969887268816009027ull},
  };
  for (const HalvesCase& c : cases) {
    EXPECT_EQ(c.value, Count::FromHalves(c.high, c.low)) << c.what;
  }
}

TEST(Count, OrdersBySignedValue) {
  // Strictly ascending, so the indices alone give the expected answer for each pair. Neighbours
  // such as -2147483647 and -1 share their upper half and are told apart by the unsigned lower
  // one; a new value has to go in at its place.
  const Count ordered[] = {Count::FromHalves(INT64_MIN, 0),
                           Count{kMin} * kMin * kMin,
                           Count{-1} * kMax,
                           Count{-1},
                           Count{0},
                           Count{1},
                           Count::FromHalves(0, ~0ull),
                           Count::FromHalves(1, 0),
                           Count::FromHalves(INT64_MAX, ~0ull)};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    // Both orders of each pair are tried, and each value against itself, where < has to be false
    // and == true.
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " < " << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " == " << j;
    }
  }
}

// The DP's product of a 64-bit and a 32-bit integer against the general one, at every sign and
// at the extremes of both.
TEST(Count, MultipliesA64BitByA32BitIntegerExactly) {
  // Values on both sides of 2^32 matter because Product splits its first factor there, with a
  // signed upper part and an unsigned lower one. For -7 * 2 the parts are -1 and 2^32 - 7, and -2
  // * 2^32 + (2^33 - 14) = -14.
  const std::int64_t wides[] = {0, 1, -1, 7, -7, 0xFFFFFFFF, -0xFFFFFFFFll, 0x100000000, -0x100000000,
                                INT64_MAX, INT64_MIN, 0x7FFFFFFF00000001, -0x3FFFFFFFFFFFFFFF,
                                std::int64_t{kMax} * kMax, std::int64_t{kMin} * kMin, std::int64_t{kMin} * kMax};
  const std::int32_t narrows[] = {0, 1, -1, 2, -2, kMax, kMin, 65537, -65537};
  for (const std::int64_t wide : wides) {
    for (const std::int32_t narrow : narrows) {
      // The two sides get there differently: operator* multiplies magnitudes and puts the sign
      // back, while Product carries the sign through its upper part.
      EXPECT_EQ(Count::Product(wide, narrow), Count{wide} * narrow) << wide << " * " << narrow;
    }
  }
}

TEST(Count, SubtractsWithABorrowAcrossTheHalves) {
  // Subtraction adds the negated value, so a borrow shows up as a missing carry: 2^64 - 1 adds
  // halves (1, 0) and (-1, 2^64 - 1), the lower sum does not wrap, and the upper half becomes 0.
  // The last case leaves the range and pins the wrap modulo 2^128.
  const HalvesCase cases[] = {
      {"2^64 - 1: a borrow from the upper half", Count::FromHalves(1, 0) - 1, 0, ~0ull},
      {"0 - 1", Count{0} - 1, -1, ~0ull},
      {"5 - 7", Count{5} - 7, -1, ~0ull - 1},
      {"(2^64 + 3) - (2^64 + 5)", Count::FromHalves(1, 3) - Count::FromHalves(1, 5), -1, ~0ull - 1},
      {"-1 - -2^64", Count{-1} - -Count::FromHalves(1, 0), 0, ~0ull},
      {"-2^127 - 1 wraps to 2^127 - 1", Count::FromHalves(INT64_MIN, 0) - 1, INT64_MAX, ~0ull},
  };
  for (const HalvesCase& c : cases) {
    EXPECT_EQ(c.value, Count::FromHalves(c.high, c.low)) << c.what;
  }
}

// Expected signs worked out apart from this code (exact integer arithmetic elsewhere).
TEST(Count, ComparesProductsExactlyPastTheirWidth) {
  struct Case {
    const char* what;
    Count a, b, c, d;
    int sign;  // of a * b - c * d
  };
  // The cases cover each way to an answer: signs that differ, a zero factor on either side, equal
  // products, and a first differing digit at the top or the bottom. In the 2^240 case, (2^120 +
  // 1)^2 exceeds (2^120 + 2) * 2^120 by exactly 1, so rounding or dropping low digits would call
  // them equal. b and d are 0 or more throughout, as CompareProducts requires.
  const Case cases[] = {
      {"the largest squared against one less",
       Count::FromHalves(9223372036854775807ll, 18446744073709551615ull),
       Count::FromHalves(9223372036854775807ll, 18446744073709551615ull),
       Count::FromHalves(9223372036854775807ll, 18446744073709551615ull),
       Count::FromHalves(9223372036854775807ll, 18446744073709551614ull), 1},
      {"equal products of other factors", Count{6ll}, Count{4ll}, Count{8ll}, Count{3ll}, 0},
      {"two negatives", Count{-5ll}, Count{3ll}, Count{-4ll}, Count{4ll}, 1},
      {"-2^127 times 2^127 - 1 against itself less one", Count::FromHalves(INT64_MIN, 0ull),
       Count::FromHalves(9223372036854775807ll, 18446744073709551615ull),
       Count::FromHalves(INT64_MIN, 1ull),
       Count::FromHalves(9223372036854775807ll, 18446744073709551615ull), -1},
      {"zero against zero", Count{0ll}, Count{7ll}, Count{5ll}, Count{0ll}, 0},
      {"zero above a negative", Count{0ll}, Count{5ll}, Count{-1ll}, Count{1ll}, 1},
      {"a negative below zero", Count{-1ll}, Count{1ll}, Count{3ll}, Count{0ll}, -1},
      {"a difference in the lowest digit of 2^240", Count::FromHalves(72057594037927936ll, 1ull),
       Count::FromHalves(72057594037927936ll, 1ull), Count::FromHalves(72057594037927936ll, 2ull),
       Count::FromHalves(72057594037927936ll, 0ull), 1},
      {"2^128 - 1 against 2^128", Count::FromHalves(0ll, 18446744073709551615ull),
       Count::FromHalves(1ll, 1ull), Count::FromHalves(1ll, 0ull), Count::FromHalves(1ll, 0ull),
       -1},
      {"(2^93 - 1) * 2^86 against 2^93 * (2^86 - 1)",
       Count::FromHalves(536870911ll, 18446744073709551615ull), Count::FromHalves(4194304ll, 0ull),
       Count::FromHalves(536870912ll, 0ull), Count::FromHalves(4194303ll, 18446744073709551615ull),
       1},
      {"2^252 against 2^251: the top digit alone differs", Count::FromHalves(4611686018427387904ll, 0ull),
       Count::FromHalves(4611686018427387904ll, 0ull), Count::FromHalves(2305843009213693952ll, 0ull),
       Count::FromHalves(4611686018427387904ll, 0ull), 1},
      {"negatives of 2^100: the larger magnitude is less", Count::FromHalves(-68719476736ll, 0ull),
       Count{3ll}, Count::FromHalves(-68719476736ll, 0ull), Count{2ll}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareProducts(c.a, c.b, c.c, c.d), c.sign) << c.what;
    // Exchanging the two products has to flip the sign and leave a tie at 0.
    EXPECT_EQ(CompareProducts(c.c, c.d, c.a, c.b), -c.sign) << c.what << ", swapped";
  }
}

// Expected digits worked out apart from this code (exact integer arithmetic elsewhere).
TEST(Count, WritesEveryValueInDecimal) {
  struct Case {
    Count value;
    const char* decimal;
  };
  // The edges are zeros inside a number, which must not be lost, a lower half with its top bit
  // set, which must not read as negative when the upper half is 0, and -2^127, whose magnitude is
  // one more than the largest positive value.
  const Case cases[] = {
      {Count{0}, "0"},
      {Count{-1}, "-1"},
      {Count{7}, "7"},
      {Count{999999999}, "999999999"},
      {Count{1000000000}, "1000000000"},  // a group of nine zeros after the first
      {Count{1000000007}, "1000000007"},
      {Count{INT64_MAX} + 1, "9223372036854775808"},
      {Count{INT64_MIN}, "-9223372036854775808"},
      {Count::FromHalves(1, 0), "18446744073709551616"},
      {-Count::FromHalves(1, 0), "-18446744073709551616"},
      {Count::FromHalves(0, ~0ull), "18446744073709551615"},
      // The largest and the least value of the cost table: eight products of extreme dimensions.
      {Count{kMax} * kMax * kMax * 8, "79228162403583873202826248184"},
      {Count{kMin} * kMin * kMin * 8, "-79228162514264337593543950336"},
      {Count{1000000000} * 1000000000 * 1000000000, "1000000000000000000000000000"},
      {Count::FromHalves(INT64_MAX, ~0ull), "170141183460469231731687303715884105727"},
      {Count::FromHalves(INT64_MIN, 0), "-170141183460469231731687303715884105728"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalOf(c.value).text(), c.decimal);
  }
}

}  // namespace
}  // namespace matchain::internal
