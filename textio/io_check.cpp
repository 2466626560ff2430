#include "textio/io_check.h"

#include <charconv>
#include <cstring>

#include "textio/console_out.h"
#include "textio/platform.h"
#include "textio/text_source.h"

namespace matchain {

std::int32_t PendingIoResult = 0;

namespace {

// Appends to a fixed buffer, keeping room for the closing NUL; what does not fit is cut.
class TextBuilder {
 public:
  TextBuilder(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  void Add(std::string_view text) {
    const std::size_t room = capacity_ - 1 - size_;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(buffer_ + size_, text.data(), part);
    size_ += part;
  }
  std::size_t Finish() {
    buffer_[size_] = '\0';
    return size_;
  }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

// The codes that have words of their own; empty for every other.
std::string_view WordsFor(std::int32_t code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case kInvalidNumericInput: return "Invalid numeric input";
    default: return {};
  }
}

}  // namespace

std::string_view FailureMessage(ErrorClass error, std::int32_t code, char (&scratch)[24]) {
  if (error == ErrorClass::kOutOfMemory) return "Out of memory";
  // A marked code is a system's number, which has no words whatever it is.
  if (const std::string_view words = WordsFor(code); !IsNumberOnly(code) && !words.empty()) {
    return words;
  }
  code = NumberOf(code);
  constexpr std::string_view kPrefix = "I/O error ";
  std::memcpy(scratch, kPrefix.data(), kPrefix.size());
  const auto end = std::to_chars(scratch + kPrefix.size(), scratch + sizeof scratch, code).ptr;
  return std::string_view(scratch, static_cast<std::size_t>(end - scratch));
}

void LocationDigits(std::uint32_t location, char (&digits)[8]) {
  for (int i = 7; i >= 0; --i, location >>= 4) digits[i] = "0123456789ABCDEF"[location & 0xF];
}

std::size_t FormatFailureReport(char* buffer, std::size_t capacity, ErrorClass error,
                                std::string_view module, std::uint32_t location,
                                std::string_view message) {
  char hex[8];
  LocationDigits(location, hex);

  TextBuilder text(buffer, capacity);
  text.Add("Exception ");
  text.Add(error == ErrorClass::kOutOfMemory ? "EOutOfMemory" : "EInOutError");
  text.Add(" in module ");
  text.Add(module);
  text.Add(" at ");
  text.Add(std::string_view(hex, sizeof hex));
  text.Add(".\r\n");
  text.Add(message);
  if (!message.empty() && message.back() != '.') text.Add(".");
  text.Add("\r\n");
  return text.Finish();
}

void FailRun(ErrorClass error, CheckSite site) {
  const std::int32_t code = PendingIoResult;
  StdOut.Flush();  // the report comes after all earlier output; a refusal here goes unreported
  PendingIoResult = 0;

  const platform::Handle error_file = platform::StandardError();
  if (error_file == platform::kNoHandle) platform::ExitProcess(1);  // the report has nowhere to go
  // A console that takes characters shows the report, and any name, as characters; everywhere
  // else the report is bytes in the OEM code page.
  const bool wide = platform::IsWideConsole(error_file);

  char module[768];  // a file name of 255 UTF-16 units, in UTF-8
  const std::size_t module_size = platform::ProgramName(
      module, sizeof module, wide ? platform::NameSpelling::kUtf8 : platform::NameSpelling::kSystemBytes);
  char scratch[24];
  const std::string_view message = FailureMessage(error, code, scratch);
  char report[1024];
  std::size_t size = FormatFailureReport(report, sizeof report, error,
                                         std::string_view(module, module_size),
                                         static_cast<std::uint32_t>(site), message);
  // A refused report has nowhere else to go.
  if (wide) {
    char16_t units[sizeof report];
    const Utf16Text text = ToUtf16(std::string_view(report, size), units, Utf16End::kFinal);
    platform::WriteCharacters(error_file, units, static_cast<std::uint32_t>(text.units));
    platform::WriteCharacters(error_file, u"\r\n", 2);
  } else {
    platform::ConvertToOem(report);
    size = std::strlen(report);
    platform::WriteBlock(error_file, report, static_cast<std::uint32_t>(size));
    platform::WriteBlock(error_file, "\r\n", 2);
  }
  // A console of the program's own (started from Explorer) closes with it, report and all: the
  // report stays until Enter, as a complete run's output does. Whatever the wait reads is ignored.
  if (platform::ConsoleClosesWithProcess()) {
    SkipLine(StandardInput);
    PendingIoResult = 0;
  }
  platform::ExitProcess(1);
}

}  // namespace matchain
