// `matchain --chain`: the order of a chain of any length, read from a file or standard input, for
// a person or as JSON. Its own command line, its failures in the GNU form on standard error
// (with --json also as an error object) and exit codes: 0 done, 1 a failure, 2 a usage error.
#ifndef CHAIN_CHAIN_FLOW_H_
#define CHAIN_CHAIN_FLOW_H_

#include <string_view>

#include "chain/chain_method.h"

namespace matchain {

enum class ChainFormat { kText, kTables, kJson };

// What a command line that begins with --chain asks for.
struct ChainRequest {
  ChainFormat format = ChainFormat::kText;
  const char* file = "mat.txt";  // "-": standard input
  ChainAlgorithm algorithm = ChainAlgorithm::kChosen;
  // A usage error: empty when there is none, else what was wrong, said of the argument that is.
  std::string_view problem;
  const char* argument = nullptr;
};

// After --chain (argv[1]): at most one of --json and --tables, at most one --algorithm=NAME (or
// --algorithm NAME; NAME dp or hu-shing) and at most one FILE, in any order; "--" ends the
// options. REQUIRES: argc >= 2, argv[1] is "--chain".
ChainRequest ChainRequestOf(int argc, const char* const* argv);

// Runs the command line that begins with --chain and ends the process.
[[noreturn]] void RunChain(int argc, const char* const* argv);

}  // namespace matchain

#endif  // CHAIN_CHAIN_FLOW_H_
