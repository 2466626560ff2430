#include "textio/text_source.h"

#include <algorithm>
#include <cstring>

#include "textio/io_check.h"
#include "textio/io_result.h"

namespace matchain {

TextSource DimensionFile(TextSource::Kind::kFile);
TextSource StandardInput(TextSource::Kind::kStandardInput);

namespace {

constexpr unsigned char kEndOfInputMark = 26;

bool IsSeparator(int byte) { return byte <= ' '; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool TextSource::Refill() {
  if (ended_) return false;
  if (kind_ == Kind::kStandardInput && handle_ == platform::kNoHandle) {
    handle_ = platform::StandardInput();
    if (handle_ == platform::kNoHandle) {
      StoreIoResult(kNoStandardInput);
      ended_ = true;
      return false;
    }
  }
  // The block in the buffer has been taken whole: its lines are counted before it goes. Only a
  // block that holds an LF, which memchr finds fast, is counted byte by byte.
  char* const data = buffer();
  const char* const begin = data;
  const char* const end = data + fill_;
  if (const void* const first_lf = std::memchr(begin, '\n', fill_)) {
    passed_lines_ += static_cast<std::uint64_t>(std::count(static_cast<const char*>(first_lf), end, '\n'));
    const char* const last_lf = std::find(std::make_reverse_iterator(end),
                                          std::make_reverse_iterator(begin), '\n').base();
    passed_line_start_ = passed_ + static_cast<std::uint64_t>(last_lf - begin);
  }
  passed_ += fill_;

  std::uint32_t got = 0;
  const std::int32_t code = platform::ReadBlock(handle_, data, capacity_, &got);
  position_ = 0;
  fill_ = code == 0 ? got : 0;
  refused_ = code != 0;
  StoreIoResult(code);
  // A byte 26 ends the input where it stands; what the block holds after it is never handed out.
  if (const void* mark = std::memchr(data, kEndOfInputMark, fill_)) {
    fill_ = static_cast<std::uint32_t>(static_cast<const char*>(mark) - data);
    ended_ = true;
  }
  if (fill_ == 0) ended_ = true;
  return fill_ != 0;
}

void TextSource::SkipSeparators() {
  while (position_ < fill_ || Refill()) {
    const char* const data = buffer();
    const char* const begin = data + position_;
    const char* const end = data + fill_;
    const char* const token = std::find_if(begin, end, [](char c) {
      return !IsSeparator(static_cast<unsigned char>(c));
    });
    position_ = static_cast<std::uint32_t>(token - data);
    if (token != end) return;
  }
}

void TextSource::Reject(const TokenPlace& token, std::string_view bytes) {
  rejected_ = token;
  rejected_size_ = static_cast<std::uint8_t>(std::min(bytes.size(), kMaxTokenSize));
  std::copy(bytes.begin(), bytes.begin() + rejected_size_, rejected_bytes_);
}

TokenPlace TextSource::PlaceOfLast(std::uint32_t length) const {
  const char* const begin = buffer();
  const char* const here = begin + position_;
  const char* const last_lf = std::find(std::make_reverse_iterator(here),
                                        std::make_reverse_iterator(begin), '\n').base();
  const std::uint64_t lines =
      passed_lines_ + static_cast<std::uint64_t>(std::count(begin, last_lf, '\n'));
  const std::uint64_t line_start =
      last_lf != begin ? passed_ + static_cast<std::uint64_t>(last_lf - begin) : passed_line_start_;
  const std::uint64_t offset = passed_ + position_ - length;
  return TokenPlace{offset, length, lines + 1, offset - line_start + 1};
}

std::optional<std::int32_t> ParseInteger(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }

  bool hex = false;
  if (!token.empty() && (token[0] == '$' || token[0] == 'x' || token[0] == 'X')) {
    hex = true;
    token.remove_prefix(1);
  } else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    hex = true;
    token.remove_prefix(2);
  }
  if (token.empty()) return std::nullopt;

  // The value is checked after every digit, so it stays below 16 * 2^32 and within 64 bits.
  const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  const std::uint64_t base = hex ? 16 : 10;
  std::uint64_t value = 0;
  for (const char c : token) {
    const int digit = hex ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    value = value * base + static_cast<std::uint64_t>(digit);
    if (value > limit) return std::nullopt;
  }

  const auto pattern = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

std::int32_t ReadInteger(TextSource& source) {
  source.SkipSeparators();
  int byte = source.Peek();
  if (byte == TextSource::kEnd) return 0;

  char token[kMaxTokenSize];
  std::size_t size = 0;
  while (byte != TextSource::kEnd && !IsSeparator(byte)) {
    if (size == kMaxTokenSize) {  // a longer run is rejected, not split into two numbers
      StoreIoResult(kInvalidNumericInput);
      TokenPlace run = source.PlaceOfLast(kMaxTokenSize);
      run.length = kMaxTokenSize + 1;  // the byte that made it too long
      source.Reject(run, std::string_view(token, size));
      return 0;
    }
    token[size++] = static_cast<char>(byte);
    source.Advance();
    byte = source.Peek();
  }

  const std::optional<std::int32_t> value = ParseInteger(std::string_view(token, size));
  if (!value) {
    // A token cut by a refused read is not judged: the read's code stands.
    if (!source.refused()) {
      StoreIoResult(kInvalidNumericInput);
      source.Reject(source.PlaceOfLast(static_cast<std::uint32_t>(size)), std::string_view(token, size));
    }
    return 0;
  }
  return *value;
}

void SkipLine(TextSource& source) {
  for (int byte = source.Peek(); byte != TextSource::kEnd; byte = source.Peek()) {
    source.Advance();
    if (byte == '\n') return;
  }
}

DimensionsRead ReadDimensions(TextSource& file, std::span<std::int32_t> dims) {
  platform::Handle handle = platform::kNoHandle;
  StoreIoResult(platform::OpenDimensionFile(&handle));
  if (PendingIoResult != 0) return {CheckSite::kOpenFile, 0};
  file.Open(handle);
  int held = 0;
  for (std::int32_t& dim : dims) {
    // Only separators before the end: ReadInteger, which skips them first, finds no number.
    file.SkipSeparators();
    if (file.Peek() != TextSource::kEnd) ++held;
    const std::int32_t value = ReadInteger(file);
    if (PendingIoResult != 0) return {CheckSite::kReadValue, held};
    dim = value;
  }
  SkipLine(file);
  return {CheckSite::kSkipFileLine, held};
}

}  // namespace matchain
