// Which method orders a chain, and the failures that end an order before it starts, with their
// codes and words: those of the library's calls, and so of `matchain --chain`.
#ifndef CHAIN_CHAIN_METHOD_H_
#define CHAIN_CHAIN_METHOD_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "matchain/matchain.h"

namespace matchain::internal {

// The words of a failure, formed in place; past 192 bytes the rest is cut (the longest is about
// 150).
class FailureWords {
 public:
  void Add(std::string_view text);
  void Add(std::int64_t value);
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[192];
  std::size_t size_ = 0;
};

// What orders a chain: the DP, Hu and Shing's method, or the order across a dimension of 0, which
// costs 0 (CutAcrossZero).
enum class Solver { kDp, kHuShing, kAcrossZero };

// The solver for a chain, or why none takes it.
class MethodChoice {
 public:
  bool ok() const { return code_ == ErrorCode::kNone; }
  Solver solver() const { return solver_; }
  Method method() const { return solver_ == Solver::kDp ? Method::kDp : Method::kHuShing; }
  std::size_t zero() const { return zero_; }  // the first dimension of 0, for kAcrossZero
  ErrorCode code() const { return code_; }
  std::string_view message() const { return words_.text(); }

 private:
  friend MethodChoice ChooseMethod(std::span<const std::int32_t> dims, Method method);

  Solver solver_ = Solver::kDp;
  std::size_t zero_ = 0;
  ErrorCode code_ = ErrorCode::kNone;
  FailureWords words_;
};

// kDp: the DP. kHuShing: Hu and Shing's method, or for a chain with a dimension of 0 the order
// across it. kChosen: the order across a 0 where there is one, else the DP up to
// kChosenDpMatrixMost matrices and Hu and Shing's method past them. Fails with kTooFewDimensions,
// kUnknownMethod and kPastLimit. REQUIRES: every dimension is 0 or more.
MethodChoice ChooseMethod(std::span<const std::int32_t> dims, Method method);

// The cuts in preorder of the chain's order across its dimension `zero` (a 0): the whole product
// cut there (when the 0 is neither end), M1 ... M(zero) multiplied from the right, M(zero + 1) ...
// Mn from the left. Every product then has the 0 for one of its three dimensions: the order costs
// 0, the least any order of dimensions of 0 and more can cost. REQUIRES: cuts.size() == n - 1,
// zero <= n.
void CutAcrossZero(std::size_t zero, std::span<std::int32_t> cuts);

}  // namespace matchain::internal

#endif  // CHAIN_CHAIN_METHOD_H_
