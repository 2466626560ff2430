#include "solver/work_writers.h"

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

// "," after every element but the last, then the end of the line.
void EndElement(bool last, ConsoleOut& out) {
  if (!last) out.Write(",");
  EndWorkLine(out);
}

void WritePrefix(int matrices, const PrefixWork& prefix, ConsoleOut& out) {
  out.Write("    {");
  WriteKey("matrices", out);
  WriteNumber(matrices, out);
  out.Write(",");
  WriteKey("cut", out);
  const SplitRecord& cut = prefix.cut;
  const std::int32_t cut_values[] = {cut.leftFrom, cut.leftTo, cut.rightFrom, cut.rightTo};
  WriteNumbers(cut_values, out);
  out.Write(",");
  WriteKey("count", out);
  WriteCount(prefix.count, out);
  out.Write(",");
  WriteKey("cheapest", out);
  WriteString(prefix.cheapest.text(), out);
  out.Write(",");
  WriteKey("leftToRight", out);
  WriteCount(prefix.leftToRight, out);
  out.Write(",");
  WriteKey("worst", out);
  WriteCount(prefix.worst, out);
  out.Write("}");
}

// A row of a table: row i column j (both from 0) as `cell` writes it, null where there is none.
template <typename WriteCell>
void WriteRow(int row, bool last, WriteCell&& cell, ConsoleOut& out) {
  out.Write("    [");
  for (int column = 0; column < kMatrixCount; ++column) {
    if (column != 0) out.Write(",");
    cell(row + 1, column + 1);
  }
  out.Write("]");
  EndElement(last, out);
}

}  // namespace

void WriteWorkJson(const WorkShown& shown, ConsoleOut& out) {
  out.Write("{");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("dims", out);
  WriteNumbers(shown.dims, out);
  out.Write(",");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("numbersRead", out);
  WriteNumber(shown.work.numbersRead, out);
  out.Write(",");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("prefixes", out);
  out.Write("[");
  EndWorkLine(out);
  for (int j = 1; j <= kMatrixCount; ++j) {
    WritePrefix(j, shown.work.prefixes[j - 1], out);
    EndElement(j == kMatrixCount, out);
  }
  out.Write("  ],");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("expression", out);
  WriteString(shown.expression, out);
  out.Write(",");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("cost", out);
  out.Write("[");
  EndWorkLine(out);
  for (int i = 0; i < kMatrixCount; ++i) {
    WriteRow(i, i + 1 == kMatrixCount, [&](int first, int last) {
      if (last < first) return out.Write("null");
      WriteCount(*shown.cost.at(first, last), out);
    }, out);
  }
  out.Write("  ],");
  EndWorkLine(out);

  out.Write("  ");
  WriteKey("split", out);
  out.Write("[");
  EndWorkLine(out);
  for (int i = 0; i < kMatrixCount; ++i) {
    WriteRow(i, i + 1 == kMatrixCount, [&](int first, int last) {
      if (last <= first) return out.Write("null");
      WriteNumber(shown.split.at(first, last).leftTo, out);
    }, out);
  }
  out.Write("  ]");
  EndWorkLine(out);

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
  out.Write(",");
  WriteKey("code", out);
  WriteNumber(IsNumberOnly(code) ? NumberOf(code) : code, out);
  out.Write(",");
  WriteKey("message", out);
  WriteString(message, out);
  if (token != nullptr) {
    out.Write(",");
    WriteKey("offset", out);
    WriteNumber(static_cast<std::int64_t>(token->offset), out);
    out.Write(",");
    WriteKey("length", out);
    WriteNumber(token->length, out);
    out.Write(",");
    WriteKey("line", out);
    WriteNumber(static_cast<std::int64_t>(token->line), out);
    out.Write(",");
    WriteKey("column", out);
    WriteNumber(static_cast<std::int64_t>(token->column), out);
  }
  out.Write("}}");
  out.Write(platform::LineEnd());
}

}  // namespace matchain
