// How far a long computation has come, on standard error while that is a terminal and the work has
// taken a second: one line, "matchain: 42%", rewritten in place and erased at the end. A pipe or a
// file gets nothing.
#ifndef TEXTIO_PROGRESS_LINE_H_
#define TEXTIO_PROGRESS_LINE_H_

#include <cstdint>
#include <string_view>

#include "textio/platform.h"

namespace matchain {

class ProgressLine {
 public:
  // Looks at standard error and starts the clock.
  ProgressLine();

  // `done` of `total` steps: shows the percentage when it has changed. `line` is a ProgressLine;
  // the shape is that of the computations' progress hook.
  static void Report(void* line, std::uint64_t done, std::uint64_t total);
  // Takes the line away, if one was shown.
  void Erase();

 private:
  static constexpr std::uint64_t kQuietMilliseconds = 1000;

  void Show(std::string_view text);

  platform::Handle error_;
  std::uint64_t start_;
  bool terminal_ = false;
  bool wide_ = false;  // a console that takes characters
  int shown_ = -1;     // the percentage on show; -1 for none
};

}  // namespace matchain

#endif  // TEXTIO_PROGRESS_LINE_H_
