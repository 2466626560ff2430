// Standard output as the program writes it: bytes exactly as given, CR LF line ends, integers in
// decimal with an optional field width, through a 128-byte buffer. On a character device (a
// console) the buffer goes to the system at the end of every statement; on a file or pipe only
// when it is full and when it is flushed. Fixed texts go out in code page 866, in UTF-8 to a
// terminal that shows UTF-8, and as characters (UTF-16) to a console that takes characters.
#ifndef TEXTIO_CONSOLE_OUT_H_
#define TEXTIO_CONSOLE_OUT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/fixed_text.h"
#include "textio/platform.h"

namespace matchain {

// Whether bytes may follow a text: a character that its end cuts is then left for them.
enum class Utf16End : std::uint8_t { kMore, kFinal };

// Turns UTF-8 into UTF-16, writing at most text.size() units to `units`; `taken` says how many
// bytes were used. Every ill-formed sequence is one U+FFFD for each of its longest starts of a
// well-formed character (a lone byte where none is): a stray continuation byte, an overlong form,
// a surrogate, a value past U+10FFFF, a character cut short inside the text. A character that
// the end cuts is left for the bytes that complete it, or with kFinal is one U+FFFD.
struct Utf16Text {
  std::size_t units;
  std::size_t taken;
};
Utf16Text ToUtf16(std::string_view text, char16_t* units, Utf16End end = Utf16End::kMore);

class ConsoleOut {
 public:
  static constexpr std::uint32_t kBufferSize = 128;
  static constexpr int kMaxWidth = 16;

  constexpr ConsoleOut() = default;

  // Each write opens standard output on first use. When it cannot be opened the write stores 105
  // and writes nothing, and so does every later write: a failed open is final. When the system
  // refuses a block, its code is stored and the buffered bytes are dropped. Either way the rest of
  // the statement still runs.
  void Write(std::string_view text) {
    // The common case, kept inline: the text fits without filling the buffer.
    if (open_ && count_ < kBufferSize && text.size() < kBufferSize - count_) {
      std::copy(text.begin(), text.end(), buffer_ + count_);  // an empty text may have no data
      count_ += static_cast<std::uint32_t>(text.size());
      return;
    }
    WriteThrough(text);
  }
  // The spelling that the output shows: UTF-8 on a UTF-8 terminal and on a console that takes
  // characters (which receives them as UTF-16), else code page 866. Opens standard output first;
  // when it cannot be opened, stores 105 and writes nothing.
  void Write(const FixedText& text) {
    if (Open()) Write(text.in(spelling()));
  }
  // The spelling of fixed texts that this output shows. Opens standard output first; when it
  // cannot be opened, stores 105 and answers kCp866.
  Spelling spelling() {
    return Open() && utf8_ ? Spelling::kUtf8 : Spelling::kCp866;
  }
  // Writes a text of any size: a long one goes to a file or pipe in one block, after what the
  // buffer holds, rather than 128 bytes at a time (a console still takes it through the buffer).
  void WriteBulk(std::string_view text);
  // Right-aligned in `width` characters, the minus sign counting; a longer number is written whole.
  // REQUIRES: width <= kMaxWidth.
  void WriteInt(std::int32_t value, int width = 0);
  void WriteLineEnd() { Write("\r\n"); }

  // Closes a write statement: a console receives what the statement left in the buffer.
  void EndStatement() {
    if (console_) HandOver(Utf16End::kMore);
  }
  // Hands over whatever the buffer holds, whatever the kind of output; on a console that takes
  // characters, a character that the buffer's end cuts goes out as U+FFFD.
  void Flush() { HandOver(Utf16End::kFinal); }

 private:
  bool Open();
  void HandOver(Utf16End end);
  void HandOverCharacters(Utf16End end);
  void WriteThrough(std::string_view text);

  platform::Handle handle_ = platform::kNoHandle;
  bool open_ = false;
  bool unusable_ = false;  // the open failed
  bool console_ = false;
  bool utf8_ = false;
  bool wide_ = false;  // the buffer's UTF-8 goes out as characters
  std::uint32_t count_ = 0;
  char buffer_[kBufferSize]{};
};

// The process's standard output.
extern ConsoleOut StdOut;

}  // namespace matchain

#endif  // TEXTIO_CONSOLE_OUT_H_
