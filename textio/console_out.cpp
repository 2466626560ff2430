#include "textio/console_out.h"

#include <charconv>
#include <cstring>

#include "textio/io_result.h"

namespace matchain {

ConsoleOut StdOut;

bool ConsoleOut::Open() {
  if (open_) return true;
  const platform::Handle handle = platform::StandardOutput();
  const platform::FileKind kind =
      handle == platform::kNoHandle ? platform::FileKind::kInvalid : platform::KindOf(handle);
  if (kind == platform::FileKind::kInvalid) {
    StoreIoResult(kNoStandardOutput);
    return false;
  }
  handle_ = handle;
  console_ = kind == platform::FileKind::kCharacter;
  open_ = true;
  return true;
}

void ConsoleOut::HandOver() {
  if (count_ == 0) return;
  const std::uint32_t size = count_;
  count_ = 0;  // refused bytes are dropped, not retried
  StoreIoResult(platform::WriteBlock(handle_, buffer_, size));
}

void ConsoleOut::Write(std::string_view text) {
  if (!Open()) return;
  while (!text.empty()) {
    const std::size_t room = kBufferSize - count_;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + count_, text.data(), part);
    count_ += static_cast<std::uint32_t>(part);
    text.remove_prefix(part);
    if (count_ == kBufferSize) HandOver();
  }
}

void ConsoleOut::WriteInt(std::int32_t value, int width) {
  char field[kMaxWidth + 11];  // the blanks, then at most a sign and ten digits
  std::to_chars_result digits = std::to_chars(field, field + 11, value);
  const int length = static_cast<int>(digits.ptr - field);
  int blanks = width - length;
  if (blanks <= 0) {
    Write(std::string_view(field, static_cast<std::size_t>(length)));
    return;
  }
  if (blanks > kMaxWidth) blanks = kMaxWidth;
  std::memmove(field + blanks, field, static_cast<std::size_t>(length));
  std::memset(field, ' ', static_cast<std::size_t>(blanks));
  Write(std::string_view(field, static_cast<std::size_t>(blanks + length)));
}

}  // namespace matchain
