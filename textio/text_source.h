// Text sources (the dimension file, standard input) read through 128-byte buffers, and the
// integer reading over them: separators are the bytes 0 to 32 but 26, byte 26 ends the input,
// every other byte belongs to a token.
#ifndef TEXTIO_TEXT_SOURCE_H_
#define TEXTIO_TEXT_SOURCE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "textio/io_check.h"
#include "textio/platform.h"

namespace matchain {

// Where a token stands in its input: the offset of its first byte (from 0), its length in bytes,
// and the line and column of its first byte (from 1, in bytes; a line ends at LF).
struct TokenPlace {
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
};

// The most bytes a token holds.
inline constexpr std::size_t kMaxTokenSize = 32;

class TextSource {
 public:
  static constexpr std::uint32_t kBufferSize = 128;
  static constexpr int kEnd = -1;

  enum class Kind : std::uint8_t {
    kFile,           // opened by the caller with Open
    kStandardInput,  // looked up at its first read; 104 when the process has none
  };

  constexpr explicit TextSource(Kind kind) : kind_(kind) {}
  // Reads through `buffer`, of `capacity` bytes, instead of its own 128: a long input in large
  // blocks. REQUIRES: the buffer outlives the source.
  TextSource(Kind kind, char* buffer, std::uint32_t capacity)
      : kind_(kind), external_(buffer), capacity_(capacity) {}

  // REQUIRES: kind kFile, not yet open.
  void Open(platform::Handle file) { handle_ = file; }

  // The next byte (0 to 255) without taking it, or kEnd once the input has ended: at byte 26,
  // at the end of the data, or at a refused read, whose code is stored as the pending result.
  int Peek() {
    if (position_ == fill_ && !Refill()) return kEnd;
    return static_cast<unsigned char>(buffer()[position_]);
  }
  // REQUIRES: Peek() returned a byte.
  void Advance() { ++position_; }
  // Takes every separator before the next token byte or the end of input.
  void SkipSeparators();
  // Whether the input ended at a read that the system refused.
  bool refused() const { return refused_; }

  // The place of the `length` bytes that end at the next byte, all on its line.
  TokenPlace PlaceOfLast(std::uint32_t length) const;
  // The token that ReadInteger rejected last, and its bytes (of a run too long for a number, the
  // first kMaxTokenSize); all zeros and empty when it rejected none.
  const TokenPlace& rejected() const { return rejected_; }
  std::string_view rejected_bytes() const { return std::string_view(rejected_bytes_, rejected_size_); }
  void Reject(const TokenPlace& token, std::string_view bytes);

 private:
  bool Refill();
  char* buffer() { return external_ != nullptr ? external_ : buffer_; }
  const char* buffer() const { return external_ != nullptr ? external_ : buffer_; }

  Kind kind_;
  bool ended_ = false;
  bool refused_ = false;
  platform::Handle handle_ = platform::kNoHandle;
  std::uint32_t position_ = 0;
  std::uint32_t fill_ = 0;
  // Of the blocks before the one in the buffer: their bytes, their LFs, and the offset of the
  // byte after the last LF.
  std::uint64_t passed_ = 0;
  std::uint64_t passed_lines_ = 0;
  std::uint64_t passed_line_start_ = 0;
  TokenPlace rejected_;
  char rejected_bytes_[kMaxTokenSize]{};
  std::uint8_t rejected_size_ = 0;
  char* external_ = nullptr;
  std::uint32_t capacity_ = kBufferSize;
  char buffer_[kBufferSize]{};
};

// The process's two sources.
extern TextSource DimensionFile;
extern TextSource StandardInput;

// A whole token of 1 to 32 bytes as an integer: an optional sign, then decimal digits within the
// 32-bit signed range, or a hexadecimal prefix ($, x, X, 0x, 0X) and digits worth less than 2^32,
// taken as a 32-bit pattern. Anything else fails.
std::optional<std::int32_t> ParseInteger(std::string_view token);

// The next integer of `source`; 0 when the input ends before a token. A token that does not parse,
// or a run of more than 32 token bytes, stores 106, is kept as source.rejected() (a run cut at its
// 33rd byte) and returns 0. A token cut by a refused read
// keeps the read's code: a failing disk is not reported as a bad file.
std::int32_t ReadInteger(TextSource& source);

// Takes the rest of the current line up to and including its LF; stops quietly at the end.
void SkipLine(TextSource& source);

// How far ReadDimensions came: the check site of the step at which it stopped (the failed one
// when the pending I/O result is not 0, else the last), and how many numbers the file held before
// its end (the values after those are 0).
struct DimensionsRead {
  CheckSite site;
  int held;
};

// Opens "mat.txt" as `file`, reads one integer for every entry of `dims`, then skips the rest of
// the last number's line. Stops at the first step that fails, leaving its code pending and
// storing nothing for a failed read: the caller's I/O check at the returned site ends the run.
DimensionsRead ReadDimensions(TextSource& file, std::span<std::int32_t> dims);

}  // namespace matchain

#endif  // TEXTIO_TEXT_SOURCE_H_
