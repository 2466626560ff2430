// Reads a bracketing as the program writes it, apart from the code that wrote it: a product of
// M(first) ... M(last) is two factors, each a name or a bracketed product. Gives its count from
// the dimensions, and hands every product's cut to a check of the caller's.
#ifndef TESTS_SUPPORT_BRACKETING_READER_H_
#define TESTS_SUPPORT_BRACKETING_READER_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "chain/count.h"

namespace matchain {

using internal::Count;

class BracketingReader {
 public:
  // `each_cut(first, cut, last)` is told of every product M(first) ... M(last) cut after M(cut).
  BracketingReader(std::string_view text, std::span<const std::int32_t> dims,
                   std::function<void(int, int, int)> each_cut = {})
      : text_(text), dims_(dims), each_cut_(std::move(each_cut)) {}

  // The count of the whole text, which must be M(1) ... M(last) and nothing more.
  Count CountOf(int last) {
    const Factor whole = Product();
    EXPECT_EQ(at_, text_.size()) << "unread text in " << text_;
    EXPECT_EQ(whole.first, 1) << text_;
    EXPECT_EQ(whole.last, last) << text_;
    return whole.count;
  }

 private:
  struct Factor {
    int first;
    int last;
    Count count;
  };

  Factor Product() {
    const Factor left = OneFactor();
    if (at_ == text_.size() || text_[at_] == ')') return left;  // a single matrix
    const Factor right = OneFactor();
    EXPECT_EQ(left.last + 1, right.first) << text_;
    if (each_cut_) each_cut_(left.first, left.last, right.last);
    const auto dim = [this](int i) { return dims_[static_cast<std::size_t>(i)]; };
    return {left.first, right.last,
            left.count + right.count + Count{dim(left.first - 1)} * dim(left.last) * dim(right.last)};
  }

  Factor OneFactor() {
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      const Factor inner = Product();
      EXPECT_NE(inner.first, inner.last) << "a bracketed single matrix in " << text_;
      EXPECT_TRUE(at_ < text_.size() && text_[at_] == ')') << text_;
      ++at_;
      return inner;
    }
    EXPECT_TRUE(at_ < text_.size() && text_[at_] == 'M') << text_;
    ++at_;
    int index = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') index = index * 10 + (text_[at_++] - '0');
    return {index, index, 0};
  }

  std::string_view text_;
  std::span<const std::int32_t> dims_;
  std::function<void(int, int, int)> each_cut_;
  std::size_t at_ = 0;
};

}  // namespace matchain

#endif  // TESTS_SUPPORT_BRACKETING_READER_H_
