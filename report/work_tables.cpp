#include "report/work_writers.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace matchain {

namespace {

// The headings and labels, with their English meaning.
constexpr Text kDimsHeading = u8"Размеры матриц";                       // Matrix dimensions
constexpr Text kPrefixHeading = u8"Число умножений для M1 ... MJ";     // Multiplication counts
constexpr Text kLeastLabel = u8"наименьшее";                            // least
constexpr Text kLeftToRightLabel = u8"слева направо";                   // left to right
constexpr Text kWorstLabel = u8"наибольшее";                            // greatest
constexpr Text kCheapestLabel = u8"лучший порядок";                     // best order
// Least multiplication count for Mi ... Mj (row i, column j)
constexpr Text kCostHeading = u8"Наименьшее число умножений для Mi ... Mj (строка i, столбец j)";
// Best cut k for Mi ... Mj
constexpr Text kSplitHeading = u8"Лучший разрез k для Mi ... Mj: (Mi ... Mk)(Mk+1 ... Mj)";

// The columns that a UTF-8 text takes: one for every character.
constexpr int Columns(std::string_view utf8) {
  int columns = 0;
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}
int Columns(const FixedText& text) { return Columns(text.utf8); }

int WidthOf(std::int64_t value) { return Decimal(value).width(); }

void WriteRight(std::string_view field, int width, ReportText& text) {
  text.AddBlanks(width - static_cast<int>(field.size()));
  text.Add(field);
}

void WriteRight(const FixedText& field, int width, ReportText& text) {
  text.AddBlanks(width - Columns(field));
  text.Add(field);
}

void WriteLeft(const FixedText& field, int width, ReportText& text) {
  text.Add(field);
  text.AddBlanks(width - Columns(field));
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

void WriteHeading(const FixedText& heading, ReportText& text) {
  text.Add(heading);
  text.EndLine();
  text.EndLine();
}

// The dimensions as the run echoes them, right-aligned in four columns or in as many as the widest
// needs and one more, so that no two touch, as many to a line as fit.
void WriteDimensions(std::span<const std::int32_t> dims, ReportText& text) {
  int width = 4;
  for (const std::int32_t dim : dims) width = std::max(width, WidthOf(dim) + 1);
  const auto per_line = static_cast<std::size_t>(kTablesWidth / width);
  for (std::size_t i = 0; i < dims.size(); ++i) {
    WriteRight(Decimal(dims[i]).text(), width, text);
    if ((i + 1) % per_line == 0 || i + 1 == dims.size()) text.EndLine();
  }
}

constexpr int kGap = 2;  // blanks between the columns of a table

// The three counts of a prefix, in the order of their columns and labels.
constexpr std::size_t kFigures = 3;
constexpr std::array<const FixedText, kFigures> kFigureLabels = {kLeastLabel, kLeftToRightLabel,
                                                                kWorstLabel};
std::array<const Count*, kFigures> FiguresOf(const PrefixWork& prefix) {
  return {&prefix.count, &prefix.leftToRight, &prefix.worst};
}

// Every prefix: M1 ... MJ, its least count, left-to-right count, costliest count and cheapest
// bracketing. A table when its lines fit, else one block of four lines a prefix.
void WritePrefixes(const ChainWork& work, ReportText& text) {
  std::array<int, kFigures> widths{};
  for (std::size_t c = 0; c < kFigures; ++c) widths[c] = Columns(kFigureLabels[c]);
  int bracketing_width = Columns(kCheapestLabel);
  for (const PrefixWork& prefix : work.prefixes) {
    const auto figures = FiguresOf(prefix);
    for (std::size_t c = 0; c < kFigures; ++c) {
      widths[c] = std::max(widths[c], DecimalOf(*figures[c]).width());
    }
    bracketing_width = std::max(bracketing_width, static_cast<int>(prefix.cheapest.text().size()));
  }
  const int j_width = WidthOf(kMatrixCount);
  int line = j_width + kGap + bracketing_width;
  for (const int width : widths) line += kGap + width;

  if (line <= kTablesWidth) {
    WriteRight(std::string_view("J"), j_width, text);
    for (std::size_t c = 0; c < kFigures; ++c) {
      text.AddBlanks(kGap);
      WriteRight(kFigureLabels[c], widths[c], text);
    }
    text.AddBlanks(kGap);
    text.Add(kCheapestLabel);
    text.EndLine();
    for (int j = 1; j <= kMatrixCount; ++j) {
      const PrefixWork& prefix = work.prefixes[j - 1];
      const auto figures = FiguresOf(prefix);
      WriteRight(Decimal(j).text(), j_width, text);
      for (std::size_t c = 0; c < kFigures; ++c) {
        text.AddBlanks(kGap);
        WriteRight(DecimalOf(*figures[c]).text(), widths[c], text);
      }
      text.AddBlanks(kGap);
      text.Add(prefix.cheapest.text());
      text.EndLine();
    }
    return;
  }

  // A block a prefix: its name, then each figure after its label.
  int label_width = Columns(kCheapestLabel);
  for (const FixedText& label : kFigureLabels) label_width = std::max(label_width, Columns(label));
  for (int j = 1; j <= kMatrixCount; ++j) {
    const PrefixWork& prefix = work.prefixes[j - 1];
    const auto figures = FiguresOf(prefix);
    if (j > 1) text.EndLine();
    WriteSubChain(1, j, 0, text);
    text.EndLine();
    for (std::size_t c = 0; c < kFigures; ++c) {
      text.AddBlanks(kGap);
      WriteLeft(kFigureLabels[c], label_width + kGap, text);
      text.Add(DecimalOf(*figures[c]));
      text.EndLine();
    }
    text.AddBlanks(kGap);
    WriteLeft(kCheapestLabel, label_width + kGap, text);
    text.Add(prefix.cheapest.text());
    text.EndLine();
  }
}

// The least count of every sub-chain: a grid of rows i and columns j when it fits, its columns of
// one width (wide gaps, else narrow ones) or else each as wide as its widest value; when even
// that is too wide, one line a sub-chain.
void WriteCosts(const TablesShown& tables, ReportText& text) {
  const int n = tables.matrices;
  const int label_width = WidthOf(n);
  int widest = label_width;
  int widths[kMatrixCount];  // of column j at j - 1
  for (int j = 1; j <= n; ++j) {
    widths[j - 1] = WidthOf(j);
    for (int i = 1; i <= j; ++i) widths[j - 1] = std::max(widths[j - 1], DecimalOf(tables.cost(i, j)).width());
    widest = std::max(widest, widths[j - 1]);
  }
  struct Layout {
    int gap;
    bool uniform;
  };
  for (const Layout layout : {Layout{kGap, true}, Layout{1, true}, Layout{kGap, false}, Layout{1, false}}) {
    const auto width = [&](int j) { return layout.gap + (layout.uniform ? widest : widths[j - 1]); };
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
  const int name_width = SubChainWidth(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      WriteSubChain(i, j, name_width + kGap, text);
      text.Add(DecimalOf(tables.cost(i, j)));
      text.EndLine();
    }
  }
}

// The best cut of every sub-chain of two or more: rows i = 1 ... n - 1, columns j = 2 ... n.
void WriteCuts(const TablesShown& tables, ReportText& text) {
  const int n = tables.matrices;
  const int width = WidthOf(n);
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

}  // namespace

void WriteWorkTables(const WorkShown& shown, ReportText& text) {
  WriteHeading(kDimsHeading, text);
  WriteDimensions(shown.dims, text);
  text.EndLine();
  WriteHeading(kPrefixHeading, text);
  WritePrefixes(shown.work, text);
  text.EndLine();
  WriteHeading(kCostHeading, text);
  WriteCosts(shown.tables(), text);
  text.EndLine();
  WriteHeading(kSplitHeading, text);
  WriteCuts(shown.tables(), text);
}

}  // namespace matchain
