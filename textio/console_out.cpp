#include "textio/console_out.h"

#include <algorithm>
#include <cstring>

#include "textio/decimal.h"
#include "textio/io_result.h"

namespace matchain {

using internal::Decimal;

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
  wide_ = kind == platform::FileKind::kWideConsole;
  console_ = wide_ || kind == platform::FileKind::kCharacter ||
             kind == platform::FileKind::kUtf8Terminal;
  utf8_ = wide_ || kind == platform::FileKind::kUtf8Terminal;
  open_ = true;
  return true;
}

void ConsoleOut::HandOver(Utf16End end) {
  if (count_ == 0) return;
  if (wide_) return HandOverCharacters(end);
  const std::uint32_t size = count_;
  count_ = 0;  // refused bytes are dropped, not retried
  StoreIoResult(platform::WriteBlock(handle_, buffer_, size));
}

void ConsoleOut::HandOverCharacters(Utf16End end) {
  char16_t units[kBufferSize];
  const Utf16Text text = ToUtf16(std::string_view(buffer_, count_), units, end);
  // A character that the end of a full buffer cuts goes out with the bytes that complete it.
  count_ -= static_cast<std::uint32_t>(text.taken);
  std::memmove(buffer_, buffer_ + text.taken, count_);
  if (text.units != 0) {  // refused characters are dropped, as refused bytes are
    StoreIoResult(platform::WriteCharacters(handle_, units, static_cast<std::uint32_t>(text.units)));
  }
}

namespace {

// The bytes that may follow `lead` as the second of its character: narrower than 80..BF where a
// wider range would allow an overlong form (E0, F0), a surrogate (ED) or a value past U+10FFFF
// (F4).
struct SecondByte {
  unsigned char low;
  unsigned char high;
};
constexpr SecondByte SecondByteAfter(unsigned char lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

}  // namespace

Utf16Text ToUtf16(std::string_view text, char16_t* units, Utf16End end) {
  constexpr char16_t kReplacement = 0xFFFD;
  std::size_t in = 0;
  std::size_t out = 0;
  while (in < text.size()) {
    const auto lead = static_cast<unsigned char>(text[in]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0  // a continuation byte, or an overlong form
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;  // past U+10FFFF
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    // The bytes taken are the longest start of a well-formed character: a byte that cannot
    // continue it ends them and starts the next sequence.
    std::size_t size = 1;
    while (size < length && in + size < text.size()) {
      const auto next = static_cast<unsigned char>(text[in + size]);
      const SecondByte range = size == 1 ? SecondByteAfter(lead) : SecondByte{0x80, 0xBF};
      if (next < range.low || next > range.high) break;
      code = code << 6 | (next & 0x3Fu);
      ++size;
    }
    if (size < length && in + size == text.size() && end == Utf16End::kMore) break;  // cut off
    in += size;
    if (size != length) {
      units[out++] = kReplacement;  // one for each such start, however long
    } else if (code >= 0x10000) {
      units[out++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      units[out++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      units[out++] = static_cast<char16_t>(code);
    }
  }
  return {out, in};
}

void ConsoleOut::WriteThrough(std::string_view text) {
  if (!Open()) return;
  while (!text.empty()) {
    const std::size_t room = kBufferSize - count_;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + count_, text.data(), part);
    count_ += static_cast<std::uint32_t>(part);
    text.remove_prefix(part);
    if (count_ == kBufferSize) HandOver(Utf16End::kMore);
  }
}

void ConsoleOut::WriteBulk(std::string_view text) {
  if (text.size() < kBufferSize || !Open() || wide_) return Write(text);
  HandOver(Utf16End::kMore);
  // Blocks of at most 2^30 bytes, each written whole by the system seam; a refusal drops the rest.
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
  while (!text.empty()) {
    const std::size_t part = text.size() < kMostAtOnce ? text.size() : kMostAtOnce;
    const std::int32_t code = platform::WriteBlock(handle_, text.data(), static_cast<std::uint32_t>(part));
    StoreIoResult(code);
    if (code != 0) return;
    text.remove_prefix(part);
  }
}

void ConsoleOut::WriteInt(std::int32_t value, int width) {
  static constexpr std::string_view kBlanks = "                ";
  static_assert(kBlanks.size() == kMaxWidth);
  const Decimal decimal(value);
  const int blanks = std::clamp(width, 0, kMaxWidth) - decimal.width();
  if (blanks > 0) Write(std::string_view(kBlanks.data(), static_cast<std::size_t>(blanks)));
  Write(decimal.text());
}

}  // namespace matchain
