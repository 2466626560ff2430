// The two writers of the program's work: --json, one JSON object for programs, and --tables, the
// same figures laid out for a person. Each forms its whole text and returns it in a ReportText;
// none writes to an output or ends the run: the flow writes the text out, a line to a statement,
// and checks each.
#ifndef REPORT_WORK_WRITERS_H_
#define REPORT_WORK_WRITERS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "chain/count.h"
#include "report/report_text.h"
#include "report/table_layout.h"
#include "solver/chain_work.h"

namespace matchain {

// What the writers of the nine matrices' work read: the dimensions, the figures worked out from
// the tables, and the bracketed product of the run.
struct WorkShown {
  std::span<const std::int32_t> dims;
  const ChainWork& work;
  std::string_view expression;

  TablesShown tables() const { return {kMatrixCount, work.costs, work.cuts}; }
};

// {"dims", "numbersRead", "prefixes", "expression", "cost", "split"}. Every count is a string of
// decimal digits: counts go far past what a JSON number holds exactly.
void WriteWorkJson(const WorkShown& shown, ReportText& text);

// The dimensions, every prefix's figures, and the cost and split tables, each line at most
// kTablesWidth columns whatever the values: a table whose values do not fit becomes a list.
void WriteWorkTables(const WorkShown& shown, ReportText& text);

}  // namespace matchain

#endif  // REPORT_WORK_WRITERS_H_
