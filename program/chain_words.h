// The words of `matchain --chain`'s failures, in English and in Russian. A failure's line on
// standard error speaks the language of --help; the error object of --json keeps the English words,
// which programs read.
#ifndef PROGRAM_CHAIN_WORDS_H_
#define PROGRAM_CHAIN_WORDS_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "matchain/matchain.h"
#include "report/report_text.h"

namespace matchain {

// What is wrong with a command line that begins with --chain.
enum class UsageProblem {
  kNone,
  kUnknownOption,   // an option that --chain does not take
  kTwoFormats,      // both --json and --tables
  kNoMethodName,    // --algorithm last, with no method after it
  kUnknownMethod,   // a method other than dp and hu-shing
  kSecondMethod,    // --algorithm given twice
  kSecondFile,      // two files
};

// The fixed words of --chain's failures in one language.
struct ChainWords {
  std::string_view usage[7];  // by UsageProblem
  std::string_view see_help;  // after a usage problem
  std::string_view standard_input_name;  // the file "-" in a message
  std::string_view standard_output;      // where a refused write happened
  std::string_view no_standard_input;
  std::string_view no_standard_output;
  std::string_view invalid_number;  // before the token, in quotes
  std::string_view token_cut;       // after the first 33 bytes of a longer token
  std::string_view too_few_dimensions;
  std::string_view internal_fault;
  std::string_view hu_shing_no_tables;
};

extern const ChainWords kEnglishChainWords;
extern const ChainWords kRussianChainWords;

// What memory was asked for.
enum class MemoryPurpose { kNumbers, kOrder, kAnswerText };

// "out of memory: 1.0 GB for the order of 10000000 matrices" / "не хватает памяти: 1,0 ГБ для
// порядка умножения цепочки из 10000000 матриц": `count` numbers or matrices.
void AddMemoryFailure(bool russian, std::uint64_t bytes, MemoryPurpose purpose, std::int64_t count,
                      ReportText& text);

// "--tables shows at most 100 matrices; this chain has 101", in either language.
void AddTablesLimitFailure(bool russian, std::int64_t limit, std::int64_t matrices, ReportText& text);

// The library's failure `code` for `dims` ordered by `method` (the DP, or Hu and Shing's), in
// Russian: the numbers of the library's English words, said as a Russian reader says them. Adds
// nothing for a code that --chain never meets.
void AddRussianOrderFailure(ErrorCode code, std::span<const std::int32_t> dims, Method method, ReportText& text);

}  // namespace matchain

#endif  // PROGRAM_CHAIN_WORDS_H_
