#include "report/table_layout.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "chain/bracketing.h"

namespace matchain {

using internal::Decimal;
using internal::MatrixName;
using internal::DecimalOf;

namespace {

// The headings, with their English meaning.
constexpr Text kDimsHeading = u8"Размеры матриц";  // Matrix dimensions
// Least multiplication count for Mi ... Mj (row i, column j)
constexpr Text kCostHeading = u8"Наименьшее число умножений для Mi ... Mj (строка i, столбец j)";
// Best cut k for Mi ... Mj
constexpr Text kSplitHeading = u8"Лучший разрез k для Mi ... Mj: (Mi ... Mk)(Mk+1 ... Mj)";

constexpr int kGap = 2;  // blanks between the columns of a table

int WidthOf(std::int64_t value) { return Decimal(value).width(); }

void WriteRight(std::string_view field, int width, ReportText& text) {
  text.AddBlanks(width - static_cast<int>(field.size()));
  text.Add(field);
}

// How a sub-chain is named: "M1 ... M9".
constexpr std::string_view kThrough = " ... ";

int SubChainWidth(int first, int last) {
  return static_cast<int>(MatrixName(first).text().size() + kThrough.size() +
                          MatrixName(last).text().size());
}

// "Mfirst ... Mlast", padded on the right to `width`.
void WriteSubChain(int first, int last, int width, ReportText& text) {
  text.Add(MatrixName(first).text());
  text.Add(kThrough);
  text.Add(MatrixName(last).text());
  text.AddBlanks(width - SubChainWidth(first, last));
}

// One line a sub-chain: its name and its value, for a table too wide for a grid.
template <typename Value>
void WriteList(int n, int shortest, const Value& value, ReportText& text) {
  const int name_width = SubChainWidth(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = i + shortest - 1; j <= n; ++j) {
      WriteSubChain(i, j, name_width + kGap, text);
      text.Add(value(i, j));
      text.EndLine();
    }
  }
}

}  // namespace

int Columns(const FixedText& text) {
  int columns = 0;
  for (const char c : text.utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

void WriteHeading(const FixedText& heading, ReportText& text) {
  text.Add(heading);
  text.EndLine();
  text.EndLine();
}

void WriteDimensions(std::span<const std::int32_t> dims, ReportText& text) {
  WriteHeading(kDimsHeading, text);
  int width = 4;
  for (const std::int32_t dim : dims) width = std::max(width, WidthOf(dim) + 1);
  const auto per_line = static_cast<std::size_t>(kTablesWidth / width);
  for (std::size_t i = 0; i < dims.size(); ++i) {
    WriteRight(Decimal(dims[i]).text(), width, text);
    if ((i + 1) % per_line == 0 || i + 1 == dims.size()) text.EndLine();
  }
}

// A grid of rows i and columns j when it fits, its columns of one width (wide gaps, else narrow
// ones) or else each as wide as its widest value; when even that is too wide, one line a sub-chain.
void WriteCosts(const TablesShown& tables, ReportText& text) {
  WriteHeading(kCostHeading, text);
  const int n = tables.matrices;
  const int label_width = WidthOf(n);
  int widest = label_width;
  std::array<int, kTablesMatrixLimit> widths{};  // of column j at j - 1
  for (int j = 1; j <= n; ++j) {
    int& column = widths[static_cast<std::size_t>(j - 1)];
    column = WidthOf(j);
    for (int i = 1; i <= j; ++i) column = std::max(column, DecimalOf(tables.cost(i, j)).width());
    widest = std::max(widest, column);
  }
  struct Layout {
    int gap;
    bool uniform;
  };
  for (const Layout layout : {Layout{kGap, true}, Layout{1, true}, Layout{kGap, false}, Layout{1, false}}) {
    const auto width = [&](int j) {
      return layout.gap + (layout.uniform ? widest : widths[static_cast<std::size_t>(j - 1)]);
    };
    int line = label_width;
    for (int j = 1; j <= n; ++j) line += width(j);
    if (line > kTablesWidth) continue;

    text.AddBlanks(label_width);
    for (int j = 1; j <= n; ++j) WriteRight(Decimal(j).text(), width(j), text);
    text.EndLine();
    for (int i = 1; i <= n; ++i) {
      WriteRight(Decimal(i).text(), label_width, text);
      for (int j = 1; j < i; ++j) text.AddBlanks(width(j));
      for (int j = i; j <= n; ++j) WriteRight(DecimalOf(tables.cost(i, j)).text(), width(j), text);
      text.EndLine();
    }
    return;
  }
  WriteList(n, 1, [&tables](int i, int j) { return DecimalOf(tables.cost(i, j)); }, text);
}

// Rows i = 1 ... n - 1, columns j = 2 ... n, when they fit; else one line a sub-chain.
void WriteCuts(const TablesShown& tables, ReportText& text) {
  WriteHeading(kSplitHeading, text);
  const int n = tables.matrices;
  const int width = WidthOf(n);
  if (width + (n - 1) * (kGap + width) > kTablesWidth) {
    return WriteList(n, 2, [&tables](int i, int j) { return Decimal(tables.cut(i, j)); }, text);
  }
  text.AddBlanks(width);
  for (int j = 2; j <= n; ++j) {
    text.AddBlanks(kGap);
    WriteRight(Decimal(j).text(), width, text);
  }
  text.EndLine();
  for (int i = 1; i < n; ++i) {
    WriteRight(Decimal(i).text(), width, text);
    text.AddBlanks((i - 1) * (kGap + width));
    for (int j = i + 1; j <= n; ++j) {
      text.AddBlanks(kGap);
      WriteRight(Decimal(tables.cut(i, j)).text(), width, text);
    }
    text.EndLine();
  }
}

}  // namespace matchain
