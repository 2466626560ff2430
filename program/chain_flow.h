// `matchain --chain`: the order of a chain of any length, read from a file or standard input, for
// a person or as JSON. Its own command line, its failures in the GNU form on standard error
// (with --json also as an error object) and exit codes: 0 done, 1 a failure, 2 a usage error.
#ifndef PROGRAM_CHAIN_FLOW_H_
#define PROGRAM_CHAIN_FLOW_H_

#include "program/chain_options.h"

namespace matchain {

// Runs the command line that begins with --chain and ends the process.
[[noreturn]] void RunChain(int argc, const char* const* argv);

}  // namespace matchain

#endif  // PROGRAM_CHAIN_FLOW_H_
