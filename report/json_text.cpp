#include "report/json_text.h"

#include <cstddef>

namespace matchain::json {

using internal::Decimal;
using internal::Count;
using internal::DecimalOf;

void WriteString(std::string_view string, ReportText& text) {
  text.Add("\"");
  std::size_t plain = 0;  // the bytes since the last escape, added in one piece
  for (std::size_t i = 0; i < string.size(); ++i) {
    const auto byte = static_cast<unsigned char>(string[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    text.Add(std::string_view(string.data() + plain, i - plain));  // substr would bring in exceptions
    if (byte == '"' || byte == '\\') {
      const char escaped[] = {'\\', static_cast<char>(byte)};
      text.Add(std::string_view(escaped, 2));
    } else {
      const char escaped[] = {'\\', 'u', '0', '0', "0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 0xF]};
      text.Add(std::string_view(escaped, sizeof escaped));
    }
    plain = i + 1;
  }
  text.Add(std::string_view(string.data() + plain, string.size() - plain));
  text.Add("\"");
}

void WriteNumbers(std::span<const std::int32_t> values, ReportText& text) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    text.Add(i == 0 ? "[" : ",");
    text.Add(Decimal(values[i]));
  }
  if (values.empty()) text.Add("[");
  text.Add("]");
}

void WriteCount(const Count& count, ReportText& text) { WriteString(DecimalOf(count).text(), text); }

void WriteKey(std::string_view key, ReportText& text) {
  WriteString(key, text);
  text.Add(":");
}

void WriteNextKey(std::string_view key, ReportText& text) {
  text.Add(",");
  WriteKey(key, text);
}

void WriteTopKey(std::string_view key, ReportText& text) {
  text.Add("  ");
  WriteKey(key, text);
}

void EndElement(bool last, ReportText& text) {
  if (!last) text.Add(",");
  text.EndLine();
}

void WriteError(const ErrorShown& error, ReportText& text) {
  text.Add("{");
  WriteKey("error", text);
  text.Add("{");
  if (!error.at.empty()) {
    WriteKey("at", text);
    WriteString(error.at, text);
    text.Add(",");
  }
  WriteKey("code", text);
  text.Add(Decimal(error.code));
  WriteNextKey("message", text);
  WriteString(error.message, text);
  if (const TokenPlace* const token = error.token) {
    WriteNextKey("offset", text);
    text.Add(Decimal(static_cast<std::int64_t>(token->offset)));
    WriteNextKey("length", text);
    text.Add(Decimal(token->length));
    WriteNextKey("line", text);
    text.Add(Decimal(static_cast<std::int64_t>(token->line)));
    WriteNextKey("column", text);
    text.Add(Decimal(static_cast<std::int64_t>(token->column)));
  }
  text.Add("}}");
  text.EndLine();
}

}  // namespace matchain::json
