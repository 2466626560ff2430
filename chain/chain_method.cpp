/*
 * Decides which solver orders a chain, words the reason when none does, and writes the cuts of the
 * order across a dimension of 0. ChooseMethod fills a MethodChoice, whose zero() is the index that
 * CutAcrossZero takes when the solver is kAcrossZero. A failure leaves the solver at its default,
 * so ok() has to be asked first.
 */
#include "chain/chain_method.h"

#include <algorithm>
#include <cstring>

#include "chain/chain_dp.h"
#include "chain/hu_shing.h"
#include "textio/decimal.h"

namespace matchain::internal {

void FailureWords::Add(std::string_view text) {
  // size_ never passes the array's size, so the room left cannot wrap; once it is 0, later calls
  // add nothing.
  const std::size_t size = std::min(text.size(), sizeof text_ - size_);
  std::memcpy(text_ + size_, text.data(), size);
  size_ += size;
}

void FailureWords::Add(std::int64_t value) { Add(Decimal(value).text()); }

MethodChoice ChooseMethod(std::span<const std::int32_t> dims, Method method) {
  MethodChoice choice;
  if (method != Method::kChosen && method != Method::kDp && method != Method::kHuShing) {
    choice.code_ = ErrorCode::kUnknownMethod;
    choice.words_.Add("unknown method ");
    choice.words_.Add(static_cast<std::int64_t>(method));
    return choice;
  }
  // Checked ahead of the subtraction below, which would wrap for an empty span.
  if (dims.size() < 2) {
    choice.code_ = ErrorCode::kTooFewDimensions;
    choice.words_.Add("a chain needs at least two dimensions");
    return choice;
  }
  const auto n = static_cast<std::int64_t>(dims.size() - 1);
  const bool dp = method == Method::kDp;
  const std::int64_t limit = dp ? kDpMatrixLimit : static_cast<std::int64_t>(kHuShingMaxMatrices);
  if (n > limit) {  // "a chain of N matrices is past the LIMIT that METHOD orders"
    choice.code_ = ErrorCode::kPastLimit;
    choice.words_.Add("a chain of ");
    choice.words_.Add(n);
    choice.words_.Add(" matrices is past the ");
    choice.words_.Add(limit);
    choice.words_.Add(dp ? " that the dynamic programming orders" : " that Hu and Shing's method orders");
    return choice;
  }
  // An explicit kDp keeps the default solver, even when a dimension is 0.
  if (dp) return choice;
  const auto zero = std::find(dims.begin(), dims.end(), 0);
  if (zero != dims.end()) {
    choice.solver_ = Solver::kAcrossZero;
    choice.zero_ = static_cast<std::size_t>(zero - dims.begin());
  } else {
    choice.solver_ = method == Method::kChosen && n <= kChosenDpMatrixMost ? Solver::kDp : Solver::kHuShing;
  }
  return choice;
}

void CutAcrossZero(std::size_t zero, std::span<std::int32_t> cuts) {
  const std::size_t n = cuts.size() + 1;
  // Writes n - 1 cuts wherever the 0 lies: for n = 4, zero = 2 gives 2, 1, 3 and zero = 0 gives 3,
  // 2, 1.
  std::size_t next = 0;
  if (zero != 0 && zero != n) cuts[next++] = static_cast<std::int32_t>(zero);
  // M(first) (M(first + 1) ... M(zero)): each product has M(zero)'s 0 columns.
  for (std::size_t first = 1; first < zero; ++first) cuts[next++] = static_cast<std::int32_t>(first);
  // (M(zero + 1) ... M(last - 1)) M(last): each product has M(zero + 1)'s 0 rows.
  for (std::size_t last = n; last > zero + 1; --last) cuts[next++] = static_cast<std::int32_t>(last - 1);
}

}  // namespace matchain::internal
