// What the writers for a person share: the headings they have in common, columns of text counted
// as a console counts them, and the dimensions and the cost and split tables of a chain laid out
// within kTablesWidth columns whatever the values.
#ifndef REPORT_TABLE_LAYOUT_H_
#define REPORT_TABLE_LAYOUT_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "chain/count.h"
#include "report/report_text.h"

namespace matchain {

using internal::Count;

// An 80-column console wraps a line of 80 characters before its line end moves on again: 79 fit.
inline constexpr int kTablesWidth = 79;
// The longest chain whose tables are written: past it a table is more lines than a person reads.
inline constexpr int kTablesMatrixLimit = 100;

// The cost and split tables of a chain M1 ... Mn as the writers read them: n x n cells, row by row.
struct TablesShown {
  int matrices;
  std::span<const Count> costs;        // of the cells first <= last
  std::span<const std::int32_t> cuts;  // of the cells first < last

  const Count& cost(int first, int last) const { return costs[Cell(first, last)]; }
  std::int32_t cut(int first, int last) const { return cuts[Cell(first, last)]; }

 private:
  std::size_t Cell(int first, int last) const {
    return static_cast<std::size_t>(first - 1) * static_cast<std::size_t>(matrices) +
           static_cast<std::size_t>(last - 1);
  }
};

// The columns that a text takes: one for every character.
int Columns(const FixedText& text);

// A heading and the blank line after it.
void WriteHeading(const FixedText& heading, ReportText& text);

// "Размеры матриц", then the dimensions right-aligned in four columns or in as many as the widest
// needs and one more, so that no two touch, as many to a line as fit.
void WriteDimensions(std::span<const std::int32_t> dims, ReportText& text);

// Each under its heading: the least count of every sub-chain, and the best cut of every sub-chain
// of two or more. REQUIRES: tables.matrices <= kTablesMatrixLimit.
void WriteCosts(const TablesShown& tables, ReportText& text);
void WriteCuts(const TablesShown& tables, ReportText& text);

}  // namespace matchain

#endif  // REPORT_TABLE_LAYOUT_H_
