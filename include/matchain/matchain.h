// matchain: the cheapest order in which to multiply a chain of matrices, exactly.
//
//   const std::int64_t dims[] = {30, 35, 15, 5, 10, 20, 25};  // M1 is 30x35, ..., M6 is 20x25
//   const matchain::ChainOrder order = matchain::OrderChain(dims);
//   if (!order.ok()) return Fail(order.error_code(), order.error_message());
//   order.count_text();  // "15125": the least count of scalar multiplications
//   order.bracketing();  // "(M1(M2M3))((M4M5)M6)"
//   order.cuts();        // {3, 1, 2, 5, 4}: where each product splits, the whole product first
//
// A chain of n matrices is its n + 1 dimensions: Mi has dims[i-1] rows and dims[i] columns. Counts
// are exact (128 bits) for any dimensions in the 32-bit range. No call throws, writes, reads or
// keeps state between calls: calls on different threads are independent. A result owns its memory.
#ifndef MATCHAIN_MATCHAIN_H_
#define MATCHAIN_MATCHAIN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace matchain {

// How a chain is ordered.
enum class Method {
  kChosen,   // the DP up to kDpMatrixMost matrices, Hu and Shing's method past them
  kDp,       // dynamic programming: O(n^3) time, O(n^2) memory; also the costliest order
  kHuShing,  // Hu and Shing's: O(n log n) time, O(n) memory; every dimension 1 or more
};

// "dp" or "hu-shing"; "chosen" for kChosen.
std::string_view MethodName(Method method);

inline constexpr std::int64_t kDpMatrixMost = 2000;
inline constexpr std::int64_t kHuShingMatrixMost = (std::int64_t{1} << 30) - 2;

// Why an order failed: the codes of `matchain --chain`, and two of the library's own.
enum class ErrorCode : std::int32_t {
  kNone = 0,
  kTooFewDimensions = 107,   // fewer than two dimensions
  kPastLimit = 108,          // past the method's limit, or a dimension below 1 for Hu and Shing's
  kStopped = 109,            // stopped by OrderOptions::stop
  kOutOfRange = 201,         // a dimension outside the 32-bit range
  kOutOfMemory = 203,
  kInternalFault = 204,      // the order found is not a bracketing: a fault of the library's
};

// An exact count: high * 2^64 + low, high signed. Negative only for negative dimensions.
struct Int128 {
  std::int64_t high = 0;
  std::uint64_t low = 0;
  friend bool operator==(const Int128&, const Int128&) = default;
};

// The decimal form of a count: a "-" when negative, then its digits without leading zeros.
class CountText {
 public:
  explicit CountText(Int128 value);
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[40];
  std::size_t size_;
};

struct OrderOptions {
  Method method = Method::kChosen;
  // Told now and then, on the ordering thread, how far it has come, in steps of work that take
  // about the same time: after each row of the DP, at most 257 times by Hu and Shing's method, the
  // last with done == total.
  void (*progress)(void* context, std::uint64_t done, std::uint64_t total) = nullptr;
  // Asked after each report; true stops the order, which then fails with kStopped soon after. A
  // stop from another thread is a flag that this reads.
  bool (*stop)(void* context) = nullptr;
  void* context = nullptr;
};

// The order of a chain, or why there is none. Move-only.
class ChainOrder {
 public:
  ChainOrder(ChainOrder&& other) noexcept;
  ChainOrder& operator=(ChainOrder&& other) noexcept;
  ~ChainOrder();

  bool ok() const { return code_ == ErrorCode::kNone; }
  ErrorCode error_code() const { return code_; }
  // In the words of `matchain --chain`, e.g. "a chain needs at least two dimensions".
  std::string_view error_message() const { return {message_, message_size_}; }

  // The rest describe an order: REQUIRES ok().
  Method method() const { return method_; }  // kDp or kHuShing
  std::int64_t matrices() const { return matrices_; }
  Int128 count() const { return count_; }  // the least count
  std::string_view count_text() const { return count_text_.text(); }
  std::string_view bracketing() const { return {bracketing_, bracketing_size_}; }
  // The cut k of the whole product (M1 ... Mk)(Mk+1 ... Mn), then the left factor's cuts in this
  // order, then the right factor's: n - 1 of them, 1-based.
  std::span<const std::int32_t> cuts() const {
    return {cuts_, matrices_ > 1 ? static_cast<std::size_t>(matrices_ - 1) : 0};
  }
  Int128 left_to_right() const { return left_to_right_; }  // the count of ((M1M2)M3)...Mn
  // The costliest count, which the DP finds and Hu and Shing's method does not.
  bool has_worst() const { return method_ == Method::kDp; }
  Int128 worst() const { return worst_; }

 private:
  friend ChainOrder OrderChain(std::span<const std::int64_t> dims, const OrderOptions& options);
  ChainOrder();
  void Fail(ErrorCode code, std::string_view message);

  ErrorCode code_ = ErrorCode::kNone;
  Method method_ = Method::kChosen;
  std::int64_t matrices_ = 0;
  Int128 count_, left_to_right_, worst_;
  CountText count_text_{Int128{}};
  void* block_ = nullptr;  // the cuts, then the bracketing
  std::int32_t* cuts_ = nullptr;
  const char* bracketing_ = nullptr;
  std::size_t bracketing_size_ = 0;
  char message_[192];
  std::size_t message_size_ = 0;
};

ChainOrder OrderChain(std::span<const std::int64_t> dims, const OrderOptions& options);
inline ChainOrder OrderChain(std::span<const std::int64_t> dims, Method method = Method::kChosen) {
  OrderOptions options;
  options.method = method;
  return OrderChain(dims, options);
}

// The DP's tables of a chain of at most kDpMatrixMost matrices: for each sub-chain M(first) ...
// M(last), 1 <= first <= last <= n, its least and greatest counts and its cut. Move-only.
class ChainTables {
 public:
  ChainTables(ChainTables&& other) noexcept;
  ChainTables& operator=(ChainTables&& other) noexcept;
  ~ChainTables();

  bool ok() const { return code_ == ErrorCode::kNone; }
  ErrorCode error_code() const { return code_; }
  std::string_view error_message() const { return {message_, message_size_}; }

  // REQUIRES: ok(), 1 <= first <= last <= matrices(), and first < last for cut().
  std::int64_t matrices() const { return matrices_; }
  Int128 cost(std::int64_t first, std::int64_t last) const;
  Int128 worst(std::int64_t first, std::int64_t last) const;
  // The k of the cheapest (M(first) ... Mk)(Mk+1 ... M(last)), the largest of equally cheap ones.
  std::int32_t cut(std::int64_t first, std::int64_t last) const;

 private:
  friend ChainTables TablesOf(std::span<const std::int64_t> dims, const OrderOptions& options);
  ChainTables();
  void Fail(ErrorCode code, std::string_view message);

  ErrorCode code_ = ErrorCode::kNone;
  std::int64_t matrices_ = 0;
  bool wide_ = false;
  void* block_ = nullptr;
  char message_[192];
  std::size_t message_size_ = 0;
};

// options.method is not read: the tables are the DP's.
ChainTables TablesOf(std::span<const std::int64_t> dims, const OrderOptions& options = {});

}  // namespace matchain

#endif  // MATCHAIN_MATCHAIN_H_
