#include "report/report_text.h"

#include <algorithm>

namespace matchain {

void ReportText::AddBlanks(int count) {
  constexpr std::string_view kBlanks = "                                        ";
  for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
    const auto size = static_cast<std::size_t>(std::min(count, static_cast<int>(kBlanks.size())));
    Add(std::string_view(kBlanks.data(), size));  // substr would bring in exceptions
  }
}

void ReportText::Drained(std::string_view text) {
  drain_(text_.view());
  text_.Clear();
  if (text.size() >= kDrainSize) return drain_(text);
  if (!text_.Append(text)) failed_ = true;
}

}  // namespace matchain
