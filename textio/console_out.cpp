#include "textio/console_out.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "textio/io_result.h"

namespace matchain {

ConsoleOut StdOut;

bool ConsoleOut::Open() {
  if (open_) return true;
  const platform::Handle handle = unusable_ ? platform::kNoHandle : platform::StandardOutput();
  const platform::FileKind kind =
      handle == platform::kNoHandle ? platform::FileKind::kInvalid : platform::KindOf(handle);
  if (kind == platform::FileKind::kInvalid) {
    unusable_ = true;  // not looked at again: no part of a statement may go out after a failed open
    StoreIoResult(kNoStandardOutput);
    return false;
  }
  handle_ = handle;
  console_ = kind == platform::FileKind::kCharacter || kind == platform::FileKind::kUtf8Terminal;
  utf8_ = kind == platform::FileKind::kUtf8Terminal;
  open_ = true;
  return true;
}

void ConsoleOut::HandOver() {
  if (count_ == 0) return;
  const std::uint32_t size = count_;
  count_ = 0;  // refused bytes are dropped, not retried
  StoreIoResult(platform::WriteBlock(handle_, buffer_, size));
}

void ConsoleOut::WriteThrough(std::string_view text) {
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
  static constexpr std::string_view kBlanks = "                ";
  static_assert(kBlanks.size() == kMaxWidth);
  char digits[11];  // a sign and ten digits
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto size = static_cast<std::size_t>(end - digits);
  const auto field = static_cast<std::size_t>(std::clamp(width, 0, kMaxWidth));
  if (size < field) Write(std::string_view(kBlanks.data(), field - size));
  Write(std::string_view(digits, size));
}

}  // namespace matchain
