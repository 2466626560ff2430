#include "report/work_writers.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "report/table_layout.h"

namespace matchain {

using internal::Decimal;
using internal::Count;
using internal::MatrixName;
using internal::DecimalOf;

namespace {

// The headings and labels, with their English meaning.
constexpr Text kPrefixHeading = u8"Число умножений для M1 ... MJ";  // Multiplication counts
constexpr Text kLeastLabel = u8"наименьшее";                        // least
constexpr Text kLeftToRightLabel = u8"слева направо";               // left to right
constexpr Text kWorstLabel = u8"наибольшее";                        // greatest
constexpr Text kCheapestLabel = u8"лучший порядок";                 // best order

constexpr int kGap = 2;  // blanks between the columns of a table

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
  const int j_width = Decimal(kMatrixCount).width();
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
    text.Add(MatrixName(1).text());
    text.Add(" ... ");
    text.Add(MatrixName(j).text());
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

}  // namespace

void WriteWorkTables(const WorkShown& shown, ReportText& text) {
  WriteDimensions(shown.dims, text);
  text.EndLine();
  WriteHeading(kPrefixHeading, text);
  WritePrefixes(shown.work, text);
  text.EndLine();
  WriteCosts(shown.tables(), text);
  text.EndLine();
  WriteCuts(shown.tables(), text);
}

}  // namespace matchain
