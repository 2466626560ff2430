// What a writer forms before any of it goes out: text added piece by piece, each line ended by
// "\n" (the flow gives every line the system's own line end as it writes it, one statement a
// line), fixed texts in the spelling of the output. When memory runs out it takes nothing more
// and says so.
#ifndef REPORT_REPORT_TEXT_H_
#define REPORT_REPORT_TEXT_H_

#include <cstddef>
#include <string_view>

#include "textio/decimal.h"
#include "textio/fixed_text.h"
#include "textio/growable_text.h"

namespace matchain {

using internal::Decimal;

class ReportText {
 public:
  // Where a long text goes as it grows: it is handed each piece, "\n" ending its lines.
  using Drain = void (*)(std::string_view piece);
  static constexpr std::size_t kDrainSize = std::size_t{1} << 20;

  // With a drain, the text holds at most kDrainSize bytes: past that it hands what it holds to
  // `drain`, and a piece of that size or more goes there directly, so that the text of a chain of
  // millions of matrices never lies in memory whole. text() is then the part not yet handed over.
  // Such a text takes its block with Reserve() before its first piece, so that once any of it has
  // gone out, no more memory is needed.
  explicit ReportText(Spelling spelling, Drain drain = nullptr) : spelling_(spelling), drain_(drain) {}

  // Takes the memory for `size` bytes at once; false, and the text failed, when none can be had.
  [[nodiscard]] bool Reserve(std::size_t size) {
    if (!text_.Reserve(size)) failed_ = true;
    return !failed_;
  }
  // A failed text takes nothing more, and hands nothing more to its drain.
  void Add(std::string_view text) {
    if (failed_) return;
    if (drain_ != nullptr && text_.view().size() + text.size() > kDrainSize) return Drained(text);
    if (!text_.Append(text)) failed_ = true;
  }
  void Add(const FixedText& text) { Add(text.in(spelling_)); }
  void Add(const Decimal& number) { Add(number.text()); }
  void AddBlanks(int count);
  void EndLine() { Add("\n"); }

  Spelling spelling() const { return spelling_; }
  // Whether memory ran out: the text is then cut short.
  bool failed() const { return failed_; }
  std::string_view text() const { return text_.view(); }

 private:
  void Drained(std::string_view text);

  Spelling spelling_;
  Drain drain_;
  bool failed_ = false;
  GrowableText text_;
};

}  // namespace matchain

#endif  // REPORT_REPORT_TEXT_H_
