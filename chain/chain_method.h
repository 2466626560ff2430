// Which method orders a chain, and the failures that end an order before it starts: the choice
// that `matchain --chain` and the library make alike, with the same codes and words.
#ifndef CHAIN_CHAIN_METHOD_H_
#define CHAIN_CHAIN_METHOD_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace matchain {

// Result codes of a chain's own failures.
inline constexpr std::int32_t kCodeTooFewDimensions = 107;
inline constexpr std::int32_t kCodePastLimit = 108;
inline constexpr std::int32_t kCodeNoMemory = 203;
inline constexpr std::int32_t kCodeInternalFault = 204;  // an order that is not a bracketing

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

// The method that orders a chain: chosen (the DP within its reach, else Hu and Shing's), or named.
enum class ChainAlgorithm { kChosen, kDp, kHuShing };

// The method for a chain, or why none takes it.
class MethodChoice {
 public:
  bool ok() const { return code_ == 0; }
  bool hu_shing() const { return hu_shing_; }
  std::int32_t code() const { return code_; }  // 0, kCodeTooFewDimensions or kCodePastLimit
  std::string_view message() const { return words_.text(); }

 private:
  friend MethodChoice ChooseMethod(std::span<const std::int32_t> dims, ChainAlgorithm algorithm);
  void Add(std::string_view text) { words_.Add(text); }
  void Add(std::int64_t value) { words_.Add(value); }

  bool hu_shing_ = false;
  std::int32_t code_ = 0;
  FailureWords words_;
};

// Hu and Shing's method for a chain past the DP's reach when every dimension is positive, or when
// it is named; the DP otherwise. A chain of fewer than two dimensions, one past the chosen
// method's limit and a dimension below 1 for Hu and Shing's method are failures.
MethodChoice ChooseMethod(std::span<const std::int32_t> dims, ChainAlgorithm algorithm);

}  // namespace matchain

#endif  // CHAIN_CHAIN_METHOD_H_
