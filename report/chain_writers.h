// The writers of `matchain --chain`: the order of a chain of any length for a person (its counts,
// its cheapest bracketing and, for a short chain, its tables) or as one JSON object. Each forms
// its whole text and returns it in a ReportText; the chain's flow writes it out.
#ifndef REPORT_CHAIN_WRITERS_H_
#define REPORT_CHAIN_WRITERS_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "chain/count.h"
#include "report/report_text.h"
#include "report/table_layout.h"

namespace matchain {

using internal::Count;

// What the writers read of a chain's order.
struct ChainShown {
  std::span<const std::int32_t> dims;  // n + 1 of them
  Count count;                         // the least count
  std::string_view cheapest;           // a bracketing that has it
  Count leftToRight;
  const Count* worst;                  // the costliest count; nullptr where it is not known
  std::string_view algorithm;          // "dp"
  const TablesShown* tables;           // nullptr: not shown
};

// For a person, in the program's Russian: the number of matrices, the least count, the count of
// multiplying left to right, the costliest count and the cheapest bracketing, in lines of at most
// kTablesWidth columns broken between names, never inside one (its lines joined give it back);
// then the dimensions and the tables, when they are given.
void WriteChainText(const ChainShown& shown, ReportText& text);

// {"dims", "matrices", "count", "cheapest", "leftToRight", "worst", "algorithm", "cost",
// "split"}: worst, cost and split null where not known or not shown.
void WriteChainJson(const ChainShown& shown, ReportText& text);

// "1.1 GB": a size as a person reads it, in units of 1000: bytes below 1000, else to a tenth of the
// largest unit that it reaches (999,499 bytes are 999.5 kB, 999,500 are 1.0 MB).
void WriteSize(std::uint64_t bytes, ReportText& text);

}  // namespace matchain

#endif  // REPORT_CHAIN_WRITERS_H_
