#include "report/work_writers.h"

#include <cstddef>
#include <span>

namespace matchain {

namespace {

// Every text written here is the program's own ASCII (names, brackets, digits, the report's
// words), so no string needs escaping.
void WriteString(std::string_view string, ReportText& text) {
  text.Add("\"");
  text.Add(string);
  text.Add("\"");
}

void WriteNumbers(std::span<const std::int32_t> values, ReportText& text) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    text.Add(i == 0 ? "[" : ",");
    text.Add(Decimal(values[i]));
  }
  text.Add("]");
}

void WriteCount(const Count& count, ReportText& text) { WriteString(DecimalOf(count).text(), text); }

void WriteKey(std::string_view key, ReportText& text) {
  WriteString(key, text);
  text.Add(":");
}

// A key after the first of its object.
void WriteNextKey(std::string_view key, ReportText& text) {
  text.Add(",");
  WriteKey(key, text);
}

// "," after every element but the last, then the end of the line.
void EndElement(bool last, ReportText& text) {
  if (!last) text.Add(",");
  text.EndLine();
}

// A key of the top object, which begins its own line.
void WriteTopKey(std::string_view key, ReportText& text) {
  text.Add("  ");
  WriteKey(key, text);
}

void WritePrefix(int matrices, const PrefixWork& prefix, ReportText& text) {
  text.Add("    {");
  WriteKey("matrices", text);
  text.Add(Decimal(matrices));
  WriteNextKey("cut", text);
  const SplitRecord& cut = prefix.cut;
  const std::int32_t cut_values[] = {cut.leftFrom, cut.leftTo, cut.rightFrom, cut.rightTo};
  WriteNumbers(cut_values, text);
  WriteNextKey("count", text);
  WriteCount(prefix.count, text);
  WriteNextKey("cheapest", text);
  WriteString(prefix.cheapest.text(), text);
  WriteNextKey("leftToRight", text);
  WriteCount(prefix.leftToRight, text);
  WriteNextKey("worst", text);
  WriteCount(prefix.worst, text);
  text.Add("}");
}

// A table of the top object, a row to a line: row i column j (both from 1) as `cell` writes it,
// which writes null where the table has no value.
template <typename WriteCell>
void WriteTable(std::string_view key, int size, bool last, WriteCell&& cell, ReportText& text) {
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

}  // namespace

void WriteWorkJson(const WorkShown& shown, ReportText& text) {
  text.Add("{");
  text.EndLine();

  WriteTopKey("dims", text);
  WriteNumbers(shown.dims, text);
  EndElement(false, text);

  WriteTopKey("numbersRead", text);
  text.Add(Decimal(shown.work.numbersRead));
  EndElement(false, text);

  WriteTopKey("prefixes", text);
  text.Add("[");
  text.EndLine();
  for (int j = 1; j <= kMatrixCount; ++j) {
    WritePrefix(j, shown.work.prefixes[j - 1], text);
    EndElement(j == kMatrixCount, text);
  }
  text.Add("  ]");
  EndElement(false, text);

  WriteTopKey("expression", text);
  WriteString(shown.expression, text);
  EndElement(false, text);

  const TablesShown tables = shown.tables();
  WriteTable("cost", kMatrixCount, false, [&](int first, int last) {
    if (last < first) return text.Add("null");
    WriteCount(tables.cost(first, last), text);
  }, text);
  WriteTable("split", kMatrixCount, true, [&](int first, int last) {
    if (last <= first) return text.Add("null");
    text.Add(Decimal(tables.cut(first, last)));
  }, text);

  text.Add("}");
  text.EndLine();
}

void WriteJsonError(const ErrorShown& error, ReportText& text) {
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

}  // namespace matchain
