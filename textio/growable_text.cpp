#include "textio/growable_text.h"

#include <algorithm>
#include <cstring>

#include "textio/platform.h"

namespace matchain {

GrowableText::~GrowableText() {
  if (data_ != inline_) platform::Release(data_);
}

bool GrowableText::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return true;
  const bool on_heap = data_ != inline_;
  void* const block = platform::Reallocate(on_heap ? data_ : nullptr, capacity);
  char* const grown = static_cast<char*>(block);
  if (grown == nullptr) return false;
  if (!on_heap) std::memcpy(grown, inline_, size_);
  data_ = grown;
  capacity_ = capacity;
  return true;
}

bool GrowableText::Append(std::string_view text) {
  if (text.size() > capacity_ - size_) {
    std::size_t capacity = capacity_;
    while (text.size() > capacity - size_) {
      if (capacity > static_cast<std::size_t>(-1) / 2) return false;
      capacity *= 2;
    }
    if (!Reserve(capacity)) return false;
  }
  std::copy(text.begin(), text.end(), data_ + size_);  // an empty text may have no data
  size_ += text.size();
  return true;
}

}  // namespace matchain
