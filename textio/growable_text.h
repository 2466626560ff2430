// A text without a length limit that reports, rather than ends the process, when memory runs out.
#ifndef TEXTIO_GROWABLE_TEXT_H_
#define TEXTIO_GROWABLE_TEXT_H_

#include <cstddef>
#include <string_view>

namespace matchain {

// A text without a length limit. The first kInlineCapacity bytes are kept in place, so a result
// of ordinary size needs no heap.
class GrowableText {
 public:
  static constexpr std::size_t kInlineCapacity = 256;

  constexpr GrowableText() = default;
  GrowableText(const GrowableText&) = delete;
  GrowableText& operator=(const GrowableText&) = delete;
  ~GrowableText();

  // Appends `text`; returns false, with the text unchanged, when no memory for it can be had.
  [[nodiscard]] bool Append(std::string_view text);
  void Clear() { size_ = 0; }
  std::string_view view() const { return std::string_view(data_, size_); }

 private:
  char* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInlineCapacity;
  char inline_[kInlineCapacity]{};
};

}  // namespace matchain

#endif  // TEXTIO_GROWABLE_TEXT_H_
