// The whole run of the program, from its first heading to the wait for Enter.
#ifndef SOLVER_FLOW_H_
#define SOLVER_FLOW_H_

namespace matchain {

// Reads "mat.txt", writes the dimensions, the best cut of every prefix and the bracketed product
// to standard output, waits for a line on standard input and ends the process with exit code 0.
// The first failed file or console operation ends it with a report and exit code 1 instead.
[[noreturn]] void RunProgram();

}  // namespace matchain

#endif  // SOLVER_FLOW_H_
