#include "textio/console_out.h"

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

namespace {

constexpr char kBlanks[ConsoleOut::kMaxWidth + 1] = "                ";

// "00" to "99": two digits at a time halve the divisions.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int DigitCount(std::uint32_t n) {
  int count = 1;
  for (; n >= 100; n /= 100) count += 2;
  return n >= 10 ? count + 1 : count;
}

// Writes the digits of `magnitude` so that they end at `end`, then a minus sign when `negative`.
void FormatBackwards(char* end, std::uint32_t magnitude, bool negative) {
  for (; magnitude >= 100; magnitude /= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (magnitude % 100), 2);
  }
  if (magnitude >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * magnitude, 2);
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  if (negative) *--end = '-';
}

}  // namespace

void ConsoleOut::WriteInt(std::int32_t value, int width) {
  // A lone digit, the commonest number here, when it leaves the buffer unfilled.
  if (static_cast<std::uint32_t>(value) < 10 && width <= 1 && open_ && count_ < kBufferSize - 1) {
    buffer_[count_++] = static_cast<char>('0' + value);
    return;
  }
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  const bool negative = value < 0;
  const std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const int digits = DigitCount(magnitude) + (negative ? 1 : 0);
  const int length = digits < width ? (width < kMaxWidth ? width : kMaxWidth) : digits;

  // A field is laid out as kMaxWidth blanks with the number written over their end; a sign and
  // ten digits fit in it too, so no field is longer.
  static_assert(kMaxWidth >= 11);
  char field[kMaxWidth];
  const bool direct = open_ && count_ < kBufferSize - kMaxWidth;  // the buffer stays unfilled
  char* const start = direct ? buffer_ + count_ : field;
  std::memcpy(start, kBlanks, kMaxWidth);
  FormatBackwards(start + length, magnitude, negative);
  if (direct) {
    count_ += static_cast<std::uint32_t>(length);
  } else {
    Write(std::string_view(field, static_cast<std::size_t>(length)));
  }
}

}  // namespace matchain
