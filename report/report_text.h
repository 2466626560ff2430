// What a writer forms before any of it goes out: text added piece by piece, each line ended by
// "\n" (the flow gives every line the system's own line end as it writes it, one statement a
// line), fixed texts in the spelling of the output. When memory runs out it takes nothing more
// and says so.
#ifndef REPORT_REPORT_TEXT_H_
#define REPORT_REPORT_TEXT_H_

#include <string_view>

#include "textio/decimal.h"
#include "textio/fixed_text.h"
#include "textio/growable_text.h"

namespace matchain {

class ReportText {
 public:
  explicit ReportText(Spelling spelling) : spelling_(spelling) {}

  void Add(std::string_view text) {
    if (!failed_ && !text_.Append(text)) failed_ = true;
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
  Spelling spelling_;
  bool failed_ = false;
  GrowableText text_;
};

}  // namespace matchain

#endif  // REPORT_REPORT_TEXT_H_
