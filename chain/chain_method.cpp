#include "chain/chain_method.h"

#include <algorithm>
#include <cstring>

#include "chain/chain_dp.h"
#include "chain/hu_shing.h"
#include "textio/decimal.h"

namespace matchain {

namespace {

constexpr std::string_view kDp = "the dynamic programming";

}  // namespace

void FailureWords::Add(std::string_view text) {
  const std::size_t size = std::min(text.size(), sizeof text_ - size_);
  std::memcpy(text_ + size_, text.data(), size);
  size_ += size;
}

void FailureWords::Add(std::int64_t value) { Add(Decimal(value).text()); }

MethodChoice ChooseMethod(std::span<const std::int32_t> dims, ChainAlgorithm algorithm) {
  MethodChoice choice;
  if (dims.size() < 2) {
    choice.code_ = kCodeTooFewDimensions;
    choice.Add("a chain needs at least two dimensions");
    return choice;
  }
  // "a chain of N matrices is past the LIMIT that METHOD orders".
  const auto past_limit = [&choice](std::int64_t n, std::int64_t limit, std::string_view method) {
    choice.code_ = kCodePastLimit;
    choice.Add("a chain of ");
    choice.Add(n);
    choice.Add(" matrices is past the ");
    choice.Add(limit);
    choice.Add(" that ");
    choice.Add(method);
    choice.Add(" orders");
  };
  const auto n = static_cast<std::int64_t>(dims.size() - 1);
  const bool within_dp = n <= kDpMatrixLimit;
  if (algorithm == ChainAlgorithm::kHuShing || (algorithm == ChainAlgorithm::kChosen && !within_dp)) {
    const auto first = std::find_if(dims.begin(), dims.end(), [](std::int32_t d) { return d < 1; });
    if (first != dims.end()) {
      if (algorithm == ChainAlgorithm::kChosen) {
        past_limit(n, kDpMatrixLimit, kDp);
        choice.Add(", and ");
      }
      choice.code_ = kCodePastLimit;
      choice.Add("Hu and Shing's method takes dimensions of 1 and more (dimension ");
      choice.Add(static_cast<std::int64_t>(first - dims.begin()) + 1);
      choice.Add(" is ");
      choice.Add(std::int64_t{*first});
      choice.Add(")");
    } else if (static_cast<std::size_t>(n) > kHuShingMaxMatrices) {
      past_limit(n, static_cast<std::int64_t>(kHuShingMaxMatrices), "Hu and Shing's method");
    }
    choice.hu_shing_ = true;
  } else if (!within_dp) {
    past_limit(n, kDpMatrixLimit, kDp);
  }
  return choice;
}

}  // namespace matchain
