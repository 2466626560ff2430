// A text without a length limit that reports, rather than ends the process, when memory runs out.
#ifndef TEXTIO_GROWABLE_TEXT_H_
#define TEXTIO_GROWABLE_TEXT_H_

#include <cstddef>
#include <string_view>

namespace matchain {

// A text without a length limit. The first kInlineCapacity bytes are kept in place, so a result
// of ordinary size needs no heap; past them it grows through the system seam's Reallocate.
class GrowableText {
 public:
  static constexpr std::size_t kInlineCapacity = 256;

  constexpr GrowableText() = default;
  GrowableText(const GrowableText&) = delete;
  GrowableText& operator=(const GrowableText&) = delete;
  ~GrowableText();

  // Appends `text`; returns false, with the text unchanged, when no memory for it can be had.
  [[nodiscard]] bool Append(std::string_view text);
  // Makes room for `capacity` bytes in all, so that appends up to that size need no more memory;
  // returns false, with the text unchanged, when it cannot be had.
  [[nodiscard]] bool Reserve(std::size_t capacity);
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
