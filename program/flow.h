// The whole run of the program, from its first heading to the wait for Enter, and the two options
// that answer instead of running it.
#ifndef PROGRAM_FLOW_H_
#define PROGRAM_FLOW_H_

namespace matchain {

enum class Request { kRun, kHelp, kVersion, kTables, kJson };

// What the command line asks for: help or the version when its one argument is "--help", "-h"
// (or "/?" where the system spells options with a slash) or "--version", the work laid out when
// it is "--tables" or "--json"; a run for anything else, no argument, an unknown one or several,
// as the program has always ignored its arguments.
// `argv` holds `argc` arguments, the program's own name first.
Request RequestOf(int argc, const char* const* argv, bool slash_options);

// Writes the help text or the version to standard output and ends the process with exit code 0,
// or with the failure report and exit code 1 when the text cannot be written.
// REQUIRES: request is kHelp or kVersion.
[[noreturn]] void AnswerRequest(Request request);

// Reads "mat.txt" as a run does and fills the tables, then writes the work: the least count, the
// cheapest bracketing, the left-to-right and costliest counts of every prefix, and both tables,
// laid out for a person (kTables) or as one JSON object (kJson). Waits for nothing; ends the
// process with exit code 0, or with the failure report and exit code 1; --json then writes the
// failure as its error object first, unless the failure is a refusal of standard output.
// REQUIRES: request is kTables or kJson.
[[noreturn]] void ShowWork(Request request);

// Answers the command line when it asks for help, the version or the work; otherwise reads "mat.txt",
// writes the dimensions, the best cut of every prefix and the bracketed product to standard
// output, waits for a line on standard input and ends the process with exit code 0. The first
// failed file or console operation ends it with a report and exit code 1 instead.
[[noreturn]] void RunProgram(int argc, const char* const* argv);

}  // namespace matchain

#endif  // PROGRAM_FLOW_H_
