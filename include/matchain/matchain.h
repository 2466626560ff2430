// matchain: the cheapest order in which to multiply a chain of matrices, exactly.
//
//   const std::vector<int> dims = {30, 35, 15, 5, 10, 20, 25};  // M1 is 30x35, ..., M6 is 20x25
//   const matchain::ChainOrder order = matchain::OrderChain(dims);
//   if (!order.ok()) return Fail(order.error_code(), order.error_message());
//   order.count_text();  // "15125": the least count of scalar multiplications
//   order.bracketing();  // "(M1(M2M3))((M4M5)M6)"
//   order.cuts();        // {3, 1, 2, 5, 4}: where each product splits, the whole product first
//
// A chain of n matrices is its n + 1 dimensions: Mi has dims[i-1] rows and dims[i] columns, each
// from 0 to 2^31 - 1. Counts are exact (128 bits). No call writes, reads or keeps state between
// calls: calls on different threads are independent. No call throws but by a callback of the
// caller's that throws (see OrderOptions). A result owns its memory.
#ifndef MATCHAIN_MATCHAIN_H_
#define MATCHAIN_MATCHAIN_H_

#include <cassert>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>

#include "matchain/version.h"

namespace matchain {

// The archive's MATCHAIN_VERSION: a program whose header and archive differ sees it here.
[[nodiscard]] std::int32_t Version() noexcept;

// How a chain is ordered.
enum class Method {
  kChosen,   // the faster exact method for the chain: the DP up to kChosenDpMatrixMost matrices,
             // Hu and Shing's method past them and for any chain with a dimension of 0
  kDp,       // dynamic programming: O(n^3) time, O(n^2) memory; the costliest order when asked
  kHuShing,  // Hu and Shing's: O(n log n) time, O(n) memory
};

// "dp" or "hu-shing"; "chosen" for kChosen; "" for a value that is none of them.
[[nodiscard]] std::string_view MethodName(Method method) noexcept;

inline constexpr std::int64_t kDpMatrixMost = 2000;
inline constexpr std::int64_t kHuShingMatrixMost = (std::int64_t{1} << 30) - 2;
// Where kChosen turns from the DP to Hu and Shing's method: the two take about the same time here.
inline constexpr std::int64_t kChosenDpMatrixMost = 16;

// Why an order failed: the codes of `matchain --chain`, and the library's own.
enum class ErrorCode : std::int32_t {
  kNone = 0,
  kTooFewDimensions = 107,   // fewer than two dimensions
  kPastLimit = 108,          // more matrices than the method takes
  kStopped = 109,            // stopped by OrderOptions::stop (the library's own)
  kNegativeDimension = 110,  // a dimension below 0
  kUnknownMethod = 111,      // OrderOptions::method is none of Method's values (the library's own)
  kNoResult = 112,           // a result default-constructed or moved from (the library's own)
  kOutOfRange = 201,         // a dimension outside the 32-bit range
  kOutOfMemory = 203,
  kInternalFault = 204,      // the order found is not a bracketing: a fault of the library's
};

// An exact count: high * 2^64 + low, high signed. Compares as the number it is; converts to a long
// double, exact where the count fits in its mantissa (below 2^64 where long double has 64 bits of
// it, as on x86; below 2^53 where it is a double), else rounded.
struct Int128 {
  std::int64_t high = 0;
  std::uint64_t low = 0;
  friend constexpr bool operator==(const Int128&, const Int128&) = default;
  friend constexpr std::strong_ordering operator<=>(const Int128&, const Int128&) = default;
  explicit constexpr operator long double() const noexcept {
    constexpr long double kHalf = 18446744073709551616.0L;  // 2^64
    if (high >= 0) return static_cast<long double>(high) * kHalf + static_cast<long double>(low);
    // The magnitude, whose halves are both unsigned: -1 stays -1 however few bits a long double has.
    const std::uint64_t low_magnitude = ~low + 1;
    const std::uint64_t high_magnitude = ~static_cast<std::uint64_t>(high) + (low == 0 ? 1 : 0);
    return -(static_cast<long double>(high_magnitude) * kHalf + static_cast<long double>(low_magnitude));
  }
};

// The decimal form of a count: a "-" when negative, then its digits without leading zeros.
class CountText {
 public:
  explicit CountText(Int128 value) noexcept;
  [[nodiscard]] std::string_view text() const& noexcept { return {text_, size_}; }
  std::string_view text() const&& = delete;  // the text would go with the temporary

 private:
  char text_[40];
  std::size_t size_;
};

// A chain's dimensions as the caller holds them, not copied: any contiguous range of a standard
// integer type (std::vector<int>, std::array<std::size_t, N>, std::span<const long long>, a C
// array, ...) or a braced list. Views what it is given: it lives no longer than the call it is
// passed to.
namespace internal {
struct DimensionsReader;

// The integer types that a chain's dimensions may have, as their place in this list; -1 for others.
template <typename T>
constexpr int IntegerKind() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, signed char>) return 0;
  else if constexpr (std::is_same_v<U, unsigned char>) return 1;
  else if constexpr (std::is_same_v<U, short>) return 2;
  else if constexpr (std::is_same_v<U, unsigned short>) return 3;
  else if constexpr (std::is_same_v<U, int>) return 4;
  else if constexpr (std::is_same_v<U, unsigned>) return 5;
  else if constexpr (std::is_same_v<U, long>) return 6;
  else if constexpr (std::is_same_v<U, unsigned long>) return 7;
  else if constexpr (std::is_same_v<U, long long>) return 8;
  else if constexpr (std::is_same_v<U, unsigned long long>) return 9;
  else return -1;
}
}  // namespace internal

// A chain's dimensions as the caller holds them, not copied: any contiguous range of a standard
// integer type (std::vector<int>, std::array<std::size_t, N>, std::span<const long long>, a C
// array, ...; not bool or a character type) or a braced list. Views what it is given: it lives no
// longer than the call it is passed to.
class ChainDims {
 public:
  template <std::ranges::contiguous_range Range>
    requires std::ranges::sized_range<Range> &&
             (internal::IntegerKind<std::ranges::range_value_t<Range>>() >= 0)
  ChainDims(Range&& values) noexcept  // NOLINT(google-explicit-constructor): any range converts
      : data_(std::ranges::data(values)),
        size_(static_cast<std::size_t>(std::ranges::size(values))),
        kind_(internal::IntegerKind<std::ranges::range_value_t<Range>>()) {}
  ChainDims(std::initializer_list<std::int64_t> values) noexcept
      : data_(values.begin()), size_(values.size()), kind_(internal::IntegerKind<std::int64_t>()) {}

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  // The i-th dimension as a 64-bit number; one of 2^63 or more reads as INT64_MAX.
  // REQUIRES: i < size().
  [[nodiscard]] std::int64_t operator[](std::size_t i) const noexcept;

 private:
  friend struct internal::DimensionsReader;
  const void* data_;
  std::size_t size_;
  int kind_;  // internal::IntegerKind of the values' type
};

struct OrderOptions {
  Method method = Method::kChosen;
  // Told now and then, on the ordering thread, how far it has come, in steps of work that take
  // about the same time: after each row of the DP, at most 257 times by Hu and Shing's method,
  // once for a chain with a 0; the last with done == total (0 of 0 for the DP of one matrix, no
  // report from Hu and Shing's method of one).
  void (*progress)(void* context, std::uint64_t done, std::uint64_t total) = nullptr;
  // Asked after each report; true stops the order, which then fails with kStopped soon after. A
  // stop from another thread is a flag that this reads.
  bool (*stop)(void* context) = nullptr;
  void* context = nullptr;
  // The DP's costliest count too (ChainOrder::worst, ChainTables::worst): about 1.7 times the
  // DP's time and memory. Hu and Shing's method has none.
  bool worst = false;
  // Where memory comes from: both or neither (then malloc and free). `allocate` returns `bytes`
  // aligned as malloc aligns, or null, which fails the call with kOutOfMemory; `release` takes
  // back what it gave, on the same thread or the one that ends the result.
  void* (*allocate)(void* memory_context, std::size_t bytes) = nullptr;
  void (*release)(void* memory_context, void* block) = nullptr;
  void* memory_context = nullptr;
};
// A callback may throw: the exception passes out of OrderChain or TablesOf, and every byte they
// took is given back first. Otherwise no call of this header throws.

// The order of a chain, or why there is none. Move-only; a default-constructed or moved-from one
// fails with kNoResult.
class ChainOrder {
 public:
  ChainOrder() noexcept;
  ChainOrder(ChainOrder&& other) noexcept;
  ChainOrder& operator=(ChainOrder&& other) noexcept;
  ~ChainOrder();

  [[nodiscard]] bool ok() const noexcept { return code_ == ErrorCode::kNone; }
  [[nodiscard]] ErrorCode error_code() const noexcept { return code_; }
  // In the words of `matchain --chain`, e.g. "a chain needs at least two dimensions"; empty when
  // ok().
  [[nodiscard]] std::string_view error_message() const& noexcept { return {message_, message_size_}; }
  std::string_view error_message() const&& = delete;

  // The rest describe an order. A failed result gives kChosen, 0, a count of 0 ("0"), and empty
  // views.
  [[nodiscard]] Method method() const noexcept { return method_; }  // kDp or kHuShing
  [[nodiscard]] std::int64_t matrices() const noexcept { return matrices_; }
  [[nodiscard]] Int128 count() const noexcept { return count_; }  // the least count
  [[nodiscard]] std::string_view count_text() const& noexcept { return count_text_.text(); }
  std::string_view count_text() const&& = delete;
  // 2 to 10 bytes a matrix (9.9 at 10^7 matrices), held by the result.
  [[nodiscard]] std::string_view bracketing() const& noexcept { return {bracketing_, bracketing_size_}; }
  std::string_view bracketing() const&& = delete;
  // The cut k of the whole product (M1 ... Mk)(Mk+1 ... Mn), then the left factor's cuts in this
  // order, then the right factor's: n - 1 of them, 1-based; 4 bytes a matrix, held by the result.
  [[nodiscard]] std::span<const std::int32_t> cuts() const& noexcept {
    return {cuts_, matrices_ > 1 ? static_cast<std::size_t>(matrices_ - 1) : 0};
  }
  std::span<const std::int32_t> cuts() const&& = delete;
  [[nodiscard]] Int128 left_to_right() const noexcept { return left_to_right_; }  // ((M1M2)M3)...Mn
  // The costliest count: the DP's, where OrderOptions::worst asked for it; else 0.
  [[nodiscard]] bool has_worst() const noexcept { return has_worst_; }
  [[nodiscard]] Int128 worst() const noexcept { return worst_; }

 private:
  friend ChainOrder OrderChain(ChainDims dims, const OrderOptions& options);
  void Fail(ErrorCode code, std::string_view message) noexcept;
  void Clear() noexcept;

  ErrorCode code_ = ErrorCode::kNoResult;
  Method method_ = Method::kChosen;
  bool has_worst_ = false;
  std::int64_t matrices_ = 0;
  Int128 count_, left_to_right_, worst_;
  CountText count_text_{Int128{}};
  void* block_ = nullptr;  // the cuts, then the bracketing
  void (*release_)(void* memory_context, void* block) = nullptr;
  void* memory_context_ = nullptr;
  std::int32_t* cuts_ = nullptr;
  const char* bracketing_ = nullptr;
  std::size_t bracketing_size_ = 0;
  char message_[192];
  std::size_t message_size_ = 0;
};

// The cheapest order of the chain `dims`, by options.method. Fails with kTooFewDimensions,
// kOutOfRange (the first dimension outside 32 bits) or kNegativeDimension (the first below 0),
// whichever comes first in the chain; kUnknownMethod; kPastLimit (kDp past kDpMatrixMost matrices,
// the others past kHuShingMatrixMost); kOutOfMemory; kStopped; kInternalFault.
//
// Time: the DP n^3 / 6 steps (2,000 matrices: about 0.6 s with 64-bit counts, twice that with
// 128-bit ones, which dimensions past about 2^20 need; 1.7 times more with the costliest count);
// Hu and Shing's O(n log n), about 100 ns a matrix; a chain with a dimension of 0, O(n) by either
// method but the DP named. Memory while it runs: the DP's tables, 10 bytes a sub-chain with 64-bit
// counts and 18 with 128-bit ones, 18 and 34 with the costliest count (at 2,000 matrices 2,001,000
// sub-chains: 20 MB, 36 MB, 36 MB, 68 MB); Hu and Shing's about 72 bytes a matrix (104 with 128-bit
// counts); what the result holds (cuts and bracketing) besides.
//
// Which of equally cheap orders: the DP's cuts each sub-chain at the largest of its equally cheap
// cuts (as `matchain` does in its tables); Hu and Shing's method gives the one that it meets first
// (the same for the same chain, not in general the DP's); a chain with a dimension of 0 is cut at
// its first 0, every product left of it is taken from the right and every one right of it from
// the left (each then costs 0).
[[nodiscard]] ChainOrder OrderChain(ChainDims dims, const OrderOptions& options);
[[nodiscard]] inline ChainOrder OrderChain(ChainDims dims, Method method = Method::kChosen) {
  OrderOptions options;
  options.method = method;
  return OrderChain(dims, options);
}

// The DP's tables of a chain of at most kDpMatrixMost matrices: for each sub-chain M(first) ...
// M(last), 1 <= first <= last <= n, its least count, its cut and, where asked, its greatest count.
// Move-only; a default-constructed or moved-from one fails with kNoResult. Holds the DP's tables
// (see OrderChain's memory).
class ChainTables {
 public:
  ChainTables() noexcept;
  ChainTables(ChainTables&& other) noexcept;
  ChainTables& operator=(ChainTables&& other) noexcept;
  ~ChainTables();

  [[nodiscard]] bool ok() const noexcept { return code_ == ErrorCode::kNone; }
  [[nodiscard]] ErrorCode error_code() const noexcept { return code_; }
  [[nodiscard]] std::string_view error_message() const& noexcept { return {message_, message_size_}; }
  std::string_view error_message() const&& = delete;

  // 0 for a failed result.
  [[nodiscard]] std::int64_t matrices() const noexcept { return matrices_; }
  [[nodiscard]] bool has_worst() const noexcept { return worst_ != nullptr; }

  // REQUIRES: 1 <= first <= last <= matrices(), first < last for cut(), has_worst() for worst():
  // asserted where NDEBUG is not defined; otherwise 0 for any cell that is not in the tables.
  [[nodiscard]] Int128 cost(std::int64_t first, std::int64_t last) const noexcept {
    assert(Holds(first, last));
    return CostAt(first, last);
  }
  [[nodiscard]] Int128 worst(std::int64_t first, std::int64_t last) const noexcept {
    assert(Holds(first, last) && has_worst());
    return WorstAt(first, last);
  }
  // The k of the cheapest (M(first) ... Mk)(Mk+1 ... M(last)), the largest of equally cheap ones.
  [[nodiscard]] std::int32_t cut(std::int64_t first, std::int64_t last) const noexcept {
    assert(Holds(first, last) && first < last);
    return CutAt(first, last);
  }

 private:
  friend ChainTables TablesOf(ChainDims dims, const OrderOptions& options);
  void Fail(ErrorCode code, std::string_view message) noexcept;
  void Clear() noexcept;
  bool Holds(std::int64_t first, std::int64_t last) const noexcept {
    return 1 <= first && first <= last && last <= matrices_;
  }
  Int128 CostAt(std::int64_t first, std::int64_t last) const noexcept;
  Int128 WorstAt(std::int64_t first, std::int64_t last) const noexcept;
  std::int32_t CutAt(std::int64_t first, std::int64_t last) const noexcept;

  ErrorCode code_ = ErrorCode::kNoResult;
  std::int64_t matrices_ = 0;
  bool wide_ = false;
  void* block_ = nullptr;
  void (*release_)(void* memory_context, void* block) = nullptr;
  void* memory_context_ = nullptr;
  const void* cost_ = nullptr;
  const void* worst_ = nullptr;
  const std::uint16_t* cut_ = nullptr;
  char message_[192];
  std::size_t message_size_ = 0;
};

// options.method is not read: the tables are the DP's. Fails as OrderChain does with kDp.
[[nodiscard]] ChainTables TablesOf(ChainDims dims, const OrderOptions& options);
[[nodiscard]] inline ChainTables TablesOf(ChainDims dims) { return TablesOf(dims, OrderOptions{}); }

}  // namespace matchain

#endif  // MATCHAIN_MATCHAIN_H_
