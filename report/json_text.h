// The pieces of JSON that the writers share: strings, keys, the numbers of a list, counts as
// strings of digits, and tables a row to a line, in the layout of the program's objects (a top
// key to a line, indented by two blanks).
#ifndef REPORT_JSON_TEXT_H_
#define REPORT_JSON_TEXT_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "chain/count.h"
#include "report/report_text.h"
#include "textio/text_source.h"

namespace matchain::json {

using internal::Count;

// A string with '"', '\' and the control bytes escaped; other bytes go as they are (UTF-8).
void WriteString(std::string_view string, ReportText& text);
void WriteNumbers(std::span<const std::int32_t> values, ReportText& text);
// Counts go far past what a JSON number holds exactly: a string of decimal digits.
void WriteCount(const Count& count, ReportText& text);
void WriteKey(std::string_view key, ReportText& text);
// A key after the first of its object.
void WriteNextKey(std::string_view key, ReportText& text);
// A key of the top object, which begins its own line.
void WriteTopKey(std::string_view key, ReportText& text);
// "," after every element but the last, then the end of the line.
void EndElement(bool last, ReportText& text);

// A table of the top object, a row to a line: row i column j (both from 1) as `cell` writes it,
// which writes null where the table has no value.
template <typename WriteCell>
void WriteTable(std::string_view key, int size, bool last, const WriteCell& cell, ReportText& text) {
  WriteTopKey(key, text);
  text.Add("[");
  text.EndLine();
  for (int row = 1; row <= size; ++row) {
    text.Add("    [");
    for (int column = 1; column <= size; ++column) {
      if (column != 1) text.Add(",");
      cell(row, column);
    }
    text.Add("]");
    EndElement(row == size, text);
  }
  text.Add("  ]");
  EndElement(last, text);
}

// A failure as JSON tells it.
struct ErrorShown {
  std::string_view at;       // the eight digits of the report's location; empty where none
  std::int32_t code;         // the result code, a system's number unmarked
  std::string_view message;  // ASCII
  const TokenPlace* token;   // the token that the reader rejected, or nullptr
};

// {"error": {"at", "code", "message"}} and, for a rejected token, its "offset", "length", "line"
// and "column", as one line.
void WriteError(const ErrorShown& error, ReportText& text);

}  // namespace matchain::json

#endif  // REPORT_JSON_TEXT_H_
