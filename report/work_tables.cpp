#include "report/work_writers.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace matchain {

namespace {

// The headings and labels, in code page 866 and in UTF-8, with their English meaning.
constexpr FixedText kDimsHeading = {
    "\x90\xA0\xA7\xAC\xA5\xE0\xEB \xAC\xA0\xE2\xE0\xA8\xE6",
    "\xD0\xA0\xD0\xB0\xD0\xB7\xD0\xBC\xD0\xB5\xD1\x80\xD1\x8B \xD0\xBC\xD0\xB0\xD1\x82\xD1"
    "\x80\xD0\xB8\xD1\x86",
};  // "Размеры матриц" (Matrix dimensions)
constexpr FixedText kPrefixHeading = {
    "\x97\xA8\xE1\xAB\xAE \xE3\xAC\xAD\xAE\xA6\xA5\xAD\xA8\xA9 \xA4\xAB\xEF M1 ... MJ",
    "\xD0\xA7\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE \xD1\x83\xD0\xBC\xD0\xBD\xD0\xBE\xD0\xB6\xD0"
    "\xB5\xD0\xBD\xD0\xB8\xD0\xB9 \xD0\xB4\xD0\xBB\xD1\x8F M1 ... MJ",
};  // "Число умножений для M1 ... MJ" (Multiplication counts for M1 ... MJ)
constexpr FixedText kLeastLabel = {
    "\xAD\xA0\xA8\xAC\xA5\xAD\xEC\xE8\xA5\xA5",
    "\xD0\xBD\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8C\xD1\x88\xD0\xB5\xD0\xB5",
};  // "наименьшее" (least)
constexpr FixedText kLeftToRightLabel = {
    "\xE1\xAB\xA5\xA2\xA0 \xAD\xA0\xAF\xE0\xA0\xA2\xAE",
    "\xD1\x81\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xB0 \xD0\xBD\xD0\xB0\xD0\xBF\xD1\x80\xD0\xB0\xD0"
    "\xB2\xD0\xBE",
};  // "слева направо" (left to right)
constexpr FixedText kWorstLabel = {
    "\xAD\xA0\xA8\xA1\xAE\xAB\xEC\xE8\xA5\xA5",
    "\xD0\xBD\xD0\xB0\xD0\xB8\xD0\xB1\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xB5\xD0\xB5",
};  // "наибольшее" (greatest)
constexpr FixedText kCheapestLabel = {
    "\xAB\xE3\xE7\xE8\xA8\xA9 \xAF\xAE\xE0\xEF\xA4\xAE\xAA",
    "\xD0\xBB\xD1\x83\xD1\x87\xD1\x88\xD0\xB8\xD0\xB9 \xD0\xBF\xD0\xBE\xD1\x80\xD1\x8F\xD0"
    "\xB4\xD0\xBE\xD0\xBA",
};  // "лучший порядок" (best order)
constexpr FixedText kCostHeading = {
    "\x8D\xA0\xA8\xAC\xA5\xAD\xEC\xE8\xA5\xA5 \xE7\xA8\xE1\xAB\xAE \xE3\xAC\xAD\xAE\xA6\xA5"
    "\xAD\xA8\xA9 \xA4\xAB\xEF Mi ... Mj (\xE1\xE2\xE0\xAE\xAA\xA0 i, \xE1\xE2\xAE\xAB\xA1"
    "\xA5\xE6 j)",
    "\xD0\x9D\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8C\xD1\x88\xD0\xB5\xD0\xB5 \xD1"
    "\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE \xD1\x83\xD0\xBC\xD0\xBD\xD0\xBE\xD0\xB6\xD0\xB5"
    "\xD0\xBD\xD0\xB8\xD0\xB9 \xD0\xB4\xD0\xBB\xD1\x8F Mi ... Mj (\xD1\x81\xD1\x82\xD1\x80"
    "\xD0\xBE\xD0\xBA\xD0\xB0 i, \xD1\x81\xD1\x82\xD0\xBE\xD0\xBB\xD0\xB1\xD0\xB5\xD1\x86 j)",
};  // "Наименьшее число умножений для Mi ... Mj (строка i, столбец j)"
   // (Least multiplication count for Mi ... Mj, row i, column j)
constexpr FixedText kSplitHeading = {
    "\x8B\xE3\xE7\xE8\xA8\xA9 \xE0\xA0\xA7\xE0\xA5\xA7 k \xA4\xAB\xEF Mi ... Mj: (Mi ... Mk)("
    "Mk+1 ... Mj)",
    "\xD0\x9B\xD1\x83\xD1\x87\xD1\x88\xD0\xB8\xD0\xB9 \xD1\x80\xD0\xB0\xD0\xB7\xD1\x80\xD0"
    "\xB5\xD0\xB7 k \xD0\xB4\xD0\xBB\xD1\x8F Mi ... Mj: (Mi ... Mk)(Mk+1 ... Mj)",
};  // "Лучший разрез k для Mi ... Mj: (Mi ... Mk)(Mk+1 ... Mj)"
   // (Best cut k for Mi ... Mj)

// The columns that a UTF-8 text takes: one for every character.
constexpr int Columns(std::string_view utf8) {
  int columns = 0;
  for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

constexpr int DigitsOf(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// A number written in decimal, kept for its width and its text.
class Decimal {
 public:
  explicit Decimal(const Count& count) : size_(ToDecimal(count, text_)) {}
  explicit Decimal(std::int64_t value)
      : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + kCountDecimalSize, value).ptr - text_)) {}
  std::string_view text() const { return std::string_view(text_, size_); }
  int width() const { return static_cast<int>(size_); }

 private:
  char text_[kCountDecimalSize];
  std::size_t size_;
};

void WriteBlanks(int count, ConsoleOut& out) {
  constexpr std::string_view kBlanks = "                                        ";
  for (; count > 0; count -= static_cast<int>(kBlanks.size())) {
    const auto size = static_cast<std::size_t>(std::min(count, static_cast<int>(kBlanks.size())));
    out.Write(std::string_view(kBlanks.data(), size));  // substr would bring in exceptions
  }
}

void WriteRight(std::string_view text, int width, ConsoleOut& out) {
  WriteBlanks(width - static_cast<int>(text.size()), out);
  out.Write(text);
}

void WriteRight(const FixedText& text, int width, ConsoleOut& out) {
  WriteBlanks(width - Columns(text.utf8), out);
  out.Write(text);
}

void WriteLeft(const FixedText& text, int width, ConsoleOut& out) {
  out.Write(text);
  WriteBlanks(width - Columns(text.utf8), out);
}

// How a sub-chain is named: "M1 ... M9".
constexpr std::string_view kThrough = " ... M";

constexpr int SubChainWidth(int first, int last) {
  return 1 + DigitsOf(first) + static_cast<int>(kThrough.size()) + DigitsOf(last);
}

// "Mfirst ... Mlast", padded on the right to `width`.
void WriteSubChain(int first, int last, int width, ConsoleOut& out) {
  out.Write("M");
  out.Write(Decimal(first).text());
  out.Write(kThrough);
  out.Write(Decimal(last).text());
  WriteBlanks(width - SubChainWidth(first, last), out);
}

void WriteHeading(const FixedText& heading, ConsoleOut& out) {
  out.Write(heading);
  EndWorkLine(out);
  EndWorkLine(out);
}

// The dimensions as the run echoes them, right-aligned in four columns or in as many as the widest
// needs, as many to a line as fit.
void WriteDimensions(const Dimensions& dims, ConsoleOut& out) {
  int width = 4;
  for (const std::int32_t dim : dims) width = std::max(width, Decimal(std::int64_t{dim}).width() + 1);
  const int per_line = kTablesWidth / width;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    WriteRight(Decimal(std::int64_t{dims[i]}).text(), width, out);
    if ((i + 1) % static_cast<std::size_t>(per_line) == 0 || i + 1 == dims.size()) EndWorkLine(out);
  }
}

constexpr int kGap = 2;  // blanks between the columns of a table

// Every prefix: M1 ... MJ, its least count, left-to-right count, costliest count and cheapest
// bracketing. A table when its lines fit, else one block of four lines a prefix.
void WritePrefixes(const ChainWork& work, ConsoleOut& out) {
  const FixedText* const labels[] = {&kLeastLabel, &kLeftToRightLabel, &kWorstLabel};
  int widths[3];
  for (int c = 0; c < 3; ++c) widths[c] = Columns(labels[c]->utf8);
  int bracketing_width = Columns(kCheapestLabel.utf8);
  for (const PrefixWork& prefix : work.prefixes) {
    const Count* const counts[] = {&prefix.count, &prefix.leftToRight, &prefix.worst};
    for (int c = 0; c < 3; ++c) widths[c] = std::max(widths[c], Decimal(*counts[c]).width());
    bracketing_width = std::max(bracketing_width, static_cast<int>(prefix.cheapest.text().size()));
  }
  const int j_width = DigitsOf(kMatrixCount);
  int line = j_width + kGap + bracketing_width;
  for (const int width : widths) line += kGap + width;

  if (line <= kTablesWidth) {
    WriteRight(std::string_view("J"), j_width, out);
    for (int c = 0; c < 3; ++c) {
      WriteBlanks(kGap, out);
      WriteRight(*labels[c], widths[c], out);
    }
    WriteBlanks(kGap, out);
    out.Write(kCheapestLabel);
    EndWorkLine(out);
    for (int j = 1; j <= kMatrixCount; ++j) {
      const PrefixWork& prefix = work.prefixes[j - 1];
      const Count* const counts[] = {&prefix.count, &prefix.leftToRight, &prefix.worst};
      WriteRight(Decimal(j).text(), j_width, out);
      for (int c = 0; c < 3; ++c) {
        WriteBlanks(kGap, out);
        WriteRight(Decimal(*counts[c]).text(), widths[c], out);
      }
      WriteBlanks(kGap, out);
      out.Write(prefix.cheapest.text());
      EndWorkLine(out);
    }
    return;
  }

  // A block a prefix: its name, then each figure after its label.
  int label_width = Columns(kCheapestLabel.utf8);
  for (const FixedText* const label : labels) label_width = std::max(label_width, Columns(label->utf8));
  for (int j = 1; j <= kMatrixCount; ++j) {
    const PrefixWork& prefix = work.prefixes[j - 1];
    const Count* const counts[] = {&prefix.count, &prefix.leftToRight, &prefix.worst};
    if (j > 1) EndWorkLine(out);
    WriteSubChain(1, j, 0, out);
    EndWorkLine(out);
    for (int c = 0; c < 3; ++c) {
      WriteBlanks(kGap, out);
      WriteLeft(*labels[c], label_width + kGap, out);
      out.Write(Decimal(*counts[c]).text());
      EndWorkLine(out);
    }
    WriteBlanks(kGap, out);
    WriteLeft(kCheapestLabel, label_width + kGap, out);
    out.Write(prefix.cheapest.text());
    EndWorkLine(out);
  }
}

// The least count of every sub-chain: a grid of rows i and columns j when it fits, its columns of
// one width (wide gaps, else narrow ones) or else each as wide as its widest value; when even
// that is too wide, one line a sub-chain.
void WriteCosts(const CostTable& cost, ConsoleOut& out) {
  const int label_width = DigitsOf(kMatrixCount);
  int widths[kMatrixCount];  // of column j at j - 1
  int widest = label_width;
  for (int j = 1; j <= kMatrixCount; ++j) {
    widths[j - 1] = DigitsOf(j);
    for (int i = 1; i <= j; ++i) {
      widths[j - 1] = std::max(widths[j - 1], Decimal(*cost.at(i, j)).width());
    }
    widest = std::max(widest, widths[j - 1]);
  }
  struct Layout {
    int gap;
    bool uniform;
  };
  for (const Layout layout : {Layout{kGap, true}, Layout{1, true}, Layout{kGap, false}, Layout{1, false}}) {
    const auto width = [&](int j) { return layout.gap + (layout.uniform ? widest : widths[j - 1]); };
    int line = label_width;
    for (int j = 1; j <= kMatrixCount; ++j) line += width(j);
    if (line > kTablesWidth) continue;

    WriteBlanks(label_width, out);
    for (int j = 1; j <= kMatrixCount; ++j) WriteRight(Decimal(j).text(), width(j), out);
    EndWorkLine(out);
    for (int i = 1; i <= kMatrixCount; ++i) {
      WriteRight(Decimal(i).text(), label_width, out);
      for (int j = 1; j < i; ++j) WriteBlanks(width(j), out);
      for (int j = i; j <= kMatrixCount; ++j) WriteRight(Decimal(*cost.at(i, j)).text(), width(j), out);
      EndWorkLine(out);
    }
    return;
  }
  const int name_width = SubChainWidth(kMatrixCount, kMatrixCount);
  for (int i = 1; i <= kMatrixCount; ++i) {
    for (int j = i; j <= kMatrixCount; ++j) {
      WriteSubChain(i, j, name_width + kGap, out);
      out.Write(Decimal(*cost.at(i, j)).text());
      EndWorkLine(out);
    }
  }
}

// The best cut of every sub-chain of two or more: rows i = 1 ... n - 1, columns j = 2 ... n.
void WriteCuts(const SplitTable& split, ConsoleOut& out) {
  const int width = DigitsOf(kMatrixCount);
  static_assert(DigitsOf(kMatrixCount) + (kMatrixCount - 1) * (kGap + DigitsOf(kMatrixCount)) <=
                kTablesWidth);
  WriteBlanks(width, out);
  for (int j = 2; j <= kMatrixCount; ++j) {
    WriteBlanks(kGap, out);
    WriteRight(Decimal(j).text(), width, out);
  }
  EndWorkLine(out);
  for (int i = 1; i < kMatrixCount; ++i) {
    WriteRight(Decimal(i).text(), width, out);
    WriteBlanks((i - 1) * (kGap + width), out);
    for (int j = i + 1; j <= kMatrixCount; ++j) {
      WriteBlanks(kGap, out);
      WriteRight(Decimal(split.at(i, j).leftTo).text(), width, out);
    }
    EndWorkLine(out);
  }
}

}  // namespace

void WriteWorkTables(const WorkShown& shown, ConsoleOut& out) {
  WriteHeading(kDimsHeading, out);
  WriteDimensions(shown.dims, out);
  EndWorkLine(out);
  WriteHeading(kPrefixHeading, out);
  WritePrefixes(shown.work, out);
  EndWorkLine(out);
  WriteHeading(kCostHeading, out);
  WriteCosts(shown.cost, out);
  EndWorkLine(out);
  WriteHeading(kSplitHeading, out);
  WriteCuts(shown.split, out);
}

}  // namespace matchain
