#include "report/work_writers.h"

#include "report/json_text.h"

namespace matchain {

using internal::Decimal;

namespace {

using json::EndElement;
using json::WriteCount;
using json::WriteKey;
using json::WriteNextKey;
using json::WriteNumbers;
using json::WriteString;
using json::WriteTable;
using json::WriteTopKey;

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

}  // namespace matchain
