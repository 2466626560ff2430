#include "report/work_writers.h"

#include <charconv>
#include <cstddef>
#include <span>

namespace matchain {

namespace {

// Every text written here is the program's own ASCII (names, brackets, digits, the report's
// words), so no string needs escaping.
void WriteString(std::string_view text, ConsoleOut& out) {
  out.Write("\"");
  out.Write(text);
  out.Write("\"");
}

void WriteNumber(std::int64_t value, ConsoleOut& out) {
  char digits[24];
  out.Write(std::string_view(digits, static_cast<std::size_t>(
                                         std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
}

void WriteNumbers(std::span<const std::int32_t> values, ConsoleOut& out) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out.Write(i == 0 ? "[" : ",");
    WriteNumber(values[i], out);
  }
  out.Write("]");
}

void WriteCount(const Count& count, ConsoleOut& out) {
  char digits[kCountDecimalSize];
  WriteString(std::string_view(digits, ToDecimal(count, digits)), out);
}

void WriteKey(std::string_view key, ConsoleOut& out) {
  WriteString(key, out);
  out.Write(":");
}

// A key after the first of its object.
void WriteNextKey(std::string_view key, ConsoleOut& out) {
  out.Write(",");
  WriteKey(key, out);
}

// "," after every element but the last, then the end of the line.
void EndElement(bool last, ConsoleOut& out) {
  if (!last) out.Write(",");
  EndWorkLine(out);
}

// A key of the top object, which begins its own line.
void WriteTopKey(std::string_view key, ConsoleOut& out) {
  out.Write("  ");
  WriteKey(key, out);
}

void WritePrefix(int matrices, const PrefixWork& prefix, ConsoleOut& out) {
  out.Write("    {");
  WriteKey("matrices", out);
  WriteNumber(matrices, out);
  WriteNextKey("cut", out);
  const SplitRecord& cut = prefix.cut;
  const std::int32_t cut_values[] = {cut.leftFrom, cut.leftTo, cut.rightFrom, cut.rightTo};
  WriteNumbers(cut_values, out);
  WriteNextKey("count", out);
  WriteCount(prefix.count, out);
  WriteNextKey("cheapest", out);
  WriteString(prefix.cheapest.text(), out);
  WriteNextKey("leftToRight", out);
  WriteCount(prefix.leftToRight, out);
  WriteNextKey("worst", out);
  WriteCount(prefix.worst, out);
  out.Write("}");
}

// A table of the top object, a row to a line: row i column j (both from 1) as `cell` writes it,
// which writes null where the table has no value.
template <typename WriteCell>
void WriteTable(std::string_view key, bool last, WriteCell&& cell, ConsoleOut& out) {
  WriteTopKey(key, out);
  out.Write("[");
  EndWorkLine(out);
  for (int row = 1; row <= kMatrixCount; ++row) {
    out.Write("    [");
    for (int column = 1; column <= kMatrixCount; ++column) {
      if (column != 1) out.Write(",");
      cell(row, column);
    }
    out.Write("]");
    EndElement(row == kMatrixCount, out);
  }
  out.Write("  ]");
  EndElement(last, out);
}

}  // namespace

void WriteWorkJson(const WorkShown& shown, ConsoleOut& out) {
  out.Write("{");
  EndWorkLine(out);

  WriteTopKey("dims", out);
  WriteNumbers(shown.dims, out);
  EndElement(false, out);

  WriteTopKey("numbersRead", out);
  WriteNumber(shown.work.numbersRead, out);
  EndElement(false, out);

  WriteTopKey("prefixes", out);
  out.Write("[");
  EndWorkLine(out);
  for (int j = 1; j <= kMatrixCount; ++j) {
    WritePrefix(j, shown.work.prefixes[j - 1], out);
    EndElement(j == kMatrixCount, out);
  }
  out.Write("  ]");
  EndElement(false, out);

  WriteTopKey("expression", out);
  WriteString(shown.expression, out);
  EndElement(false, out);

  WriteTable("cost", false, [&](int first, int last) {
    if (last < first) return out.Write("null");
    WriteCount(*shown.cost.at(first, last), out);
  }, out);
  WriteTable("split", true, [&](int first, int last) {
    if (last <= first) return out.Write("null");
    WriteNumber(shown.split.at(first, last).leftTo, out);
  }, out);

  out.Write("}");
  EndWorkLine(out);
}

void WriteJsonError(ErrorClass error, CheckSite site, std::int32_t code, const TokenPlace* token,
                    ConsoleOut& out) {
  char digits[8];
  LocationDigits(static_cast<std::uint32_t>(site), digits);
  char scratch[24];
  const std::string_view message =
      error == ErrorClass::kOutOfMemory ? std::string_view("Out of memory") : IoMessage(code, scratch);

  out.Write("{");
  WriteKey("error", out);
  out.Write("{");
  WriteKey("at", out);
  WriteString(std::string_view(digits, sizeof digits), out);
  WriteNextKey("code", out);
  WriteNumber(IsNumberOnly(code) ? NumberOf(code) : code, out);
  WriteNextKey("message", out);
  WriteString(message, out);
  if (token != nullptr) {
    WriteNextKey("offset", out);
    WriteNumber(static_cast<std::int64_t>(token->offset), out);
    WriteNextKey("length", out);
    WriteNumber(token->length, out);
    WriteNextKey("line", out);
    WriteNumber(static_cast<std::int64_t>(token->line), out);
    WriteNextKey("column", out);
    WriteNumber(static_cast<std::int64_t>(token->column), out);
  }
  out.Write("}}");
  out.Write(platform::LineEnd());
}

}  // namespace matchain
