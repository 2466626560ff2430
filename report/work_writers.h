// The two writers of the program's work: --json, one JSON object for programs, and --tables, the
// same figures laid out for a person. Each line goes out as one write statement with the system's
// own line end and is checked (a refusal ends the run at the output's own site).
#ifndef REPORT_WORK_WRITERS_H_
#define REPORT_WORK_WRITERS_H_

#include <cstdint>
#include <string_view>

#include "solver/chain_tables.h"
#include "solver/chain_work.h"
#include "textio/console_out.h"
#include "textio/io_check.h"
#include "textio/text_source.h"

namespace matchain {

// What a writer reads: the dimensions, the filled tables, the figures worked out from them and the
// bracketed product of the run.
struct WorkShown {
  const Dimensions& dims;
  const CostTable& cost;
  const SplitTable& split;
  const ChainWork& work;
  std::string_view expression;
};

// Writes {"dims", "numbersRead", "prefixes", "expression", "cost", "split"}. Every count is a
// string of decimal digits: counts go far past what a JSON number holds exactly.
void WriteWorkJson(const WorkShown& shown, ConsoleOut& out);

// Writes {"error": {"at", "code", "message"}} and, for a rejected token, its "offset", "length",
// "line" and "column", as one line. Not checked: it goes out as part of a failure report.
void WriteJsonError(ErrorClass error, CheckSite site, std::int32_t code, const TokenPlace* token,
                    ConsoleOut& out);

// Writes the dimensions, every prefix's figures, and the cost and split tables, each line at most
// kTablesWidth columns whatever the values: a table whose values do not fit becomes a list. An
// 80-column console wraps a line of 80 characters before its line end moves on again: 79 fit.
inline constexpr int kTablesWidth = 79;
void WriteWorkTables(const WorkShown& shown, ConsoleOut& out);

// Ends a line of either writer: the system's line end, the statement's end and its check.
inline void EndWorkLine(ConsoleOut& out) {
  out.Write(platform::LineEnd());
  out.EndStatement();
  IoCheck(CheckSite::kShowWork);
}

}  // namespace matchain

#endif  // REPORT_WORK_WRITERS_H_
