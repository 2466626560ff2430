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

}  // namespace matchain
