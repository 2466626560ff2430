// The command line of `matchain --chain`: what it asks for, or the usage error it makes.
#ifndef PROGRAM_CHAIN_OPTIONS_H_
#define PROGRAM_CHAIN_OPTIONS_H_

#include <string_view>

#include "matchain/matchain.h"

namespace matchain {

enum class ChainFormat { kText, kTables, kJson };

// What a command line that begins with --chain asks for.
struct ChainRequest {
  ChainFormat format = ChainFormat::kText;
  const char* file = "mat.txt";  // "-": standard input
  Method algorithm = Method::kChosen;
  // A usage error: empty when there is none, else what was wrong, said of the argument that is.
  std::string_view problem;
  const char* argument = nullptr;
};

// After --chain (argv[1]): at most one of --json and --tables, at most one --algorithm=NAME (or
// --algorithm NAME; NAME dp or hu-shing) and at most one FILE, in any order; "--" ends the
// options. REQUIRES: argc >= 2, argv[1] is "--chain".
ChainRequest ChainRequestOf(int argc, const char* const* argv);

}  // namespace matchain

#endif  // PROGRAM_CHAIN_OPTIONS_H_
