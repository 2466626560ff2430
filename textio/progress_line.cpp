#include "textio/progress_line.h"

#include <cstddef>

#include "textio/decimal.h"

namespace matchain {

using internal::Decimal;

ProgressLine::ProgressLine() : error_(platform::StandardError()), start_(platform::Milliseconds()) {
  const platform::FileKind kind =
      error_ == platform::kNoHandle ? platform::FileKind::kInvalid : platform::KindOf(error_);
  terminal_ = kind == platform::FileKind::kUtf8Terminal || kind == platform::FileKind::kWideConsole;
  wide_ = kind == platform::FileKind::kWideConsole;
}

void ProgressLine::Report(void* line, std::uint64_t done, std::uint64_t total) {
  auto& self = *static_cast<ProgressLine*>(line);
  if (!self.terminal_ || total == 0 || platform::Milliseconds() - self.start_ < kQuietMilliseconds) return;
  const auto percent = static_cast<int>(done * 100 / total);
  if (percent == self.shown_) return;
  self.shown_ = percent;
  constexpr std::string_view kLead = "\rmatchain: ";
  char text[24];
  std::size_t size = 0;
  for (const char c : kLead) text[size++] = c;
  const Decimal digits(percent);  // named: the text it gives lives in it
  for (const char c : digits.text()) text[size++] = c;
  text[size++] = '%';
  self.Show(std::string_view(text, size));
}

void ProgressLine::Erase() {
  if (shown_ >= 0) Show("\r                \r");
  shown_ = -1;
}

void ProgressLine::Show(std::string_view text) {
  if (wide_) {
    char16_t units[24];
    for (std::size_t i = 0; i < text.size(); ++i) units[i] = static_cast<char16_t>(text[i]);
    platform::WriteCharacters(error_, units, static_cast<std::uint32_t>(text.size()));
  } else {
    platform::WriteBlock(error_, text.data(), static_cast<std::uint32_t>(text.size()));
  }
}

}  // namespace matchain
